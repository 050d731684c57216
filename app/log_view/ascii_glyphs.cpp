#include "app/log_view/ascii_glyphs.hpp"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

constexpr char16_t first_char = 0x20;
constexpr char16_t last_char = 0x7E;

// Glyph images are kept per character, colour and place within a pixel; past this many, the
// ones kept are dropped and made again as they come.
constexpr std::size_t max_sprites = 8192;
// Pens and places within a pixel vertically: a log has a few of each.
constexpr std::size_t max_palettes = 64;

// Each byte of `x` times `a` / 255, rounded as QPainter's blending rounds it.
std::uint32_t byte_mul(std::uint32_t x, std::uint32_t a)
{
    std::uint64_t t = ((std::uint64_t{x} | (std::uint64_t{x} << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

// Four pixels of `s` laid over four of `d`, each exactly as the one-pixel form lays it.
__m128i lay_four(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    // 255 - each pixel's alpha, in each of its four 16-bit channels once unpacked.
    __m128i keep = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
    auto mul = [](__m128i x, __m128i a) {
        __m128i t = _mm_mullo_epi16(x, a);
        t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
        t = _mm_add_epi16(t, _mm_set1_epi16(0x80));
        return _mm_srli_epi16(t, 8);
    };
    const __m128i low = mul(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(keep, keep));
    const __m128i high = mul(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(keep, keep));
    return _mm_add_epi32(s, _mm_packus_epi16(low, high));
}

// Room around a glyph drawn alone, for what it draws outside its cell.
constexpr int sprite_margin = 16;

// Where shaping starts a text: its start cut to the 1/64 pixel grid.
qreal start_on_grid(qreal x) { return std::trunc(x * 64) / 64; }

// A place in 1/64 pixels as the painter takes it: cut toward zero.
int in_64ths(qreal v) { return static_cast<int>(v * 64); }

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
    const qreal x = start_on_grid(at.x());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < first_char || c > last_char)
            return false;
        indexes_[i] = glyph_of_[c - first_char];
        positions_[i] = QPointF(place(x, i), at.y());
    }
    run_.setRawData(indexes_.constData(), positions_.constData(), static_cast<int>(n));
    painter.drawGlyphRun(QPointF(0, 0), run_);
    return true;
}

AsciiGlyphs::Palette& AsciiGlyphs::palette(const QColor& colour, int y_phase)
{
    const QRgba64 rgba = colour.rgba64();
    for (Palette& known : palettes_)
        if (known.colour == rgba && known.y_phase == y_phase)
            return known;
    if (palettes_.size() >= max_palettes) {
        palettes_.clear();
        sprites_.clear();
    }
    return palettes_.emplace_back(Palette{rgba, y_phase, std::vector<int>((last_char - first_char + 1) * 64, -1)});
}

const AsciiGlyphs::Sprite& AsciiGlyphs::sprite(Palette& palette, char16_t c, int x_phase, const QColor& colour)
{
    int& index = palette.sprite_of[static_cast<std::size_t>((c - first_char) * 64 + x_phase)];
    if (index >= 0)
        return sprites_[static_cast<std::size_t>(index)];
    if (sprites_.size() >= max_sprites) {
        // Forget them all: each palette is made again glyph by glyph as it is used.
        sprites_.clear();
        for (Palette& known : palettes_)
            std::fill(known.sprite_of.begin(), known.sprite_of.end(), -1);
    }
    const int y_phase = palette.y_phase;
    // Drawn alone by draw() at the same place within its pixel: the painter's result for the
    // glyph anywhere else is this image moved by whole pixels.
    const QFontMetricsF metrics(font_);
    const int width = static_cast<int>(std::ceil(advance_)) + 2 * sprite_margin;
    const int height = static_cast<int>(std::ceil(metrics.height())) + 2 * sprite_margin;
    const int base = sprite_margin + static_cast<int>(std::ceil(metrics.ascent()));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font_);
        painter.setPen(colour);
        const QChar one(c);
        draw(painter, QPointF(sprite_margin + x_phase / 64.0, base + y_phase / 64.0), QStringView(&one, 1));
    }
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (line[x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    Sprite made;
    if (right >= 0) {
        made.dx = left - sprite_margin;
        made.dy = top - base;
        made.width = right - left + 1;
        made.height = bottom - top + 1;
        // Whole fours of pixels a line, the rest clear: a clear pixel leaves what is there.
        made.stride = (made.width + 3) / 4 * 4;
        made.pixels.assign(static_cast<std::size_t>(made.stride * made.height), 0);
        for (int y = top; y <= bottom; ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            std::copy(line + left, line + right + 1,
                      made.pixels.begin() + static_cast<std::ptrdiff_t>((y - top) * made.stride));
        }
    }
    // The painter places glyphs at fewer places within a pixel than the 64 it is given, so
    // most places of a character give an image already made: those share it, and the images
    // a screenful of text reads stay few enough to be at hand.
    for (int phase = 0; phase < 64; ++phase) {
        const int known = palette.sprite_of[static_cast<std::size_t>((c - first_char) * 64 + phase)];
        if (known >= 0 && sprites_[static_cast<std::size_t>(known)] == made) {
            index = known;
            return sprites_[static_cast<std::size_t>(known)];
        }
    }
    index = static_cast<int>(sprites_.size());
    sprites_.push_back(std::move(made));
    return sprites_.back();
}

void AsciiGlyphs::put_unchecked(QImage& image, QRect clip, QPointF at, QStringView text, const QColor& colour)
{
    clip &= image.rect();
    if (clip.isEmpty())
        return;
    // The places draw() gives the painter, in its 1/64 pixels: each glyph's image goes to the
    // whole pixel at or before its place, drawn at the same place within that pixel.
    const qreal x = start_on_grid(at.x());
    const int y64 = in_64ths(at.y());
    const int y_pixel = y64 >> 6;
    const int y_phase = y64 & 63;
    Palette& pen = palette(colour, y_phase);
    const auto stride = static_cast<std::size_t>(image.bytesPerLine() / 4);
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int x64 = in_64ths(place(x, i));
        const Sprite& glyph = sprite(pen, text[i].unicode(), x64 & 63, colour);
        const int left = (x64 >> 6) + glyph.dx;
        const int top = y_pixel + glyph.dy;
        const int from_x = std::max(left, clip.left());
        const int to_x = std::min(left + glyph.width, clip.right() + 1);
        const int from_y = std::max(top, clip.top());
        const int to_y = std::min(top + glyph.height, clip.bottom() + 1);
        // Where the glyph's lines lie wholly within the clip, with their clear pixels up to
        // whole fours, four pixels go at once.
        const bool whole = from_x == left && left + glyph.stride <= clip.right() + 1;
        for (int y = from_y; y < to_y; ++y) {
            std::uint32_t* out = bits + static_cast<std::size_t>(y) * stride;
            const std::uint32_t* in = glyph.pixels.data() + static_cast<std::size_t>((y - top) * glyph.stride);
            // Laid over as the painter lays a glyph in its pen over what is there.
            if (whole) {
                for (int px = 0; px < glyph.stride; px += 4) {
                    auto* to = reinterpret_cast<__m128i*>(out + left + px);
                    _mm_storeu_si128(
                        to, lay_four(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + px)), _mm_loadu_si128(to)));
                }
                continue;
            }
            for (int px = from_x; px < to_x; ++px) {
                const std::uint32_t s = in[px - left];
                out[px] = s + byte_mul(out[px], 255 - (s >> 24));
            }
        }
    }
}

