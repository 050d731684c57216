#pragma once
// A scroll bar's track: a box with rounded corners and a 1 px border, its fill see-through,
// painted into an image once per size and laid over what lies beneath.
//
// The log's vertical bar changes height whenever the horizontal bar comes or goes, which
// at the line rate is every other tick. A Rectangle of this look fills its see-through box
// again on every such frame, and the software renderer's QPainter hands a see-through fill
// of 96 rows or more to its thread pool in slices and waits for them: waking those threads
// costs more than all the rest of the bars. The images of the last two sizes are kept, so a
// bar going back and forth between them paints nothing new.
//
// Over a panel's screen, given as `screen_rect` (the screen's rectangle in the track's own
// units) and the screen's colours, the track draws the screen beneath it into its image,
// which is then opaque: the renderer no longer paints the screen down the bar's column
// again, a see-through blend it too hands to its thread pool.

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <array>

#include "app/log_view/screen_glow.hpp"

namespace kelvo {

class TrackBox : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY lookChanged)
    Q_PROPERTY(QColor border_colour READ border_colour WRITE set_border_colour NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY lookChanged)
    Q_PROPERTY(QRectF screen_rect READ screen_rect WRITE set_screen_rect NOTIFY lookChanged)
    Q_PROPERTY(QColor glow_centre READ glow_centre WRITE set_glow_centre NOTIFY lookChanged)
    Q_PROPERTY(QColor glow_edge READ glow_edge WRITE set_glow_edge NOTIFY lookChanged)
    Q_PROPERTY(QColor backdrop_colour READ backdrop_colour WRITE set_backdrop_colour NOTIFY lookChanged)

public:
    explicit TrackBox(QQuickItem* parent = nullptr);

    QColor color() const { return look_.fill; }
    QColor border_colour() const { return look_.border; }
    qreal radius() const { return look_.radius; }
    QRectF screen_rect() const { return look_.screen; }
    QColor glow_centre() const { return look_.glow.centre; }
    QColor glow_edge() const { return look_.glow.edge; }
    QColor backdrop_colour() const { return look_.glow.backdrop; }
    void set_color(const QColor& c);
    void set_border_colour(const QColor& c);
    void set_radius(qreal r);
    void set_screen_rect(const QRectF& r);
    void set_glow_centre(const QColor& c);
    void set_glow_edge(const QColor& c);
    void set_backdrop_colour(const QColor& c);

    // The box as drawn for a size in pixels: what the item shows at that size. Over a
    // screen it is opaque; else see-through.
    QImage drawn(QSize pixels, qreal ratio);

signals:
    void lookChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    struct Look {
        QColor fill;
        QColor border;
        qreal radius = 0;
        QRectF screen; // none when empty
        GlowLook glow;
        bool operator==(const Look&) const = default;
    };
    struct Drawn {
        Look look;
        QSize pixels;
        qreal ratio = 0;
        QImage image;
    };
    void set_look(const Look& look);
    // Sets the look changed by `edit`.
    template <typename Edit>
    void change(Edit edit)
    {
        Look look = look_;
        edit(look);
        set_look(look);
    }
    const QImage& image_for(QSize pixels, qreal ratio);
    QImage box(QSize pixels, qreal ratio) const;

    Look look_;
    std::array<Drawn, 2> drawn_; // the last two sizes, the newest first
    ScreenBeneath screen_beneath_;
};

} // namespace kelvo
