#pragma once
// Paints the live log's rows over the screen they lie on, as one frame: the screen's glow,
// each row's hover background and selection band, then its texts.
//
// With Qt Quick's software renderer the frame is painted straight into the window's own
// image by a render node, which the renderer takes as opaque: nothing beneath it is painted,
// no image of the rows is made, blended or copied again. With a GPU the same frame is
// painted into an image handed over as a texture.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSGRenderNode>
#include <QSizeF>
#include <QString>

#include <vector>

#include "app/log_view/ascii_glyphs.hpp"
#include "app/log_view/screen_glow.hpp"

class QPainter;
class QQuickWindow;

namespace kelvo {

// One text of a row as drawn: its x in the item, its colour and the characters drawn.
struct RowPiece {
    qreal x = 0;
    QColor colour;
    QString text;
};

// One row as the frame shows it, at `top` in the item.
struct RowLook {
    std::vector<RowPiece> pieces;
    QColor background; // the hover colour, or none
    QRectF band;
    QColor band_colour;
    qreal top = 0;
};

// Everything one frame shows, taken from the item when the scene graph syncs with it, so
// that painting reads nothing the item may change meanwhile.
struct RowsFrame {
    QSizeF size;     // the item's, in its units
    qreal ratio = 1; // device pixels a unit
    QFont font;
    qreal row_height = 0; // the item's row height
    std::vector<RowLook> rows;
    QRectF screen; // in the item's units
    GlowLook glow;
};

class RowsPainter {
public:
    // Paints `frame` with the item's top-left at the painter's origin, within the painter's
    // clip, every pixel of the item's area set.
    void paint(QPainter& painter, const RowsFrame& frame);

private:
    AsciiGlyphs ascii_; // for the last frame's font
    ScreenBeneath screen_;
};

// The rows for the software renderer: painted by the renderer's own painter, where it paints
// the window, within the region it repaints.
class RowsNode : public QSGRenderNode {
public:
    explicit RowsNode(QQuickWindow* window) : window_(window) {}
    // Takes `frame` to paint from now on, and hands back the one it held.
    void swap_frame(RowsFrame& frame);

    void render(const RenderState* state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override { return QRectF(QPointF(0, 0), frame_.size); }

private:
    QQuickWindow* window_;
    RowsFrame frame_;
    RowsPainter painter_;
};

} // namespace kelvo
