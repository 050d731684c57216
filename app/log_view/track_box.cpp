/*
 * Draws a scroll track as a rounded, bordered box into an image and shows it through an image
 * node. Each setter edits a copy of the look; set_look keeps it and repaints only when it differs.
 * updatePaintNode asks image_for for an image of the item's pixel size. image_for reuses one of
 * two cached images or has drawn paint a new one. When a screen rectangle is set, drawn lays the
 * see-through box over the screen glow.
 */
#include "app/log_view/track_box.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/log_view/image_node.hpp"

namespace kelvo {

TrackBox::TrackBox(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void TrackBox::set_color(const QColor& c)
{
    change([&](Look& l) { l.fill = c; });
}
void TrackBox::set_border_colour(const QColor& c)
{
    change([&](Look& l) { l.border = c; });
}
void TrackBox::set_radius(qreal r)
{
    change([&](Look& l) { l.radius = r; });
}
void TrackBox::set_screen_rect(const QRectF& r)
{
    change([&](Look& l) { l.screen = r; });
}
void TrackBox::set_glow_centre(const QColor& c)
{
    change([&](Look& l) { l.glow.centre = c; });
}
void TrackBox::set_glow_edge(const QColor& c)
{
    change([&](Look& l) { l.glow.edge = c; });
}
void TrackBox::set_backdrop_colour(const QColor& c)
{
    change([&](Look& l) { l.glow.backdrop = c; });
}

void TrackBox::set_look(const Look& look)
{
    // An equal look neither repaints nor signals, so bindings that assign the same value again
    // cost nothing.
    if (look == look_)
        return;
    look_ = look;
    update();
    emit lookChanged();
}

QImage TrackBox::drawn(QSize pixels, qreal ratio)
{
    QImage see_through = box(pixels, ratio);
    if (look_.screen.isEmpty())
        return see_through;
    // RGB32 has no alpha, and screen_beneath_ sets every pixel of the area, so the result is
    // opaque.
    QImage image(see_through.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    screen_beneath_.paint(painter, QRectF(QPointF(0, 0), QSizeF(pixels.width() / ratio, pixels.height() / ratio)),
                          look_.screen, look_.glow, ratio);
    painter.drawImage(QPointF(0, 0), see_through);
    return image;
}

QImage TrackBox::box(QSize pixels, qreal ratio) const
{
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const QSizeF size(pixels.width() / ratio, pixels.height() / ratio);
    // The radius is at most half the shorter side. For a box of 10 by 40 units, a radius of 8
    // becomes 5.
    const qreal outer = std::clamp(look_.radius, 0.0, std::min(size.width(), size.height()) / 2);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each pixel is set once, from the outside in: the border ring, then the fill inside
    // it, so that the see-through fill is not laid over the border at the inner edge.
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), size), outer, outer);
    const QRectF inside = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
    QPainterPath hole;
    // A box 2 units wide or less has no inside: the hole stays empty and the whole box takes the
    // border colour.
    if (inside.isValid()) {
        // The inner corners are one unit tighter, so the ring keeps its 1 px width around them.
        const qreal inner = std::max(0.0, outer - 1);
        hole.addRoundedRect(inside, inner, inner);
    }
    painter.fillPath(box.subtracted(hole), look_.border);
    // Source writes the fill, alpha included, into the hole instead of blending it over what is
    // there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!hole.isEmpty())
        painter.fillPath(hole, look_.fill);
    return image;
}

const QImage& TrackBox::image_for(QSize pixels, qreal ratio)
{
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        if (drawn_[i].look == look_ && drawn_[i].pixels == pixels && drawn_[i].ratio == ratio) {
            // A hit moves to the front, keeping the newest first.
            std::rotate(drawn_.begin(), drawn_.begin() + static_cast<std::ptrdiff_t>(i),
                        drawn_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return drawn_[0].image;
        }
    }
    // On a miss the older image is dropped and the newest becomes second.
    drawn_[1] = std::move(drawn_[0]);
    drawn_[0] = Drawn{look_, pixels, ratio, drawn(pixels, ratio)};
    return drawn_[0].image;
}

QSGNode* TrackBox::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const ItemPixels pixels = item_pixels(*this);
    // When item_pixels says nothing can be drawn, the old node is deleted and no node is returned.
    if (!pixels.drawable()) {
        delete old;
        return nullptr;
    }
    return image_node(*this, old, image_for(pixels.size, pixels.ratio));
}

} // namespace kelvo
