// Printable ASCII drawn without shaping must give the very pixels that shaped text gives, at any
// start on the 1/64 pixel grid or off it; anything else is left to the shaped path.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "app/log_view/ascii_glyphs.hpp"

namespace kelvo {
namespace {

QFont log_font(QFont::Weight weight)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    font.setWeight(weight);
    return font;
}

QImage blank(QImage::Format format = QImage::Format_ARGB32_Premultiplied) { return QImage(QSize(900, 40), format); }

QString every_printable()
{
    QString text;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        text += QChar(c);
    return text;
}

TEST(AsciiGlyphs, DrawsThePixelsOfShapedText)
{
    const QString texts[] = {
        every_printable(),
        QStringLiteral("12:34:56.789"),
        QStringLiteral("[Core1] "),
        QStringLiteral("wifi: rssi=-42 snr=31 rate=MCS7 tx_ok=123456 -> fi ff == != <= www"),
    };
    const QPointF starts[] = {{0, 14}, {8, 13.5}, {8.4375, 14.25}, {3.3, 14.7}, {-5.2, 13.9}, {11.71875, 14}};
    for (QFont::Weight weight : {QFont::Normal, QFont::DemiBold}) {
        const QFont font = log_font(weight);
        AsciiGlyphs glyphs(font);
        ASSERT_TRUE(glyphs.usable()) << "weight " << weight;
        for (const QString& text : texts) {
            for (const QPointF& at : starts) {
                SCOPED_TRACE(testing::Message()
                             << "weight " << weight << " at " << at.x() << "," << at.y() << ": " << text.toStdString());
                QImage shaped = blank();
                QImage direct = blank();
                shaped.fill(Qt::transparent);
                direct.fill(Qt::transparent);
                {
                    QPainter painter(&shaped);
                    painter.setFont(font);
                    painter.setPen(QColor("#800080"));
                    painter.drawText(at, text);
                }
                {
                    QPainter painter(&direct);
                    painter.setFont(font);
                    painter.setPen(QColor("#800080"));
                    ASSERT_TRUE(glyphs.draw(painter, at, text));
                }
                EXPECT_TRUE(direct == shaped);
            }
        }
    }
}

// Glyphs put straight into the image from images of them drawn once must leave the pixels
// shaped text leaves: over clear, see-through and solid ground (a row's hover and band), where
// glyphs reach into each other's cells, in see-through pens, cut to a row's strip, in a layer
// and in a window's opaque image.
TEST(AsciiGlyphs, PutsThePixelsOfShapedText)
{
    const QString texts[] = {
        every_printable(),
        QStringLiteral("wifi: rssi=-42 snr=31 WWmm//\\\\__ jjyy{}|| -> fi ff"),
    };
    const QPointF starts[] = {{0, 14}, {8.4375, 14.25}, {3.3, 14.7}, {-5.2, 13.9}, {2, -3.5}};
    // A layer's clear, see-through and solid ground; a window's image is opaque throughout.
    struct Ground {
        QImage::Format format;
        QColor colour;
    };
    const Ground grounds[] = {{QImage::Format_ARGB32_Premultiplied, QColor(Qt::transparent)},
                              {QImage::Format_ARGB32_Premultiplied, QColor("#401A3A6E")},
                              {QImage::Format_ARGB32_Premultiplied, QColor("#DDE3E8")},
                              {QImage::Format_RGB32, QColor("#DDE3E8")},
                              {QImage::Format_RGB32, QColor("#0B1A10")}};
    const QColor pens[] = {QColor("#1E2A33"), QColor("#C08CFF9E")};
    const QRect strips[] = {QRect(0, 0, 900, 40), QRect(0, 3, 900, 9), QRect(100, 0, 300, 40)};
    for (QFont::Weight weight : {QFont::Normal, QFont::DemiBold}) {
        const QFont font = log_font(weight);
        AsciiGlyphs glyphs(font);
        ASSERT_TRUE(glyphs.usable());
        for (const QString& text : texts) {
            for (const QPointF& at : starts) {
                for (const Ground& ground : grounds) {
                    for (const QColor& pen : pens) {
                        for (const QRect& strip : strips) {
                            SCOPED_TRACE(testing::Message()
                                         << "weight " << weight << " at " << at.x() << "," << at.y() << " format "
                                         << ground.format << " ground "
                                         << ground.colour.name(QColor::HexArgb).toStdString() << " pen "
                                         << pen.name(QColor::HexArgb).toStdString() << " strip " << strip.y() << "+"
                                         << strip.height() << ": " << text.toStdString());
                            QImage shaped = blank(ground.format);
                            shaped.fill(ground.colour);
                            QImage put = shaped.copy();
                            {
                                QPainter painter(&shaped);
                                painter.setFont(font);
                                painter.setPen(pen);
                                painter.setClipRect(strip);
                                painter.drawText(at, text);
                            }
                            ASSERT_TRUE(glyphs.put(put, strip, at, text, pen));
                            ASSERT_TRUE(put == shaped);
                        }
                    }
                }
            }
        }
    }
}

TEST(AsciiGlyphs, LeavesAnythingElseToShaping)
{
    AsciiGlyphs glyphs(log_font(QFont::Normal));
    ASSERT_TRUE(glyphs.usable());
    QImage image = blank();
    image.fill(Qt::transparent);
    const QImage untouched = image;
    {
        QPainter painter(&image);
        painter.setFont(glyphs.font());
        for (const QString& text : {QStringLiteral("a\tb"), QStringLiteral("caf\u00E9"), QStringLiteral("\u00A0"),
                                    QStringLiteral("x\u0301"), QString()})
            EXPECT_FALSE(glyphs.draw(painter, QPointF(0, 14), text)) << text.toStdString();
        // Glyphs cached for one scale are not the glyphs of another.
        painter.scale(2, 2);
        EXPECT_FALSE(glyphs.draw(painter, QPointF(0, 14), QStringLiteral("abc")));
    }
    for (const QString& text : {QStringLiteral("a\tb"), QStringLiteral("caf\u00E9"), QString()})
        EXPECT_FALSE(glyphs.put(image, image.rect(), QPointF(0, 14), text, Qt::black)) << text.toStdString();
    // Nor straight into an image of another scale or kind.
    QImage doubled = image.copy();
    doubled.setDevicePixelRatio(2);
    EXPECT_FALSE(glyphs.put(doubled, doubled.rect(), QPointF(0, 14), QStringLiteral("abc"), Qt::black));
    QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(glyphs.put(straight, straight.rect(), QPointF(0, 14), QStringLiteral("abc"), Qt::black));
    EXPECT_TRUE(image == untouched);

    // Advances that differ from glyph to glyph: a proportional font is always shaped.
    QFont proportional(QStringLiteral("DejaVu Sans"));
    proportional.setPixelSize(14);
    EXPECT_FALSE(AsciiGlyphs(proportional).usable());
}

} // namespace
} // namespace kelvo
