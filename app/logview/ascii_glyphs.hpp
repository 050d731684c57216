#pragma once
// Draws printable ASCII text in a monospace font without shaping it. Every new log row is
// drawn once, and laying its text out (itemizing, shaping, one text engine a call) costs as
// much as drawing its glyphs. In a font where each of these 95 characters has its own glyph
// at one advance, whatever comes before or after it, the glyphs and their places are known
// beforehand: the font is checked for exactly that once, by shaping every pair of them, and
// a font that fails the check (ligatures, kerning, a missing glyph) is always shaped.

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>

#include <array>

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

private:
    QFont font_;
    QRawFont raw_;
    std::array<quint32, 95> glyph_of_{}; // by character - 0x20
    qreal advance_ = 0;
    bool usable_ = false;
    QGlyphRun run_; // reused from call to call
    QList<quint32> indexes_;
    QList<QPointF> positions_;
};

} // namespace kelvo
