#include "app/script/auto_log.hpp"

#include "app/text/qt_text.hpp"
#include "core/files/local_time.hpp"

namespace kelvo {

void AutoLog::append(const QString& text)
{
    const QString row = qs(time_stamp_text(local_time_now())) + QStringLiteral("  ") + text;
    // Row by row, so that a view only adds one row instead of rebuilding the list.
    const int at = model_.rowCount();
    model_.insertRows(at, 1);
    model_.setData(model_.index(at), row);
    if (model_.rowCount() > max_rows)
        model_.removeRows(0, model_.rowCount() - max_rows);
}

void AutoLog::clear()
{
    if (model_.rowCount() > 0)
        model_.removeRows(0, model_.rowCount());
}

} // namespace kelvo
