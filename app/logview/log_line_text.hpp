#pragma once
// The text of a log row as the user sees and copies it, and the character arithmetic on it.
// Selection columns count Unicode scalar values, while QString counts UTF-16 units: a
// character outside the Basic Multilingual Plane is one column but two units.

#include <QString>
#include <QStringView>

#include "app/logview/log_line.hpp"

namespace kelvo {

// "time  prefix text" when the row has a time, else "prefix text".
QString log_line_text(const LogLine& line);

// Number of characters (a lone surrogate counts as one).
qsizetype scalar_count(QStringView text);

// Number of characters of log_line_text(line): the columns a selection of the row can span.
qsizetype log_line_length(const LogLine& line);

// The characters from `from` up to but not including `to` (both clamped to the text).
QStringView scalar_slice(QStringView text, qsizetype from, qsizetype to);

// `text` as a row of the log draws it, one column per character: a tab is one blank and any
// other control character (C0, DEL, C1) is U+FFFD. Drawn as they are, a tab would jump to the next tab stop
// and a control character would take whatever width a fallback font gives it, so the columns
// after them would no longer be where the selection and the pointer count them.
QString log_display_text(QStringView text);
// The same for a whole text: the text itself, shared rather than copied, when it holds no
// character to replace, as nearly every board line does.
QString log_display_form(const QString& text);

} // namespace kelvo
