#include "app/log_view/rows_painter.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>
#include <QRegion>
#include <QSGRendererInterface>

#include <cmath>
#include <utility>

namespace kelvo {

namespace {

// The image a painter paints on, where glyph images can go straight into it: painted at
// full opacity, one pixel a unit, moved by whole pixels (`shift`), within one clip rectangle
// (in the image's pixels).
struct Direct {
    QImage* image = nullptr;
    QPoint shift;
    QRect clip;
};

Direct direct_target(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image || painter.opacity() != 1)
        return {};
    auto* image = static_cast<QImage*>(device);
    // Writing to an image shared with another would first copy it, away from the painter.
    if (!image->isDetached())
        return {};
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()) ||
        std::abs(t.dx()) > 1e6 || std::abs(t.dy()) > 1e6)
        return {};
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        const QRegion region = t.map(painter.clipRegion());
        if (region.rectCount() > 1)
            return {};
        clip &= region.boundingRect();
    }
    return {image, QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy())), clip};
}

// A place cut to the painter's 1/64 pixel grid where the item is, so that moving the item by
// whole pixels moves its glyphs by whole pixels too.
qreal on_grid(qreal v) { return std::trunc(v * 64) / 64; }

} // namespace

void RowsPainter::paint(QPainter& painter, const RowsFrame& frame)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    screen_.paint(painter, QRectF(QPointF(0, 0), frame.size), frame.screen, frame.glow, frame.ratio);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(frame.font);
    if (ascii_.font() != frame.font)
        ascii_ = AsciiGlyphs(frame.font);
    // A row's text is centred in its height, as a text item of that height centres its line.
    const QFontMetricsF metrics(frame.font);
    const qreal baseline = (frame.row_height - metrics.height()) / 2 + metrics.ascent();
    const Direct direct = direct_target(painter);
    for (const RowLook& row : frame.rows) {
        const QRectF box(0, row.top, frame.size.width(), frame.row_height);
        if (row.background.isValid())
            painter.fillRect(box, row.background);
        if (!row.band.isEmpty())
            painter.fillRect(row.band, row.band_colour);
        // Each row's glyphs are cut to its own strip of whole pixels.
        const qreal top = row.top + (direct.image ? direct.shift.y() : 0);
        const bool put_directly = direct.image != nullptr && top == std::round(top);
        const QRect strip = QRect(direct.shift.x(), static_cast<int>(top), qRound(frame.size.width()),
                                  static_cast<int>(frame.row_height)) &
                            direct.clip;
        bool clipped = false;
        for (const RowPiece& piece : row.pieces) {
            const QPointF at(piece.x, row.top + baseline);
            if (put_directly &&
                ascii_.put(*direct.image, strip, QPointF(on_grid(at.x()), on_grid(at.y())) + direct.shift, piece.text,
                           piece.colour))
                continue;
            if (!clipped) {
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
                clipped = true;
            }
            painter.setPen(piece.colour);
            if (!ascii_.draw(painter, at, piece.text))
                painter.drawText(at, piece.text);
        }
        if (clipped)
            painter.restore();
    }
}

void RowsNode::swap_frame(RowsFrame& frame)
{
    std::swap(frame_, frame);
    markDirty(DirtyMaterial);
}

void RowsNode::render(const RenderState* state)
{
    QSGRendererInterface* renderer = window_ ? window_->rendererInterface() : nullptr;
    auto* painter = renderer
                        ? static_cast<QPainter*>(renderer->getResource(window_, QSGRendererInterface::PainterResource))
                        : nullptr;
    if (painter == nullptr)
        return;
    // The region being repainted, in the window's coordinates: nothing outside it may be
    // painted, for what lies over the rows there is not painted again.
    const QRegion* clip = state->clipRegion();
    if (clip != nullptr && clip->isEmpty())
        return;
    painter->save();
    if (clip != nullptr)
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform(), false);
    painter->setOpacity(inheritedOpacity());
    painter_.paint(*painter, frame_);
    painter->restore();
}

} // namespace kelvo
