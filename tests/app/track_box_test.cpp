// A scroll bar's track as it is drawn: the border all round, the see-through fill inside it
// laid once (never over the border), the corners rounded off.
#include <QImage>
#include <gtest/gtest.h>

#include "app/logview/track_box.hpp"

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

} // namespace
} // namespace kelvo
