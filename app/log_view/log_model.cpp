/*
 * Holds the log's rows with a cache of each row's column count (-1 until first asked) and serves
 * them to views by role and to the painted canvas through drawn_row, widest_row and line_at. Rows
 * arrive through append_and_trim, which keeps at most row_limit of them, or replace_rows, which
 * swaps them all; both keep the cache the same length as rows_, one entry per row. Any change the
 * model announces raises revision_ and emits revisionChanged, so observers need compare only one
 * number.
 */
#include "app/log_view/log_model.hpp"

#include <QDebug>

#include <algorithm>
#include <climits>

#include "app/log_view/log_line_text.hpp"

namespace kelvo {

LogModel::LogModel(QObject* parent) : QAbstractListModel(parent)
{
    // One handler for every kind of change, so a full ring's dataChanged counts as a new revision
    // just as an insertion or reset does.
    const auto changed = [this] {
        ++revision_;
        emit revisionChanged();
    };
    connect(this, &QAbstractItemModel::dataChanged, this, changed);
    connect(this, &QAbstractItemModel::rowsInserted, this, changed);
    connect(this, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(this, &QAbstractItemModel::modelReset, this, changed);
    connect(this, &QAbstractItemModel::layoutChanged, this, changed);
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= rows_.size())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const LogLine& line = rows_[row];
    switch (role) {
    case PrefixRole: return line.prefix;
    case TextRole: return line.text;
    case TimeRole: return line.time;
    case ChannelRole: return line.channel;
    case CharCountRole: return row_columns(row);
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
    return {{PrefixRole, "prefix"},
            {TextRole, "text"},
            {TimeRole, "time"},
            {ChannelRole, "channel"},
            {CharCountRole, "char_count"}};
}

std::size_t LogModel::append_and_trim(std::vector<LogLine> lines, std::size_t row_limit)
{
    if (lines.empty())
        return 0;
    const std::size_t before = rows_.size();
    const std::size_t after_append = before + lines.size();
    // For example, with 990 rows held, 20 arriving and a limit of 1000: after_append is 1010 and
    // excess is 10, so the 10 oldest rows go.
    const std::size_t excess = after_append > row_limit ? after_append - row_limit : 0;
    // Under the limit the rows are only appended and announced as an insertion at the end, their
    // cache entries starting at -1.
    if (excess == 0) {
        beginInsertRows({}, static_cast<int>(before), static_cast<int>(after_append - 1));
        for (LogLine& line : lines)
            rows_.push_back(std::move(line));
        columns_.resize(rows_.size(), -1);
        endInsertRows();
        emit countChanged();
        return 0;
    }
    // A full ring drops as many rows as it gains (1000 held, 20 arriving, limit 1000: excess 20,
    // count stays 1000), so every row is reported changed in place; any other count change shifts
    // rows and resets the model.
    const bool same_count = after_append - excess == before;
    if (!same_count)
        beginResetModel();
    for (LogLine& line : lines)
        rows_.push_back(std::move(line));
    columns_.resize(rows_.size(), -1);
    // The oldest rows leave the front of rows_ and the cache alike, so each cached count stays
    // beside its row.
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(excess));
    columns_.erase(columns_.begin(), columns_.begin() + static_cast<std::ptrdiff_t>(excess));
    if (same_count) {
        if (!rows_.empty())
            emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
    } else {
        endResetModel();
        emit countChanged();
    }
    // The number of rows dropped, zero when the limit was not reached.
    return excess;
}

void LogModel::replace_rows(std::deque<LogLine> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    columns_.assign(rows_.size(), -1);
    endResetModel();
    emit countChanged();
}

int LogModel::row_columns(std::size_t row) const
{
    // Counted only when first asked and capped at INT_MAX so the int role can carry it.
    int& cached = columns_[row];
    if (cached < 0)
        cached = static_cast<int>(std::min<qsizetype>(log_line_length(rows_[row]), INT_MAX));
    return cached;
}

QString LogModel::visible_part(const QString& text, int from, int to) const
{
    return log_display_text(column_slice(text, from, to));
}

std::array<LogModel::DrawnText, 3> LogModel::drawn_row(std::size_t row, int first, int last) const
{
    const LogLine& line = rows_[row];
    const int prefix_column = prefix_start(line);
    const int text_column = prefix_column + columns(line.prefix);
    // When the asked columns cover the row, each text is shown whole; otherwise each is cut to
    // first..last counted from its own start. With a 12-column time the prefix starts at 14, so
    // first = 20 cuts the prefix from its column 6 and draws it at column 20.
    const bool whole = first <= 0 && last >= row_columns(row);
    auto drawn = [&](const QString& text, int start) {
        if (whole)
            return DrawnText{start, log_display_form(text)};
        return DrawnText{std::max(first, start), visible_part(text, first - start, last - start)};
    };
    return {drawn(line.time, 0), drawn(line.prefix, prefix_column), drawn(line.text, text_column)};
}

int LogModel::prefix_start(const LogLine& line) const
{
    const int time_columns = columns(line.time);
    // The time and its two blanks precede the prefix; without a time the prefix starts at column
    // 0.
    return time_columns > 0 ? time_columns + 2 : 0;
}

int LogModel::columns(const QString& text) const
{
    return static_cast<int>(std::min<qsizetype>(column_count(text), INT_MAX));
}

int LogModel::widest_row(int first, int last) const
{
    // last is inclusive; the range is clamped to the rows held, and a negative last means no rows.
    if (rows_.empty() || last < 0)
        return 0;
    const auto begin = static_cast<std::size_t>(std::max(first, 0));
    const std::size_t end = std::min(static_cast<std::size_t>(last) + 1, rows_.size());
    int widest = 0;
    for (std::size_t row = begin; row < end; ++row)
        widest = std::max(widest, row_columns(row));
    return widest;
}

QVariant LogModel::line_at(int row) const
{
    // A row outside the model yields an empty map.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return QVariantMap{};
    const LogLine& line = rows_[static_cast<std::size_t>(row)];
    return QVariantMap{{QStringLiteral("time"), line.time},
                       {QStringLiteral("prefix"), line.prefix},
                       {QStringLiteral("text"), line.text},
                       {QStringLiteral("channel"), line.channel},
                       {QStringLiteral("columns"), row_columns(static_cast<std::size_t>(row))}};
}

bool LogModel::holds(int row, const QString& time, const QString& prefix, const QString& text, int channel) const
{
    // A row outside the model matches only the values a default LogLine holds: empty texts and
    // channel 0.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return time.isEmpty() && prefix.isEmpty() && text.isEmpty() && channel == 0;
    const LogLine& line = rows_[static_cast<std::size_t>(row)];
    return line.time == time && line.prefix == prefix && line.text == text && line.channel == channel;
}

} // namespace kelvo
