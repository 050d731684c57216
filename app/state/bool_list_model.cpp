/*
 * Keeps the flags in values_ and reports every change through Qt's model signals. set_values
 * reuses set_value for the rows both lists share, so only rows whose flag differs emit
 * dataChanged, and then inserts or removes the tail inside begin/end pairs.
 */
#include "app/state/bool_list_model.hpp"

#include <algorithm>

namespace kelvo {

BoolListModel::BoolListModel(QObject* parent) : QAbstractListModel(parent) {}

int BoolListModel::rowCount(const QModelIndex& parent) const
{
    // A list has rows only under the invisible root.
    return parent.isValid() ? 0 : static_cast<int>(values_.size());
}

QVariant BoolListModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects an index with a parent or from another model, so values_ is read only at
    // a valid row; any other role gives an empty QVariant.
    if (role != ValueRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return values_[index.row()];
}

QHash<int, QByteArray> BoolListModel::roleNames() const { return {{ValueRole, QByteArrayLiteral("value")}}; }

void BoolListModel::set_values(const QList<bool>& values)
{
    // With 3 old flags and 5 new, rows 0 to 2 are compared and rows 3 to 4 inserted; with 5 old
    // and 3 new, rows 3 to 4 are removed.
    const qsizetype common = std::min(values_.size(), values.size());
    for (qsizetype row = 0; row < common; ++row)
        set_value(static_cast<int>(row), values[row]);

    if (values.size() > values_.size()) {
        beginInsertRows({}, static_cast<int>(values_.size()), static_cast<int>(values.size() - 1));
        values_.append(values.mid(values_.size()));
        endInsertRows();
    } else if (values.size() < values_.size()) {
        beginRemoveRows({}, static_cast<int>(values.size()), static_cast<int>(values_.size() - 1));
        values_.resize(values.size());
        endRemoveRows();
    }
}

bool BoolListModel::value(int row) const { return row >= 0 && row < values_.size() ? values_[row] : false; }

void BoolListModel::set_value(int row, bool value)
{
    // An equal value emits nothing, which is how set_values skips unchanged rows.
    if (row < 0 || row >= values_.size() || values_[row] == value)
        return;
    values_[row] = value;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, {ValueRole});
}

} // namespace kelvo
