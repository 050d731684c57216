#include "app/scope/scope_stroke_band.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

constexpr double slot_width = 1.0 / ScopeStrokeBand::slots_per_pixel;

// A slot's value is taken on the line through its middle: an edge that stands upright inside
// a slot then moves by at most half a slot, either way.
double slot_middle(int origin, std::ptrdiff_t slot) { return origin + (static_cast<double>(slot) + 0.5) * slot_width; }

} // namespace

std::optional<std::pair<QPointF, QPointF>> square_cap_ends(const QPolygonF& line, double pen_width)
{
    const qsizetype n = line.size();
    qsizetype inner_first = 1;
    while (inner_first < n && line[inner_first] == line[0])
        ++inner_first;
    if (inner_first >= n)
        return std::nullopt;
    qsizetype inner_last = n - 2;
    while (line[inner_last] == line[n - 1])
        --inner_last;
    const double half = pen_width / 2;
    const auto out_from = [half](const QPointF& end, const QPointF& inner) {
        const QPointF d = end - inner;
        const double length = std::hypot(d.x(), d.y());
        return end + d * (half / length);
    };
    return std::pair(out_from(line[0], line[inner_first]), out_from(line[n - 1], line[inner_last]));
}

void ScopeStrokeBand::cover(const QPolygonF& line, double pen_width)
{
    top_.clear();
    bottom_.clear();
    const qsizetype n = line.size();
    const double half = pen_width / 2;
    if (n < 2 || !(half > 0))
        return;
    const std::optional<std::pair<QPointF, QPointF>> ends = square_cap_ends(line, pen_width);
    if (!ends)
        return; // every point the same: nothing to stroke
    const auto [first, last] = *ends;

    // The slots reach past both ends by the pen's width, caps included.
    origin_ = static_cast<int>(std::floor(line[0].x() - pen_width));
    const auto columns = static_cast<std::size_t>(std::ceil(line[n - 1].x() + pen_width) - origin_) + 1;
    top_.assign(columns * slots_per_pixel, std::numeric_limits<double>::infinity());
    bottom_.assign(columns * slots_per_pixel, -std::numeric_limits<double>::infinity());

    // Each segment is a rectangle as wide as the pen; where two meet at an angle, the bevel
    // fills the wedge on the outer side (on the inner side the rectangles overlap). A wedge
    // thinner than a fiftieth of a pixel (a turn of a few degrees, or back almost the way it
    // came) is left out. An upright segment's rectangle is an upright box, taken in as its
    // bounds, together with those of the upright segments next to it at the same x: a thinned
    // curve's points of one slot mostly share their x. Any other is taken in slot by slot
    // across its edges, as even a steep one's slanted sides lean out of its bounds by as much
    // as it moves across.
    QPointF previous_normal;
    bool joined = false;
    Box upright;
    QPointF a = first;
    for (qsizetype i = 1; i < n; ++i) {
        const QPointF b = i == n - 1 ? last : line[i];
        const QPointF d = b - a;
        const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
        if (length == 0)
            continue;
        const QPointF normal(-d.y() * half / length, d.x() * half / length);
        if (d.x() == 0) {
            const Box box{a.x() - half, a.x() + half, std::min(a.y(), b.y()), std::max(a.y(), b.y())};
            if (upright.top <= upright.bottom && box.left == upright.left) {
                upright.top = std::min(upright.top, box.top);
                upright.bottom = std::max(upright.bottom, box.bottom);
            } else {
                add_box(upright);
                upright = box;
            }
        } else {
            const QPointF rectangle[] = {a + normal, b + normal, b - normal, a - normal};
            add_convex(rectangle, 4);
        }
        if (joined) {
            const double turn = previous_normal.x() * normal.y() - previous_normal.y() * normal.x();
            if (std::abs(turn) > 0.04 * half * half) {
                // The outer side is the one the line turns away from.
                const QPointF bevel[] = {a, turn > 0 ? a - previous_normal : a + previous_normal,
                                         turn > 0 ? a - normal : a + normal};
                add_convex(bevel, 3);
            }
        }
        previous_normal = normal;
        joined = true;
        a = b;
    }
    add_box(upright);
}

std::pair<std::ptrdiff_t, std::ptrdiff_t> ScopeStrokeBand::slots_within(double left, double right) const
{
    const auto slot_count = static_cast<std::ptrdiff_t>(top_.size());
    const auto first =
        std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(std::ceil((left - origin_) * slots_per_pixel - 0.5)));
    const auto last = std::min<std::ptrdiff_t>(
        slot_count - 1, static_cast<std::ptrdiff_t>(std::floor((right - origin_) * slots_per_pixel - 0.5)));
    return {first, last};
}