bool AsciiGlyphs::sprites_match(QImage::Format format)
{
    // Ground of every kind, glyphs that reach into each other's cells, places on and off
    // the pixel grid, an opaque and a see-through pen.
    const QString text = QStringLiteral("Wg|/\\mW_jy{}@#%&Qq,;~\"`'MW");
    const QColor grounds[] = {QColor(Qt::transparent), QColor(0x1A, 0x3A, 0x6E, 0x80), QColor(0xF4, 0xF7, 0xF9)};
    const QColor pens[] = {QColor(0x1E, 0x2A, 0x33), QColor(0x8C, 0xFF, 0x9E, 0xC0)};
    const QPointF starts[] = {{3, 20}, {3.4, 20.3}, {-2.71875, 19.7}};
    const QSize size(static_cast<int>(std::ceil(advance_ * static_cast<qreal>(text.size()))) + 16, 40);
    for (const QColor& ground : grounds) {
        for (const QColor& pen : pens) {
            for (const QPointF& at : starts) {
                QImage painted(size, format);
                painted.fill(ground);
                QImage put = painted.copy();
                {
                    QPainter painter(&painted);
                    painter.setFont(font_);
                    painter.setPen(pen);
                    draw(painter, at, text);
                }
                put_unchecked(put, put.rect(), at, text, pen);
                if (put != painted)
                    return false;
            }
        }
    }
    return true;
}

bool AsciiGlyphs::put(QImage& image, QRect clip, QPointF at, QStringView text, const QColor& colour)
{
    // An opaque image is premultiplied too, its alpha always full.
    const bool opaque = image.format() == QImage::Format_RGB32;
    if (!usable_ || text.isEmpty() || (!opaque && image.format() != QImage::Format_ARGB32_Premultiplied) ||
        image.devicePixelRatio() != 1)
        return false;
    // Far outside any image, a place would not fit the painter's 1/64 pixel numbers.
    if (std::abs(at.x()) > 1e6 || std::abs(at.y()) > 1e6)
        return false;
    for (const QChar c : text)
        if (c.unicode() < first_char || c.unicode() > last_char)
            return false;
    std::optional<bool>& usable = sprites_usable_[opaque ? 1 : 0];
    if (!usable)
        usable = sprites_match(image.format());
    if (!*usable)
        return false;
    put_unchecked(image, clip, at, text, colour);
    return true;
}

} // namespace kelvo
