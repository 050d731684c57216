#pragma once
// The text of a log row as the user sees and copies it, and the column arithmetic on it. A
// column is a character as the user sees it (an extended grapheme cluster of the text as the
// row draws it), while QString counts UTF-16 units: "e" with a combining accent is one column
// but two units, and so is a character outside the Basic Multilingual Plane. The band, the
// hit test and the copy all count by these columns.

#include <QString>
#include <QStringView>

#include "app/log_view/log_line.hpp"

namespace kelvo {

// "time  prefix text" when the row has a time, else "prefix text".
QString log_line_text(const LogLine& line);

// Number of columns of `text`.
qsizetype column_count(QStringView text);

// The columns from `from` up to but not including `to` (both clamped to the text).
QStringView column_slice(QStringView text, qsizetype from, qsizetype to);

// Number of columns of log_line_text(line): the time's, two blanks, the prefix's and the
// text's, each text counted alone. The columns a selection of the row can span.
qsizetype log_line_length(const LogLine& line);

// The columns `from` up to but not including `to` of log_line_text(line), as copied.
QString log_line_slice(const LogLine& line, qsizetype from, qsizetype to);

// `text` as a row of the log draws it, one column per character: a tab is one blank and any
// other control character (C0, DEL, C1) is U+FFFD. Drawn as they are, a tab would jump to the next tab stop
// and a control character would take whatever width a fallback font gives it, so the columns
// after them would no longer be where the selection and the pointer count them.
QString log_display_text(QStringView text);
// The same for a whole text: the text itself, shared rather than copied, when it holds no
// character to replace, as nearly every board line does.
QString log_display_form(const QString& text);

} // namespace kelvo
