#pragma once
// The theme's colours of a scope screen, for a plot painted without the window. In the window
// each colour is bound to its pair in Theme.qml; these are the pairs' day sides, and for the
// night look their night sides.

#include <QColor>

#include "app/scope/scope_plot.hpp"

namespace kelvo {

inline const QColor day_scope_curve("#D98A00");

inline void give_day_look(ScopePlot& plot)
{
    plot.set_screen_centre_colour(QColor("#FFFFFF"));
    plot.set_screen_edge_colour(QColor("#EEF3EF"));
    plot.set_major_colour(QColor("#D3E3D8"));
    plot.set_centre_colour(QColor("#9FC2AB"));
    plot.set_minor_colour(QColor("#9FC2AB"));
    plot.set_curve_colour(day_scope_curve);
    plot.set_dot_colour(QColor("#26332B"));
}

inline const QColor night_scope_curve("#FFE600");

inline void give_night_look(ScopePlot& plot)
{
    plot.set_screen_centre_colour(QColor("#0B1F15"));
    plot.set_screen_edge_colour(QColor("#040A07"));
    plot.set_major_colour(QColor("#1F5A3C"));
    plot.set_centre_colour(QColor("#2C7A52"));
    plot.set_minor_colour(QColor("#2C7A52"));
    plot.set_curve_colour(night_scope_curve);
    plot.set_dot_colour(QColor("#FFFFFF"));
}

} // namespace kelvo
