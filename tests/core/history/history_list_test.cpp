// The HISTORY list beside the command field: every distinct command sent, and the rows that
// plain, Ctrl and Shift presses highlight.
#include "core/history/history_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

using Texts = std::vector<std::string>;

Texts history_texts(const HistoryList& h)
{
    Texts out;
    for (const HistoryEntry& e : h.entries())
        out.push_back(e.text);
    return out;
}

std::string selection(const HistoryList& h)
{
    std::string out;
    for (const HistoryEntry& e : h.entries())
        out += e.selected ? 'x' : '.';
    return out;
}

// Unlike the recall list, a command sent again moves to the end rather than standing twice.
TEST(HistoryList, ARepeatedCommandMovesToTheEnd)
{
    HistoryList h;
    for (const char* c : {"a", "a", "b", "a"})
        h.add(c);
    EXPECT_EQ(history_texts(h), (Texts{"b", "a"}));
}

// Unlike the recall list, sending keeps every command, not only the last 20.
TEST(HistoryList, KeepsEverySentCommand)
{
    HistoryList h;
    for (int i = 0; i < 25; ++i)
        h.add("c" + std::to_string(i));
    EXPECT_EQ(h.entries().size(), 25U);
}

class HistorySelection : public ::testing::Test {
protected:
    HistorySelection()
    {
        for (const char* c : {"a", "b", "c", "d", "e"})
            h.add(c);
    }
    HistoryList h;
};

TEST(HistoryList, PlainCtrlAndShiftPresses)
{
    struct Press {
        int index;
        bool control, shift;
        const char* after;
    };
    // Each sequence starts from a fresh list (no anchor, nothing selected).
    const std::vector<std::vector<Press>> sequences{
        {{1, false, false, ".x..."}, {3, false, false, "...x."}},
        {{1, false, true, ".x..."}}, // Shift without anchor: plain press
        {{1, false, false, ".x..."}, {3, false, true, ".xxx."}, {0, false, true, "xx..."}}, // anchor stays at 1
        {{1, true, false, ".x..."}, {3, true, false, ".x.x."}, {3, true, false, ".x..."}},
        {{4, false, false, "....x"}, {0, true, false, "x...x"}, {2, true, true, "xxx.x"}}, // Ctrl+Shift keeps outside
        {{4, false, false, "....x"}, {0, true, false, "x...x"}, {2, false, true, "xxx.."}},
        {{2, false, false, "..x.."}, {7, false, false, "..x.."}, {-1, true, true, "..x.."}}, // outside: nothing
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        HistoryList fresh;
        for (const char* c : {"a", "b", "c", "d", "e"})
            fresh.add(c);
        for (const Press& p : sequences[s]) {
            fresh.select(p.index, p.control, p.shift);
            EXPECT_EQ(selection(fresh), p.after) << "sequence " << s << ", press on " << p.index;
        }
    }
}

TEST_F(HistorySelection, FirstSelectedIsInListOrder)
{
    EXPECT_EQ(h.first_selected(), nullptr);
    h.select(3, false, false);
    h.select(1, true, false);
    ASSERT_NE(h.first_selected(), nullptr);
    EXPECT_EQ(h.first_selected()->text, "b");
    h.select(1, true, false);
    h.select(3, true, false); // Ctrl on the only selected entry unselects it
    EXPECT_EQ(h.first_selected(), nullptr);
}

TEST_F(HistorySelection, SendMovesToTheEndAndDropsSelectionAndAnchor)
{
    h.select(1, false, false);
    h.select(2, true, false);
    h.add("b");
    EXPECT_EQ(history_texts(h), (Texts{"a", "c", "d", "e", "b"}));
    EXPECT_EQ(selection(h), ".....");
    EXPECT_FALSE(h.anchor());
    h.select(3, false, true); // no anchor any more: a plain press
    EXPECT_EQ(selection(h), "...x.");
}

TEST_F(HistorySelection, RemoveFlaggedClearAndAppend)
{
    h.select(1, false, false);
    h.select(3, true, false);
    h.remove_flagged();
    EXPECT_EQ(history_texts(h), (Texts{"a", "c", "e"}));
    EXPECT_FALSE(h.anchor());

    h.select(0, false, false);
    h.append({"c", "c", "z"}); // loaded lines keep duplicates, selection and anchor stay
    EXPECT_EQ(history_texts(h), (Texts{"a", "c", "e", "c", "c", "z"}));
    EXPECT_EQ(selection(h), "x.....");
    EXPECT_EQ(h.anchor(), 0U);
    h.select(5, false, true);
    EXPECT_EQ(selection(h), "xxxxxx");

    h.clear();
    EXPECT_TRUE(h.entries().empty());
    EXPECT_FALSE(h.anchor());
}

} // namespace
} // namespace kelvo
