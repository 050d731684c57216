// The command history: the recall list that Up and Down walk and the HISTORY list beside it.
#include "core/history/history_list.hpp"
#include "core/history/recall_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

using Texts = std::vector<std::string>;

Texts recall_texts(const RecallList& r) { return {r.entries().begin(), r.entries().end()}; }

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

TEST(RecallList, KeepsConsecutiveDistinctCommandsOnly)
{
    RecallList r;
    HistoryList h;
    for (const char* c : {"a", "a", "b", "a"}) {
        r.add(c);
        h.add(c);
    }
    EXPECT_EQ(recall_texts(r), (Texts{"a", "b", "a"}));
    EXPECT_EQ(history_texts(h), (Texts{"b", "a"}));
    EXPECT_EQ(r.cursor(), 3U);
}

TEST(RecallList, KeepsTheLast20WhileTheHistoryKeepsAll)
{
    RecallList r;
    HistoryList h;
    for (int i = 0; i < 25; ++i) {
        r.add("c" + std::to_string(i));
        h.add("c" + std::to_string(i));
    }
    ASSERT_EQ(r.entries().size(), 20U);
    EXPECT_EQ(r.entries().front(), "c5");
    EXPECT_EQ(r.entries().back(), "c24");
    EXPECT_EQ(h.entries().size(), 25U);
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
        {{1, false, true, ".x..."}},                              // Shift without anchor: plain press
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
