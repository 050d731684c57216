#pragma once
// One row of the window's `scope_series` model: a series as the scope page shows it.

#include <QPointer>
#include <QString>

#include "app/scope/scope_point_model.hpp"

namespace kelvo {

struct ScopeSeries {
    QString avg_text;
    QString path_commands;   // the curve in a 1000 x 1000 box
    QString max_text;
    QString min_text;
    QString pattern;
    QString end_time_text;
    QString start_time_text;
    QString window_min_text;
    QString window_max_text;
    QPointer<ScopePointModel> points; // owned by the series model
    int sample_count = 0;
};

} // namespace kelvo
