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

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace kelvo {

class TrackBox : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY lookChanged)
    Q_PROPERTY(QColor border_colour READ border_colour WRITE set_border_colour NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY lookChanged)

public:
    explicit TrackBox(QQuickItem* parent = nullptr);

    QColor color() const { return look_.fill; }
    QColor border_colour() const { return look_.border; }
    qreal radius() const { return look_.radius; }
    void set_color(const QColor& c);
    void set_border_colour(const QColor& c);
    void set_radius(qreal r);

    // The box as drawn for a size in pixels: what the item shows at that size.
    QImage drawn(QSize pixels, qreal ratio) const;

signals:
    void lookChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    struct Look {
        QColor fill;
        QColor border;
        qreal radius = 0;
        bool operator==(const Look&) const = default;
    };
    struct Drawn {
        Look look;
        QSize pixels;
        qreal ratio = 0;
        QImage image;
    };
    void set_look(const Look& look);
    const QImage& image_for(QSize pixels, qreal ratio);

    Look look_;
    std::array<Drawn, 2> drawn_; // the last two sizes, the newest first
};

} // namespace kelvo
