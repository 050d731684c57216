#pragma once
// The core's texts are UTF-8 bytes; Qt's are QStrings.

#include <QString>

#include <string_view>

namespace kelvo {

// UTF-8 bytes as a QString: every byte of the view, a NUL too; bytes that are not UTF-8 read as
// U+FFFD. The one conversion from the core's texts, strings and views alike.
inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace kelvo