void ScopeStrokeBand::add_box(const Box& box)
{
    if (!(box.top <= box.bottom))
        return;
    const auto [first, last] = slots_within(box.left, box.right);
    for (auto k = static_cast<std::size_t>(first); static_cast<std::ptrdiff_t>(k) <= last; ++k) {
        top_[k] = std::min(top_[k], box.top);
        bottom_[k] = std::max(bottom_[k], box.bottom);
    }
}

void ScopeStrokeBand::add_convex(const QPointF* corners, int count)
{
    // The edges that lean, left end first; upright ones add nothing their neighbours do not.
    struct Edge {
        double x0;
        double x1;
        double y0;
        double slope;
    };
    Edge edges[4];
    int used = 0;
    double left = corners[0].x();
    double right = left;
    for (int i = 0; i < count; ++i) {
        QPointF p = corners[i];
        QPointF q = corners[i + 1 == count ? 0 : i + 1];
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        if (p.x() > q.x())
            std::swap(p, q);
        if (q.x() - p.x() > 1e-12)
            edges[used++] = {p.x(), q.x(), p.y(), (q.y() - p.y()) / (q.x() - p.x())};
    }
    const auto [first, last] = slots_within(left, right);
    for (std::ptrdiff_t k = first; k <= last; ++k) {
        const double x = slot_middle(origin_, k);
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        // Without branches: most slots cross two edges of four, in no order a guess would hold.
        for (int e = 0; e < used; ++e) {
            const Edge& edge = edges[e];
            const bool crosses = x >= edge.x0 && x <= edge.x1;
            const double y = edge.y0 + (x - edge.x0) * edge.slope;
            low = crosses && y < low ? y : low;
            high = crosses && y > high ? y : high;
        }
        const auto slot = static_cast<std::size_t>(k);
        top_[slot] = std::min(top_[slot], low);
        bottom_[slot] = std::max(bottom_[slot], high);
    }
}

void ScopeStrokeBand::add_span(double top, double bottom, float weight)
{
    const auto first = static_cast<std::size_t>(top);
    const auto last = static_cast<std::size_t>(bottom);
    if (first == last) {
        partial_[first] += static_cast<float>(bottom - top) * weight;
        return;
    }
    partial_[first] += static_cast<float>(static_cast<double>(first + 1) - top) * weight;
    steps_[first + 1] += weight;
    steps_[last] -= weight;
    partial_[last] += static_cast<float>(bottom - static_cast<double>(last)) * weight;
}

QRect ScopeStrokeBand::paint(QImage& image, QRgb colour)
{
    const int height = image.height();
    const int width = image.width();
    partial_.assign(static_cast<std::size_t>(height) + 1, 0.0F);
    steps_.assign(static_cast<std::size_t>(height) + 1, 0.0F);
    const float weight = 1.0F / slots_per_pixel;
    uchar* const bits = image.bits();
    const qsizetype line_bytes = image.bytesPerLine();
    const std::size_t columns = top_.size() / slots_per_pixel;
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (std::size_t c = 0; c < columns; ++c) {
        const int x = origin_ + static_cast<int>(c);
        if (x < 0 || x >= width)
            continue;
        std::size_t from = static_cast<std::size_t>(height);
        std::size_t to = 0;
        for (std::size_t s = c * slots_per_pixel; s < (c + 1) * slots_per_pixel; ++s) {
            const double high = std::max(top_[s], 0.0);
            const double low = std::min(bottom_[s], static_cast<double>(height));
            if (!(high < low))
                continue;
            add_span(high, low, weight);
            from = std::min(from, static_cast<std::size_t>(high));
            to = std::max(to, static_cast<std::size_t>(low) + 1);
        }
        if (from >= to)
            continue;
        to = std::min(to, static_cast<std::size_t>(height));
        float whole = 0;
        for (std::size_t y = from; y < to; ++y) {
            whole += steps_[y];
            const float share = std::min(1.0F, whole + partial_[y]);
            steps_[y] = 0;
            partial_[y] = 0;
            const auto k = static_cast<std::uint32_t>(share * 256.0F + 0.5F);
            if (k == 0)
                continue;
            const std::uint32_t rb = (((colour & 0x00ff00ffU) * k) >> 8) & 0x00ff00ffU;
            const std::uint32_t ag = (((colour >> 8) & 0x00ff00ffU) * k) & 0xff00ff00U;
            reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * line_bytes)[x] = k >= 256 ? colour : (ag | rb);
        }
        steps_[to] = 0;
        partial_[to] = 0;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, static_cast<int>(from));
        bottom = std::max(bottom, static_cast<int>(to) - 1);
    }
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace kelvo
