/*
 * Turns each refresh's series views into the rows of a list model. set_series compares the new
 * views with shown_, the views the rows were last made from with their paths emptied. When the
 * count matches, only changed rows are rebuilt in place through make_row and announced with
 * dataChanged; otherwise the whole model is reset. Each row owns a point model parented to this
 * model, and release_points defers its deletion until views have taken in the change.
 */
#include "app/scope/scope_series_model.hpp"

#include "app/text/qt_text.hpp"

namespace kelvo {

ScopeSeriesModel::ScopeSeriesModel(QObject* parent) : QAbstractListModel(parent) {}

int ScopeSeriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ScopeSeriesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ScopeSeries& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case AvgTextRole: return row.avg_text;
    case PathCommandsRole: return row.path_commands();
    case MaxTextRole: return row.max_text;
    case MinTextRole: return row.min_text;
    case PatternRole: return row.pattern;
    case EndTimeTextRole: return row.end_time_text;
    case StartTimeTextRole: return row.start_time_text;
    case WindowMinTextRole: return row.window_min_text;
    case WindowMaxTextRole: return row.window_max_text;
    // The QPointer gives null once the point model has been deleted.
    case PointsRole: return QVariant::fromValue(static_cast<QObject*>(row.points.data()));
    case SampleCountRole: return row.sample_count;
    case PathRole: return QVariant::fromValue(row.path);
    default: return {};
    }
}

QHash<int, QByteArray> ScopeSeriesModel::roleNames() const
{
    return {
        {AvgTextRole, QByteArrayLiteral("avg_text")},
        {PathCommandsRole, QByteArrayLiteral("path_commands")},
        {MaxTextRole, QByteArrayLiteral("max_text")},
        {MinTextRole, QByteArrayLiteral("min_text")},
        {PatternRole, QByteArrayLiteral("pattern")},
        {EndTimeTextRole, QByteArrayLiteral("end_time_text")},
        {StartTimeTextRole, QByteArrayLiteral("start_time_text")},
        {WindowMinTextRole, QByteArrayLiteral("window_min_text")},
        {WindowMaxTextRole, QByteArrayLiteral("window_max_text")},
        {PointsRole, QByteArrayLiteral("points")},
        {SampleCountRole, QByteArrayLiteral("sample_count")},
        {PathRole, QByteArrayLiteral("path")},
    };
}

ScopeSeries ScopeSeriesModel::make_row(ScopeSeriesView& view)
{
    ScopeSeries row;
    row.avg_text = qs(view.avg_text);
    // Moving leaves the vector valid but unspecified; clearing it makes it empty, so the view kept
    // in shown_ carries no path and compares on its other fields only.
    row.path = ScopeSeriesPath(std::move(view.path));
    view.path.clear();
    row.max_text = qs(view.max_text);
    row.min_text = qs(view.min_text);
    row.pattern = qs(view.pattern);
    row.end_time_text = qs(view.end_time_text);
    row.start_time_text = qs(view.start_time_text);
    row.window_min_text = qs(view.window_min_text);
    row.window_max_text = qs(view.window_max_text);
    // Parented to this model, so it is deleted along with it even if deleteLater never runs.
    row.points = new ScopePointModel(view.points, this);
    row.sample_count = view.sample_count;
    return row;
}

void ScopeSeriesModel::release_points(ScopeSeries& row)
{
    // Views may still hold the old model while they take in the change; the model parent
    // keeps it from leaking if the event loop never runs again.
    if (row.points)
        row.points->deleteLater();
    row.points.clear();
}

void ScopeSeriesModel::set_series(std::vector<ScopeSeriesView> views)
{
    if (views.size() == rows_.size()) {
        for (std::size_t i = 0; i < views.size(); ++i) {
            // An unchanged series tells nothing, so its plot is not drawn again.
            const bool same_path = views[i].path == rows_[i].path.points();
            if (same_path) {
                // Emptied to match shown_, whose paths are always empty, so the == below checks
                // only the text, point and count fields. For example, with three rows where only
                // row 1's average text changed, rows 0 and 2 are skipped and row 1 is rebuilt with
                // one dataChanged.
                views[i].path.clear();
                if (views[i] == shown_[i])
                    continue;
            }
            ScopeSeries fresh = make_row(views[i]);
            if (same_path)
                fresh.path = rows_[i].path;
            shown_[i] = std::move(views[i]);
            // After the swap, fresh holds the old row, whose point model is released only after
            // dataChanged has pointed views at the new one.
            std::swap(rows_[i], fresh);
            const QModelIndex changed = index(static_cast<int>(i));
            Q_EMIT dataChanged(changed, changed);
            release_points(fresh);
        }
        return;
    }
    // A different number of series, including none, replaces every row under one reset.
    beginResetModel();
    for (ScopeSeries& row : rows_)
        release_points(row);
    rows_.clear();
    rows_.reserve(views.size());
    for (ScopeSeriesView& view : views)
        rows_.push_back(make_row(view));
    // make_row has emptied these views' paths, keeping shown_ pathless.
    shown_ = std::move(views);
    endResetModel();
}

void ScopeSeriesModel::clear()
{
    // Already empty: no reset, so views are not rebuilt for nothing.
    if (rows_.empty())
        return;
    beginResetModel();
    for (ScopeSeries& row : rows_)
        release_points(row);
    rows_.clear();
    shown_.clear();
    endResetModel();
}

} // namespace kelvo
