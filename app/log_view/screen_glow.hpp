#pragma once
// The screen of a framed panel as the panel draws it: a radial glow from its centre to its
// corners, filling a rectangle rounded by 2 px, over the colour that shows at those corners.
// Items laid over the screen draw it under themselves, so that the renderer takes them as
// opaque and never paints the screen beneath them again.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace kelvo {

struct GlowLook {
    QColor centre;
    QColor edge;
    QColor backdrop; // at the rounded corners; black when not valid
    bool operator==(const GlowLook&) const = default;
};

// The screen of `size` (in the item's units) at `ratio` pixels a unit, opaque.
QImage draw_screen_glow(QSizeF size, const GlowLook& look, qreal ratio);

// The screen beneath one item. Only the screen's size, colours and pixel ratio shape its glow,
// not where the item lies on it: the glow is drawn again only when one of those changes.
class ScreenBeneath {
public:
    // Sets every pixel of `area` (in the item's units) to what the screen, lying at `screen`
    // in the same units, shows there: the colour around the screen where it does not reach.
    void paint(QPainter& painter, QRectF area, QRectF screen, const GlowLook& look, qreal ratio);

private:
    struct Drawn {
        QSizeF size;
        GlowLook look;
        qreal ratio = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn_;
    QImage glow_;
};

} // namespace kelvo
