// The recall list that Up and Down walk in the command field.
#include "core/history/recall_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

using Texts = std::vector<std::string>;

Texts recall_texts(const RecallList& r) { return {r.entries().begin(), r.entries().end()}; }

TEST(RecallList, KeepsConsecutiveDistinctCommandsOnly)
{
    RecallList r;
    for (const char* c : {"a", "a", "b", "a"})
        r.add(c);
    EXPECT_EQ(recall_texts(r), (Texts{"a", "b", "a"}));
    EXPECT_EQ(r.cursor(), 3U);
}

TEST(RecallList, KeepsTheLast20)
{
    RecallList r;
    for (int i = 0; i < 25; ++i)
        r.add("c" + std::to_string(i));
    ASSERT_EQ(r.entries().size(), 20U);
    EXPECT_EQ(r.entries().front(), "c5");
    EXPECT_EQ(r.entries().back(), "c24");
}

TEST(RecallList, UpAndDownStopAtTheEnds)
{
    RecallList r;
    EXPECT_EQ(r.navigate(true), std::nullopt); // nothing sent yet
    r.add("one");
    r.add("two");
    r.add("three");
    EXPECT_EQ(r.navigate(false), std::nullopt); // Down right after a send does nothing
    EXPECT_EQ(r.navigate(true), "three");
    EXPECT_EQ(r.navigate(true), "two");
    EXPECT_EQ(r.navigate(true), "one");
    EXPECT_EQ(r.navigate(true), "one"); // the oldest stays
    EXPECT_EQ(r.navigate(false), "two");
    EXPECT_EQ(r.navigate(false), "three");
    EXPECT_EQ(r.navigate(false), "three"); // the newest stays
    // A repeated send appends nothing but still puts the cursor after the newest entry.
    r.add("three");
    EXPECT_EQ(r.cursor(), 3U);
    EXPECT_EQ(r.navigate(true), "three");
}

} // namespace
} // namespace kelvo
