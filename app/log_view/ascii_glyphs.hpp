#pragma once
// Draws printable ASCII text in a monospace font without shaping it. Every new log row is
// drawn once, and laying its text out (itemizing, shaping, one text engine a call) costs as
// much as drawing its glyphs. In a font where each of these 95 characters has its own glyph
// at one advance, whatever comes before or after it, the glyphs and their places are known
// beforehand: the font is checked for exactly that once, by shaping every pair of them, and
// a font that fails the check (ligatures, kerning, a missing glyph) is always shaped.
// Where the painter would lay each glyph in its pen over the image as it is, the glyph can
// also be drawn once alone, per pen and place within a pixel, and its image laid over the
// image straight away: half the cost of handing the glyphs to the painter row by row.

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace kelvo {

class AsciiGlyphs {
public:
    AsciiGlyphs() = default;
    explicit AsciiGlyphs(const QFont& font);

    const QFont& font() const { return font_; }
    // Whether the font passed the check.
    bool usable() const { return usable_; }
    // Draws `text` with its baseline starting at `at`, exactly as QPainter::drawText(at, text)
    // would, and says true; says false, drawing nothing, when the text holds anything but
    // printable ASCII, the font failed the check, or the painter scales or turns what it draws.
    bool draw(QPainter& painter, QPointF at, QStringView text);

    // Puts `text` in `colour` straight into `image` (premultiplied or opaque, drawn at one pixel
    // a unit with no transform), cut to `clip`: the same pixels draw() with that pen gives
    // there, each glyph taken from an image of it drawn so once and laid over what is there.
    // Says false, putting nothing, where draw() would, or when this font's glyphs do not come
    // out the same so (checked once for each kind of image, over clear, see-through and solid
    // ground where the image can hold them).
    bool put(QImage& image, QRect clip, QPointF at, QStringView text, const QColor& colour);

private:
    // One glyph as draw() leaves it on a clear image, from its top-left pixel.
    struct Sprite {
        int dx = 0; // from the whole pixel at or left of the glyph's place
        int dy = 0; // from the whole pixel of its baseline
        int width = 0;
        int height = 0;
        int stride = 0; // pixels a line, past `width` clear
        std::vector<std::uint32_t> pixels;
        bool operator==(const Sprite&) const = default;
    };
    // The glyph images of one pen colour at one place within a pixel vertically: an index
    // into `sprites_` per character and place within a pixel horizontally, -1 until made.
    struct Palette {
        QRgba64 colour; // as exact as the pen takes it
        int y_phase = 0;
        std::vector<int> sprite_of;
    };
    Palette& palette(const QColor& colour, int y_phase);
    const Sprite& sprite(Palette& palette, char16_t c, int x_phase, const QColor& colour);
    // Where draw() puts the glyph `i` places after a start already on the 1/64 pixel grid.
    qreal place(qreal start, qsizetype i) const { return start + static_cast<qreal>(i) * advance_; }
    void put_unchecked(QImage& image, QRect clip, QPointF at, QStringView text, const QColor& colour);
    bool sprites_match(QImage::Format format);

    QFont font_;
    QRawFont raw_;
    std::array<quint32, 95> glyph_of_{}; // by character - 0x20
    qreal advance_ = 0;
    bool usable_ = false;
    QGlyphRun run_; // reused from call to call
    QList<quint32> indexes_;
    QList<QPointF> positions_;
    std::optional<bool> sprites_usable_[2]; // premultiplied, opaque
    std::vector<Palette> palettes_;
    std::vector<Sprite> sprites_;
};

} // namespace kelvo
