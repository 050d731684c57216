#pragma once
// One row of the window's `scope_series` model: a series as the scope page shows it.

#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "app/scope/scope_point_model.hpp"
#include "app/text/qt_text.hpp"
#include "core/scope/scope_series_view.hpp"

namespace kelvo {

// The curve of one series as the plot draws it: the points behind its path commands, made
// once per refresh and then shared, never changed, by the series model and the plots that
// show it, so that no plot reads the curve back from text.
class ScopeSeriesPath {
    Q_GADGET
    QML_VALUE_TYPE(scopeSeriesPath)

public:
    ScopeSeriesPath() = default;
    explicit ScopeSeriesPath(std::vector<ScopePathPoint> points)
        : points_(std::make_shared<const std::vector<ScopePathPoint>>(std::move(points)))
    {
    }

    const std::vector<ScopePathPoint>& points() const
    {
        static const std::vector<ScopePathPoint> none;
        return points_ ? *points_ : none;
    }
    // The same curve: one made by the same refresh (or both none).
    friend bool operator==(const ScopeSeriesPath& a, const ScopeSeriesPath& b) { return a.points_ == b.points_; }

private:
    std::shared_ptr<const std::vector<ScopePathPoint>> points_;
};

struct ScopeSeries {
    QString avg_text;
    ScopeSeriesPath path; // the curve in a 1000 x 1000 box; path_commands() as text
    QString max_text;
    QString min_text;
    QString pattern;
    QString end_time_text;
    QString start_time_text;
    QString window_min_text;
    QString window_max_text;
    QPointer<ScopePointModel> points; // owned by the series model
    int sample_count = 0;

    QString path_commands() const { return qs(scope_path_commands(path.points())); }
};

} // namespace kelvo

Q_DECLARE_METATYPE(kelvo::ScopeSeriesPath)
