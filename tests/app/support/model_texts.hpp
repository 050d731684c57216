#pragma once
// What a list model shows: the display text of each row, in order.

#include <QAbstractItemModel>
#include <QStringList>

namespace kelvo {

// Empty for no model.
inline QStringList strings(const QAbstractItemModel* model)
{
    QStringList out;
    for (int row = 0; model != nullptr && row < model->rowCount(); ++row)
        out << model->index(row, 0).data().toString();
    return out;
}

} // namespace kelvo
