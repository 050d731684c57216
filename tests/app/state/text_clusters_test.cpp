// What a length limit counts: characters as the user sees them, not UTF-16 units.
#include <gtest/gtest.h>

#include "app/state/text_clusters.hpp"

namespace kelvo {
namespace {

TEST(TextClusters, CountsWhatTheUserSeesAsCharacters)
{
    const struct {
        QString text;
        int count;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("FF"), 2},
        {QStringLiteral("e\u0301"), 1},             // letter with a combining accent
        {QString::fromUtf8("\xF0\x9F\x98\x80"), 1}, // outside the basic plane: two UTF-16 units
        {QString::fromUtf8("A\xF0\x9F\x98\x80"), 2},
        {QStringLiteral("\r\n"), 1}, // a line break pair is one
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextClusters().count(c.text), c.count) << c.text.toStdString();
}

} // namespace
} // namespace kelvo
