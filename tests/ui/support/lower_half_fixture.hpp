#pragma once
// The real window for the tests of its lower half (command row, lower panel, status line),
// with what they share: rectangles that follow the window size, colour probes and the texts a
// screen reader gets from an element of the window.

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/ui/support/main_window_fixture.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {

// Where a row of the window's body starts, for a window `h` high: the command row, the lower
// panel and the status line stand at fixed distances from the bottom.
enum class BodyRow { Command, Lower, Status };
inline double row_top(BodyRow row, double h)
{
    switch (row) {
    case BodyRow::Command: return h - 200;
    case BodyRow::Lower: return h - 168;
    case BodyRow::Status: return h - 40;
    }
    return 0;
}

// A rectangle in window coordinates whose x and width may follow the window width w:
// x = x + x_w·w, width = width + width_w·w, y relative to the top of its body row.
struct PlacedBox {
    const char* name;
    BodyRow row;
    double x, x_w, y, width, width_w, height;

    QRectF at(double w, double h) const { return {x + x_w * w, row_top(row, h) + y, width + width_w * w, height}; }
};

inline std::string describe(const QRectF& r)
{
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", " +
           std::to_string(r.height()) + ")";
}

// Whether two colours agree within `tolerance` on every channel (gradients and blending round).
inline bool near_colour(const QColor& seen, const QColor& expected, int tolerance = 3)
{
    return std::abs(seen.red() - expected.red()) <= tolerance &&
           std::abs(seen.green() - expected.green()) <= tolerance &&
           std::abs(seen.blue() - expected.blue()) <= tolerance;
}

// The colour of the pixel at `local` inside `item` in the grabbed `frame`.
inline QColor pixel_in(const QImage& frame, const QQuickItem* item, QPointF local)
{
    const QPointF at = item->mapToScene(local);
    return frame.pixelColor(static_cast<int>(at.x()), static_cast<int>(at.y()));
}

// One pixel to look at: `at` inside `target`, in its day and its night colour.
struct ColourProbe {
    const char* what;
    QQuickItem* target;
    QPointF at;
    const char* day;
    const char* night;
};

// Compares every probe with the grabbed `frame`; `when` says in which state, for the failures.
inline void expect_colours(const QImage& frame, const std::vector<ColourProbe>& probes, bool day,
                           const std::string& when)
{
    for (const ColourProbe& p : probes) {
        const QColor seen = pixel_in(frame, p.target, p.at);
        EXPECT_TRUE(near_colour(seen, QColor(day ? p.day : p.night)))
            << p.what << (day ? " by day" : " at night") << when << ": " << seen.name().toStdString();
    }
}

// Every name published with a text role by `root` and the items drawn inside it.
inline QStringList published_texts(const QQuickItem* root)
{
    QStringList names;
    for (QQuickItem* item : visual_descendants(root)) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item);
        if (a != nullptr && a->role() == QAccessible::StaticText && !a->state().invisible)
            names << a->text(QAccessible::Name);
    }
    return names;
}

class LowerHalfFixture : public MainWindowFixture {};

} // namespace kelvo
