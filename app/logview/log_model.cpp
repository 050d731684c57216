/*
 * Holds the log rows in a deque and serves them to the view by role. Rows change only through
 * append_and_trim and replace_rows, and each picks the smallest change notification that keeps the
 * view right.
 */
#include "app/logview/log_model.hpp"

#include <QDebug>

#include <algorithm>
#include <climits>

#include "app/logview/log_line_text.hpp"

namespace kelvo {

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= rows_.size())
        return {};
    const LogLine& line = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PrefixRole: return line.prefix;
    case TextRole: return line.text;
    case TimeRole: return line.time;
    case ChannelRole: return line.channel;
    // Clamped so that a row longer than INT_MAX characters still fits the int this role returns.
    case CharCountRole: return static_cast<int>(std::min<qsizetype>(log_line_length(line), INT_MAX));
    case Qt::DisplayRole: return line.prefix + line.text;
    default: return {};
    }
}

bool LogModel::setData(const QModelIndex&, const QVariant&, int)
{
    qWarning("LogModel is read-only: row data cannot be set");
    return false;
}

QHash<int, QByteArray> LogModel::roleNames() const
{
    return {{PrefixRole, "prefix"},   {TextRole, "text"},           {TimeRole, "time"},
            {ChannelRole, "channel"}, {CharCountRole, "char_count"}};
}

std::size_t LogModel::append_and_trim(std::vector<LogLine> lines, std::size_t row_limit)
{
    if (lines.empty())
        return 0;
    const std::size_t before = rows_.size();
    const std::size_t after_append = before + lines.size();
    // Example: 98 rows with 5 new and a limit of 100 gives 103 rows and an excess of 3.
    const std::size_t excess = after_append > row_limit ? after_append - row_limit : 0;
    if (excess == 0) {
        beginInsertRows({}, static_cast<int>(before), static_cast<int>(after_append - 1));
        for (LogLine& line : lines)
            rows_.push_back(std::move(line));
        endInsertRows();
        return 0;
    }
    // True when exactly as many rows are trimmed as appended. With 100 rows, 3 new and a limit of
    // 100, 3 are trimmed and 100 remain, so rows only shift and one change of every row is enough.
    // With 98 rows and 5 new, the count changes and a reset is needed.
    const bool same_count = after_append - excess == before;
    if (!same_count)
        beginResetModel();
    for (LogLine& line : lines)
        rows_.push_back(std::move(line));
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(excess));
    if (same_count) {
        // With a limit of 0 and no rows before, everything appended is trimmed and no row is left
        // to report.
        if (!rows_.empty())
            emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
    } else {
        endResetModel();
    }
    return excess;
}

void LogModel::replace_rows(std::deque<LogLine> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

} // namespace kelvo
