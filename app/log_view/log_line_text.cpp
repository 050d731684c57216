#include "app/log_view/log_line_text.hpp"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace kelvo {
namespace {

// Whether each of the first `n` units of `text` is a column of its own. Below U+0300 no
// character joins the one before it (the combining marks begin there; joiners, the marks of
// other scripts and surrogates lie above), and the control characters there are drawn one a
// column. Nearly every board line is such text, and is counted without a text engine.
bool one_column_each(QStringView text, qsizetype n)
{
    for (QChar c : text.first(std::min(n, text.size())))
        if (c.unicode() >= 0x300)
            return false;
    return true;
}

// Calls `at_end(offset)` with the UTF-16 offset where each column of `text` ends, in order,
// until it says false.
template <typename AtEnd>
void for_each_column_end(QStringView text, AtEnd at_end)
{
    // The clusters of what is drawn: a control character drawn as U+FFFD takes a following
    // accent as any other character does.
    const QString drawn = log_display_text(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, drawn);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        if (!at_end(end))
            return;
}

} // namespace

QString log_line_text(const LogLine& line)
{
    if (line.time.isEmpty())
        return line.prefix + line.text;
    return line.time + QStringLiteral("  ") + line.prefix + line.text;
}

qsizetype column_count(QStringView text)
{
    if (one_column_each(text, text.size()))
        return text.size();
    qsizetype count = 0;
    for_each_column_end(text, [&](qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QStringView column_slice(QStringView text, qsizetype from, qsizetype to)
{
    from = std::max<qsizetype>(from, 0);
    if (to <= from)
        return {};
    // The unit after the last column asked for may join it.
    if (one_column_each(text, to < text.size() ? to + 1 : text.size())) {
        from = std::min(from, text.size());
        return text.sliced(from, std::min(to, text.size()) - from);
    }
    qsizetype begin = from == 0 ? 0 : -1;
    qsizetype end = text.size();
    qsizetype columns = 0;
    for_each_column_end(text, [&](qsizetype at) {
        ++columns;
        if (columns == from)
            begin = at;
        if (columns == to) {
            end = at;
            return false;
        }
        return true;
    });
    return begin < 0 ? QStringView() : text.sliced(begin, end - begin);
}

namespace {

// The parts of a row as drawn and copied, in order: time and two blanks (when there is a
// time), prefix, text. Each counts its columns alone.
template <typename Part>
void for_each_part(const LogLine& line, Part part)
{
    if (!line.time.isEmpty()) {
        part(QStringView(line.time));
        part(QStringView(u"  "));
    }
    part(QStringView(line.prefix));
    part(QStringView(line.text));
}

} // namespace

qsizetype log_line_length(const LogLine& line)
{
    qsizetype length = 0;
    for_each_part(line, [&](QStringView part) { length += column_count(part); });
    return length;
}

QString log_line_slice(const LogLine& line, qsizetype from, qsizetype to)
{
    QString copied;
    qsizetype start = 0;
    for_each_part(line, [&](QStringView part) {
        if (start < to)
            copied += column_slice(part, from - start, to - start);
        start += column_count(part);
    });
    return copied;
}

namespace {

bool drawn_apart(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0); }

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
