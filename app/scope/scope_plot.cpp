#include "app/scope/scope_plot.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <numbers>

#include "app/scope/scope_point_model.hpp"

namespace kelvo {
namespace {

// The graticule: 10 x 8 major divisions, each cut into five by ticks on the centre lines.
constexpr int major_columns = 10;
constexpr int major_rows = 8;
constexpr int minor_per_major = 5;
constexpr double box = 1000.0; // the curve's box, both axes
constexpr double curve_width = 2.0;
constexpr double dot_size = 4.0;

} // namespace

ScopePlot::ScopePlot(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { background_stale_ = true; });
    connect(this, &QQuickItem::heightChanged, this, [this] { background_stale_ = true; });
}

void ScopePlot::set_path(const ScopeSeriesPath& path)
{
    if (path_ == path)
        return;
    path_ = path;
    // The points come in tenths of the box.
    const std::vector<ScopePathPoint>& points = path_.points();
    curve_.points.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        curve_.points[i] = QPointF(points[i].x / 10.0, points[i].y / 10.0);
    Q_EMIT pathChanged();
    update();
}

void ScopePlot::set_points(QAbstractItemModel* model)
{
    if (points_ == model)
        return;
    for (const QMetaObject::Connection& c : watching_)
        disconnect(c);
    watching_.clear();
    points_ = model;
    if (model != nullptr) {
        // Any change of the rows repaints; a model that goes away reads as no points.
        const auto repaint = [this] { update(); };
        watching_ << connect(model, &QAbstractItemModel::modelReset, this, repaint)
                  << connect(model, &QAbstractItemModel::dataChanged, this, repaint)
                  << connect(model, &QAbstractItemModel::rowsInserted, this, repaint)
                  << connect(model, &QAbstractItemModel::rowsRemoved, this, repaint)
                  << connect(model, &QAbstractItemModel::layoutChanged, this, repaint)
                  << connect(model, &QObject::destroyed, this, repaint);
    }
    Q_EMIT pointsChanged();
    update();
}

void ScopePlot::set_radius(qreal radius)
{
    if (radius_ == radius)
        return;
    radius_ = radius;
    background_stale_ = true;
    Q_EMIT lookChanged();
    update();
}

void ScopePlot::set_look(QColor& cell, const QColor& value, bool background)
{
    if (cell == value)
        return;
    cell = value;
    if (background)
        background_stale_ = true;
    Q_EMIT lookChanged();
    update();
}

const QImage& ScopePlot::background(const QSize& size)
{
    const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = size * ratio;
    if (!background_stale_ && background_.size() == pixels)
        return background_;
    background_stale_ = false;
    background_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    background_.setDevicePixelRatio(ratio);
    background_.fill(Qt::transparent);

    const double w = width();
    const double h = height();
    QPainter p(&background_);
    QPainterPath face;
    face.addRoundedRect(QRectF(0, 0, w, h), radius_, radius_);
    QRadialGradient glow(0.5, 0.5, 0.5);
    glow.setCoordinateMode(QGradient::ObjectBoundingMode);
    glow.setColorAt(0, screen_centre_);
    glow.setColorAt(1, screen_edge_);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(face, glow);

    // Lines and ticks are filled rectangles on whole pixels, as the window's other lines are.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipPath(face);
    for (int i = 0; i < major_columns - 1; ++i)
        p.fillRect(QRectF((i + 1) * w / major_columns - 0.5, 0, 1, h), i == major_columns / 2 - 1 ? centre_ : major_);
    for (int i = 0; i < major_rows - 1; ++i)
        p.fillRect(QRectF(0, (i + 1) * h / major_rows - 0.5, w, 1), i == major_rows / 2 - 1 ? centre_ : major_);
    const int minor_columns = major_columns * minor_per_major;
    const int minor_rows = major_rows * minor_per_major;
    for (int i = 0; i < minor_columns - 1; ++i)
        p.fillRect(QRectF((i + 1) * w / minor_columns - 0.5, h / 2 - 2, 1, 4), minor_);
    for (int i = 0; i < minor_rows - 1; ++i)
        p.fillRect(QRectF(w / 2 - 2, (i + 1) * h / minor_rows - 0.5, 4, 1), minor_);
    return background_;
}

