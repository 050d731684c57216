// The one way the core's texts become QStrings: every byte of the view counts, and bytes that
// are not UTF-8 show rather than end the text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/text/qt_text.hpp"

namespace kelvo {
namespace {

TEST(QtText, TakesEveryByteOfTheViewAsUtf8)
{
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string bytes;
        QString text;
    } cases[] = {
        {"empty", "", QString()},
        {"accented and astral", "caf\xC3\xA9 \xF0\x9F\x98\x80", QStringLiteral(u"caf\u00E9 \U0001F600")},
        {"a NUL inside", "a\0b"s, QString::fromUtf16(u"a\0b", 3)},
        {"a NUL at the end", "ab\0"s, QString::fromUtf16(u"ab\0", 3)},
        {"not UTF-8",
         "a\xFF"
         "b",
         QStringLiteral(u"a\uFFFDb")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qs(c.bytes), c.text) << c.what;
}

TEST(QtText, StopsAtTheEndOfTheViewNotAtTheBuffersEnd)
{
    const std::string line = "first;second";
    EXPECT_EQ(qs(std::string_view(line).substr(0, 5)), QStringLiteral("first"));
}

} // namespace
} // namespace kelvo
