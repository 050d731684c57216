#pragma once
// The rows the log view shows, oldest first. Read-only for the view; the controller appends,
// trims, and replaces rows, telling the view only what changed.
//
// A row can be a whole 64 KiB read without a line feed. The view never lays such a row out
// whole: the log font is monospace, so a row's width is its column count times the width of
// one column, and each row draws only the columns in view (visible_part).

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <deque>
#include <vector>

#include "app/log_view/log_line.hpp"

namespace kelvo {

class LogModel : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(LogModel)
    QML_UNCREATABLE("The controller owns the log's rows")
    // The rows now, for the view's scroll range.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Grows whenever any row changes, so that what the view works out from the rows follows
    // them without taking every change signal's arguments apart in the view.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    // `char_count`: the characters of the row as the selection counts them, so the view
    // needs no rule of its own.
    enum Role { PrefixRole = Qt::UserRole + 1, TextRole, TimeRole, ChannelRole, CharCountRole };

    explicit LogModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    std::size_t size() const { return rows_.size(); }
    int count() const { return static_cast<int>(rows_.size()); }
    int revision() const { return revision_; }
    const LogLine& at(std::size_t row) const { return rows_[row]; }

    // Appends `lines`, then trims the oldest rows beyond `row_limit`; returns how many were
    // trimmed. The view hears rows-added when nothing was trimmed, row-changed for every row
    // when the count stayed the same, and a reset otherwise.
    std::size_t append_and_trim(std::vector<LogLine> lines, std::size_t row_limit);

    // Replaces every row at once (one reset).
    void replace_rows(std::deque<LogLine> rows);

    // The columns `from` up to but not including `to` of one text of a row, as the row draws
    // them (see log_display_text); empty when the range holds none of the text.
    Q_INVOKABLE QString visible_part(const QString& text, int from, int to) const;
    // One text of a row as drawn with some of its columns in view: the column it is drawn
    // from and what is drawn there (see log_display_text).
    struct DrawnText {
        int column = 0;
        QString text;
    };
    // The time, prefix and line of row `row` as drawn with the columns from `first` up to but
    // not including `last` in view; a text with none of its columns there is empty. A text
    // wholly in view is shared, not copied, as nearly every board line is.
    std::array<DrawnText, 3> drawn_row(std::size_t row, int first, int last) const;
    // The columns one text of a row takes.
    Q_INVOKABLE int columns(const QString& text) const;
    // The most columns any row from `first` to `last` takes (rows outside the log are
    // skipped); 0 when there is none. The view's content width follows it.
    Q_INVOKABLE int widest_row(int first, int last) const;
    // Row `row` for the view's tip: its `time`, `prefix`, `text`, `channel` and the `columns`
    // the whole row takes; empty for a row outside the log.
    Q_INVOKABLE QVariant line_at(int row) const;
    // Whether row `row` holds exactly this line; a row past the end counts as an empty line.
    Q_INVOKABLE bool holds(int row, const QString& time, const QString& prefix, const QString& text, int channel) const;

signals:
    void countChanged();
    void revisionChanged();

private:
    int row_columns(std::size_t row) const;
    int prefix_start(const LogLine& line) const;

    std::deque<LogLine> rows_;
    // Column count of each row, -1 until the view asks: counting every row as it arrives
    // would cost the poll tick what only the rows in view need.
    mutable std::deque<int> columns_;
    int revision_ = 0;
};

} // namespace kelvo
