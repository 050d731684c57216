/*
 * Builds the text a log row shows and copies, and counts and slices it in characters rather than
 * UTF-16 units, so selection columns match what is drawn.
 */
#include "app/logview/log_line_text.hpp"

namespace kelvo {
namespace {

// UTF-16 offset of character `n`, or the text's length when it has fewer characters.
qsizetype unit_offset(QStringView text, qsizetype n)
{
    qsizetype i = 0;
    // A valid high-low pair takes two units and a lone surrogate takes one. For "a", a pair, "b"
    // and n = 2, the result is 3.
    for (; n > 0 && i < text.size(); --n) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
    }
    return i;
}

} // namespace

QString log_line_text(const LogLine& line)
{
    if (line.time.isEmpty())
        return line.prefix + line.text;
    return line.time + QStringLiteral("  ") + line.prefix + line.text;
}

qsizetype scalar_count(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++count) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
    }
    return count;
}

qsizetype log_line_length(const LogLine& line)
{
    // The 2 counts the two blanks that log_line_text puts after the time.
    const qsizetype time = line.time.isEmpty() ? 0 : scalar_count(line.time) + 2;
    return time + scalar_count(line.prefix) + scalar_count(line.text);
}

QStringView scalar_slice(QStringView text, qsizetype from, qsizetype to)
{
    if (from < 0)
        from = 0;
    if (to <= from)
        return {};
    const qsizetype begin = unit_offset(text, from);
    // The end is counted on from begin. Both offsets stop at the text's end, which clamps a `from`
    // or `to` that is too large.
    const qsizetype end = begin + unit_offset(text.mid(begin), to - from);
    return text.sliced(begin, end - begin);
}

namespace {

bool drawn_apart(QChar c)
{
    // This covers C0, DEL and C1. Tab is in C0, so log_display_text tests for it first.
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
}

} // namespace

QString log_display_form(const QString& text)
{
    for (QChar c : text)
        if (drawn_apart(c))
            return log_display_text(text);
    return text;
}

QString log_display_text(QStringView text)
{
    QString shown = text.toString();
    for (QChar& c : shown) {
        if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        else if (drawn_apart(c))
            c = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

} // namespace kelvo
