#include "app/logview/ascii_glyphs.hpp"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace kelvo {

namespace {

constexpr char16_t first_char = 0x20;
constexpr char16_t last_char = 0x7E;

// The glyphs and their places that shaping gives `text` with `font`, in the order of the text,
// or nothing when it comes from more than one font.
bool shaped(const QFont& font, const QString& text, QRawFont& raw, QList<quint32>& glyphs, QList<QPointF>& places)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid())
        return false;
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    glyphs.clear();
    places.clear();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (!raw.isValid())
            raw = run.rawFont();
        else if (run.rawFont() != raw)
            return false;
        glyphs += run.glyphIndexes();
        places += run.positions();
    }
    return true;
}

} // namespace

AsciiGlyphs::AsciiGlyphs(const QFont& font) : font_(font)
{
    // Every ordered pair once: for each character, itself beside each of the others, on
    // both sides. One line per character keeps each line short.
    QList<quint32> glyphs;
    QList<QPointF> places;
    bool known[last_char - first_char + 1] = {};
    for (char16_t a = first_char; a <= last_char; ++a) {
        QString text;
        text.reserve(2 * (last_char - first_char + 1));
        for (char16_t b = first_char; b <= last_char; ++b) {
            text += QChar(a);
            text += QChar(b);
        }
        if (!shaped(font, text, raw_, glyphs, places) || glyphs.size() != text.size())
            return;
        if (a == first_char)
            advance_ = places.size() > 1 ? places[1].x() - places[0].x() : 0;
        if (advance_ <= 0)
            return;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (places[i].x() != static_cast<qreal>(i) * advance_ || places[i].y() != places[0].y() || glyphs[i] == 0)
                return;
            const std::size_t c = text[i].unicode() - first_char;
            if (!known[c]) {
                glyph_of_[c] = glyphs[i];
                known[c] = true;
            } else if (glyph_of_[c] != glyphs[i]) {
                return;
            }
        }
    }
    run_.setRawFont(raw_);
    usable_ = true;
}

bool AsciiGlyphs::draw(QPainter& painter, QPointF at, QStringView text)
{
    if (!usable_ || text.isEmpty() || !painter.deviceTransform().isIdentity())
        return false;
    const auto n = text.size();
    indexes_.resize(n);
    positions_.resize(n);
    // Shaping starts the text at the point cut to its 1/64 pixel grid and adds whole advances
    // from there; positions are given exactly so, for the same glyph images at the same places.
    const qreal x = std::trunc(at.x() * 64) / 64;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < first_char || c > last_char)
            return false;
        indexes_[i] = glyph_of_[c - first_char];
        positions_[i] = QPointF(x + static_cast<qreal>(i) * advance_, at.y());
    }
    run_.setRawData(indexes_.constData(), positions_.constData(), static_cast<int>(n));
    painter.drawGlyphRun(QPointF(0, 0), run_);
    return true;
}

} // namespace kelvo
