#pragma once
// What a stroke along a long line covers, drawn without stroking it: for lines whose x never
// goes down, as a scope's curve through samples in time order. The stroke's pieces (each
// segment a rectangle as wide as the pen, flat at its ends, a bevel where two meet at an
// angle, square caps at the line's two ends) are taken in as the top and the bottom of what
// they cover in each quarter of a device pixel column; the area between is then painted with
// its coverage of each pixel as the alpha. Its cost follows the line's points and the width in
// pixels, not how often the line crosses a pixel column from bottom to top, where the
// rasterizer's cost for a stroke grows with every crossing; and it covers what the stroke
// covers, but for the antialiasing along the edges.

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRgb>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace kelvo {

// Where the square caps of `line` stroked `pen_width` wide end: each end of the line moved
// half the pen's width further out, away from the first point that differs from it. None when
// the line has fewer than two points or all of them are the same.
std::optional<std::pair<QPointF, QPointF>> square_cap_ends(const QPolygonF& line, double pen_width);

class ScopeStrokeBand {
public:
    static constexpr int slots_per_pixel = 4;

    // Takes in `line`, in device pixels, its x never going down, stroked `pen_width` wide.
    void cover(const QPolygonF& line, double pen_width);

    // Writes what was covered into `image` (premultiplied ARGB, device pixels, cleared
    // beforehand) in `colour` (premultiplied), each pixel's alpha its share covered. Gives the
    // rectangle written.
    QRect paint(QImage& image, QRgb colour);

private:
    // An upright rectangle; none while top > bottom.
    struct Box {
        double left = 0;
        double right = 0;
        double top = 1;
        double bottom = 0;
    };
    // The first and last slot whose middle lies within [left, right]; none when last < first.
    std::pair<std::ptrdiff_t, std::ptrdiff_t> slots_within(double left, double right) const;
    void add_box(const Box& box);
    void add_convex(const QPointF* corners, int count);
    // Adds `weight` times the part of each row that [top, bottom) covers.
    void add_span(double top, double bottom, float weight);

    int origin_ = 0; // the device pixel column of slot 0
    std::vector<double> top_;
    std::vector<double> bottom_;
    std::vector<float> partial_; // per row while a column is painted
    std::vector<float> steps_;   // per row: what whole rows add from there on
};

} // namespace kelvo
