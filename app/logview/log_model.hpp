#pragma once
// The rows the log view shows, oldest first. Read-only for the view; the controller appends,
// trims, and replaces rows, telling the view only what changed.

#include <QAbstractListModel>

#include <deque>
#include <vector>

#include "app/logview/log_line.hpp"

namespace kelvo {

class LogModel : public QAbstractListModel {
    Q_OBJECT
public:
    // `char_count`: the characters of the row as the selection counts them, so the view
    // needs no rule of its own.
    enum Role { PrefixRole = Qt::UserRole + 1, TextRole, TimeRole, ChannelRole, CharCountRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    std::size_t size() const { return rows_.size(); }
    const LogLine& at(std::size_t row) const { return rows_[row]; }

    // Appends `lines`, then trims the oldest rows beyond `row_limit`; returns how many were
    // trimmed. The view hears rows-added when nothing was trimmed, row-changed for every row
    // when the count stayed the same, and a reset otherwise.
    std::size_t append_and_trim(std::vector<LogLine> lines, std::size_t row_limit);

    // Replaces every row at once (one reset).
    void replace_rows(std::deque<LogLine> rows);

private:
    std::deque<LogLine> rows_;
};

} // namespace kelvo
