/*
 * Draws a panel's screen into an opaque image and paints it beneath an item. draw_screen_glow
 * fills the image with the corner colour, then fills a rounded rectangle with a radial gradient
 * from centre to edge. ScreenBeneath keeps the last image and draws it again only when the size,
 * look or ratio asked for differ, then copies it over the item's area without blending.
 */
#include "app/log_view/screen_glow.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

QColor around_screen(const GlowLook& look) { return look.backdrop.isValid() ? look.backdrop : QColor(Qt::black); }

} // namespace

QImage draw_screen_glow(QSizeF size, const GlowLook& look, qreal ratio)
{
    const QSize pixels(static_cast<int>(std::ceil(size.width() * ratio)),
                       static_cast<int>(std::ceil(size.height() * ratio)));
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(around_screen(look));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(QPointF(0, 0), size).center();
    // The radius is half the diagonal, so the edge colour is reached exactly at the corners. For
    // 200 by 100, the centre is (100, 50) and the radius is about 111.8. The minimum of 1 keeps
    // the gradient valid for an empty size.
    QRadialGradient glow(centre, std::max(1.0, std::hypot(centre.x(), centre.y())), centre, 0);
    glow.setColorAt(0, look.centre);
    glow.setColorAt(1, look.edge);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), 2, 2);
    painter.fillPath(shape, glow);
    return image;
}

void ScreenBeneath::paint(QPainter& painter, QRectF area, QRectF screen, const GlowLook& look, qreal ratio)
{
    const Drawn asked{screen.size(), look, ratio};
    // isNull covers the first call, before any image exists.
    if (drawn_ != asked || glow_.isNull()) {
        glow_ = draw_screen_glow(asked.size, look, ratio);
        drawn_ = asked;
    }
    const QPainter::CompositionMode mode = painter.compositionMode();
    // Source sets the pixels rather than blending them, whatever mode the caller had; that mode is
    // put back afterwards.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!screen.contains(area))
        painter.fillRect(area, around_screen(look));
    painter.drawImage(screen.topLeft(), glow_);
    painter.setCompositionMode(mode);
}

} // namespace kelvo
