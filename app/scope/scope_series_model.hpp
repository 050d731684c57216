#pragma once
// The `scope_series` model of AppState: one row per scope series, one role per field of the
// series record (avg_text, path_commands, max_text, min_text, pattern, end_time_text,
// start_time_text, window_min_text, window_max_text, points, sample_count), and one more,
// path: the points behind path_commands (a ScopeSeriesPath), which the plots draw without
// reading text; path_commands is written out only when asked for. A refresh with as many
// series as rows rewrites each row in place, so the plots are updated rather than rebuilt; a
// different number of series replaces all rows at once.

#include <QAbstractListModel>

#include <vector>

#include "app/scope/scope_series.hpp"
#include "core/scope/scope_series_view.hpp"

namespace kelvo {

class ScopeSeriesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        AvgTextRole = Qt::UserRole + 1,
        PathCommandsRole,
        MaxTextRole,
        MinTextRole,
        PatternRole,
        EndTimeTextRole,
        StartTimeTextRole,
        WindowMinTextRole,
        WindowMaxTextRole,
        PointsRole,
        SampleCountRole,
        PathRole,
    };

    explicit ScopeSeriesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the series of one refresh. Each changed row gets a new point model and path; the
    // point models it replaces are deleted once the event loop has delivered the change.
    void set_series(std::vector<ScopeSeriesView> views);
    // No rows.
    void clear();

    int size() const { return static_cast<int>(rows_.size()); }
    const ScopeSeries& at(int row) const { return rows_[static_cast<std::size_t>(row)]; }

private:
    // A row of `view`, whose path it takes.
    ScopeSeries make_row(ScopeSeriesView& view);
    static void release_points(ScopeSeries& row);

    std::vector<ScopeSeries> rows_;
    // What rows_ was made from, but for the paths, which rows_ holds.
    std::vector<ScopeSeriesView> shown_;
};

} // namespace kelvo