void ScopePlot::paint_curve(QPainter* painter, double width, double height)
{
    const std::vector<QPointF>& points = curve_.points;
    if (points.size() < 2)
        return;
    const double sx = width / box;
    const double sy = height / box;
    // Device pixels a logical one (the painter may scale for a high-density screen).
    const QTransform& to_device = painter->deviceTransform();
    const double density_x = std::max(1e-3, std::abs(to_device.m11()));
    const double density_y = std::max(1e-3, std::abs(to_device.m22()));
    const double columns = width * density_x;
    line_.resize(static_cast<qsizetype>(points.size()));
    bool forwards = true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF at(points[i].x() * sx, points[i].y() * sy);
        forwards = forwards && (i == 0 || at.x() >= line_[static_cast<qsizetype>(i) - 1].x());
        line_[static_cast<qsizetype>(i)] = at;
    }
    // With more points than pixel columns the strokes pile up in the columns, and a noisy
    // signal strokes each column from bottom to top many times over: what they cover is
    // painted at once instead. A line that goes back somewhere is stroked, as are lines of
    // few points, which then look exactly as stroked.
    if (!forwards || static_cast<double>(points.size()) <= columns) {
        stroke_in_pieces(painter, line_);
        return;
    }
    for (QPointF& at : line_)
        at = QPointF(at.x() * density_x, at.y() * density_y);
    band_.cover(line_, painter->pen().widthF() * density_x);
    const QSize pixels(qCeil(width * density_x), qCeil(height * density_y));
    if (band_image_.size() != pixels)
        band_image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    band_image_.fill(Qt::transparent);
    const QRect painted = band_.paint(band_image_, qPremultiply(painter->pen().color().rgba()));
    if (painted.isEmpty())
        return;
    const QRectF at(painted.x() / density_x, painted.y() / density_y, painted.width() / density_x,
                    painted.height() / density_y);
    painter->drawImage(at, band_image_, QRectF(painted));
}

void ScopePlot::stroke_in_pieces(QPainter* painter, const QPolygonF& line)
{
    // One stroke through thousands of short strokes up and down costs the rasterizer time
    // that grows with the square of the strokes crossing a pixel row. Drawn in pieces of a few
    // dozen points that overlap by one segment, with flat ends, every join is still drawn by
    // one piece and every flat end lies under the next piece's stroke, so only the
    // antialiasing of the segments drawn twice differs; the curve's own two ends get the
    // square caps of the pen by reaching half the pen's width further out.
    constexpr qsizetype piece = 32;
    const qsizetype n = line.size();
    if (n <= 4 * piece) {
        painter->drawPolyline(line);
        return;
    }
    const std::optional<std::pair<QPointF, QPointF>> ends = square_cap_ends(line, painter->pen().widthF());
    if (!ends) {
        painter->drawPolyline(line);
        return;
    }
    const QPen pen = painter->pen();
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    painter->setPen(flat);
    QPolygonF part;
    part.reserve(piece + 3);
    for (qsizetype from = 0; from + 1 < n; from += piece) {
        const qsizetype start = from == 0 ? 0 : from - 1;
        const qsizetype end = std::min(n, from + piece + 1);
        part.clear();
        if (start == 0 && pen.capStyle() == Qt::SquareCap)
            part << ends->first;
        for (qsizetype i = start; i < end; ++i)
            part << line[i];
        if (end == n && pen.capStyle() == Qt::SquareCap)
            part << ends->second;
        painter->drawPolyline(part);
    }
    painter->setPen(pen);
}

void ScopePlot::paint_dots(QPainter* painter, double width, double height) const
{
    QAbstractItemModel* model = points_.data();
    if (model == nullptr)
        return;
    // A dot is a small round polygon: as round as a circle at this size, and filled without
    // turning curves into lines for every one of up to 250 dots a plot.
    static const QPolygonF round = [] {
        constexpr int corners = 16;
        QPolygonF ring;
        for (int i = 0; i < corners; ++i) {
            const double angle = 2 * std::numbers::pi * i / corners;
            ring << QPointF(dot_size / 2 * std::cos(angle), dot_size / 2 * std::sin(angle));
        }
        return ring;
    }();
    QPolygonF placed(round.size());
    const auto dot = [&](double x, double y) {
        const QPointF centre(x * width, y * height);
        for (qsizetype i = 0; i < round.size(); ++i)
            placed[i] = round[i] + centre;
        painter->drawConvexPolygon(placed);
    };
    if (auto* own = qobject_cast<ScopePointModel*>(model)) {
        for (const ScopePoint& p : own->points())
            dot(p.x, p.y);
        return;
    }
    const QHash<int, QByteArray> roles = model->roleNames();
    const int x_role = roles.key(QByteArrayLiteral("x"), -1);
    const int y_role = roles.key(QByteArrayLiteral("y"), -1);
    if (x_role < 0 || y_role < 0)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex at = model->index(row, 0);
        dot(at.data(x_role).toDouble(), at.data(y_role).toDouble());
    }
}

void ScopePlot::paint(QPainter* painter)
{
    const QSize size(qCeil(width()), qCeil(height()));
    if (size.isEmpty())
        return;
    painter->drawImage(QPointF(0, 0), background(size));

    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(curve_colour_, curve_width);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    paint_curve(painter, width(), height());

    painter->setPen(Qt::NoPen);
    painter->setBrush(dot_);
    paint_dots(painter, width(), height());
}

} // namespace kelvo
