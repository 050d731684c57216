// A scroll bar's track as it is drawn: the border all round, the see-through fill inside it
// laid once (never over the border), the corners rounded off.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "app/log_view/screen_glow.hpp"
#include "app/log_view/track_box.hpp"

namespace kelvo {
namespace {

TEST(TrackBox, DrawsBorderFillAndRoundedCorners)
{
    struct Case {
        const char* name;
        QColor fill;
        QColor border;
        qreal ratio;
    };
    const Case cases[] = {
        {"day", QColor("#E0E4E8EB"), QColor("#B8BEC4"), 1.0},
        {"night", QColor("#E0050A07"), QColor("#12261A"), 1.0},
        {"day at twice the pixels", QColor("#E0E4E8EB"), QColor("#B8BEC4"), 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackBox box;
        box.set_radius(3);
        box.set_color(c.fill);
        box.set_border_colour(c.border);
        const QSize pixels(static_cast<int>(12 * c.ratio), static_cast<int>(200 * c.ratio));
        const QImage image = box.drawn(pixels, c.ratio);
        ASSERT_EQ(image.size(), pixels);
        const int px = static_cast<int>(c.ratio); // one logical pixel
        const int mid_y = pixels.height() / 2;
        const QRgb fill = c.fill.rgba64().premultiplied().toArgb32();
        // Left and right border, top and bottom border, each one logical pixel wide.
        EXPECT_EQ(image.pixel(0, mid_y), c.border.rgba());
        EXPECT_EQ(image.pixel(pixels.width() - 1, mid_y), c.border.rgba());
        EXPECT_EQ(image.pixel(pixels.width() / 2, 0), c.border.rgba());
        EXPECT_EQ(image.pixel(pixels.width() / 2, pixels.height() - 1), c.border.rgba());
        // The fill right inside the border and in the middle, exactly the see-through colour
        // (the image holds it premultiplied, as it is laid over what lies beneath).
        EXPECT_EQ(image.pixel(px, mid_y), fill);
        EXPECT_EQ(image.pixel(pixels.width() / 2, mid_y), fill);
        // The corners rounded off: their outermost pixel almost empty.
        for (const QPoint corner : {QPoint(0, 0), QPoint(pixels.width() - 1, 0), QPoint(0, pixels.height() - 1),
                                    QPoint(pixels.width() - 1, pixels.height() - 1)})
            EXPECT_LT(qAlpha(image.pixel(corner)), 0x20) << corner.x() << "," << corner.y();
    }
}

// Over a panel's screen the track draws the screen beneath itself: its image is opaque and
// shows exactly the see-through track laid over the screen at the track's place, also where
// the track hangs past the screen's edge (there the colour around the screen shows).
TEST(TrackBox, OverAScreenLooksAsLaidOverIt)
{
    const GlowLook day{QColor("#FFFFFF"), QColor("#EEF3EF"), QColor("#7D8A82")};
    const GlowLook night{QColor("#0B1F15"), QColor("#040A07"), QColor("#020403")};
    // The track 300 px right of the screen's left edge and 4 px below its top, 6 px longer
    // than what is left of the screen below it.
    const QRectF screen(-300, -4, 320, 210);
    for (const qreal ratio : {1.0, 2.0}) {
        for (const GlowLook* look : {&day, &night}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << (look == &day ? " day" : " night"));
            TrackBox box;
            box.set_radius(3);
            box.set_color(QColor(look == &day ? "#E0E4E8EB" : "#E0050A07"));
            box.set_border_colour(QColor(look == &day ? "#B8BEC4" : "#12261A"));
            const QSize pixels(static_cast<int>(12 * ratio), static_cast<int>(212 * ratio));
            const QImage see_through = box.drawn(pixels, ratio);
            box.set_screen_rect(screen);
            box.set_glow_centre(look->centre);
            box.set_glow_edge(look->edge);
            box.set_backdrop_colour(look->backdrop);
            const QImage over = box.drawn(pixels, ratio);
            EXPECT_FALSE(over.hasAlphaChannel());

            QImage expected(pixels, QImage::Format_RGB32);
            expected.setDevicePixelRatio(ratio);
            expected.fill(look->backdrop);
            {
                QPainter painter(&expected);
                painter.drawImage(screen.topLeft(), draw_screen_glow(screen.size(), *look, ratio));
                painter.drawImage(QPointF(0, 0), see_through);
            }
            ASSERT_EQ(over.size(), expected.size());
            int differing = 0;
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    differing += over.pixel(x, y) != expected.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

} // namespace
} // namespace kelvo
