// The log view's selection, copy and auto-scroll rules, driven through the AppState
// callbacks as the window raises them.
#include "app/log_view/log_selection.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "app/log_view/log_line_text.hpp"
#include "tests/app/support/fake_desktop.hpp"

namespace kelvo {
namespace {

struct Selection {
    int start_row, start_col, end_row, end_col;
    friend bool operator==(const Selection&, const Selection&) = default;
};

std::ostream& operator<<(std::ostream& out, const Selection& s)
{
    return out << "(" << s.start_row << "," << s.start_col << ")-(" << s.end_row << "," << s.end_col << ")";
}

class LogSelectionTest : public ::testing::Test {
protected:
    LogSelectionTest()
    {
        view.tag_filter_for_chip(0);
        selection.install_handlers();
    }

    // Rows "r0".."r{n-1}" of channel 0 without a time: row text = the text.
    void add_rows(int n, int row_limit = 1100)
    {
        std::vector<LogRow> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back(LogRow{"", "", "row" + std::to_string(i) + "-abcdefgh", 0});
        view.take_rows(std::move(rows), 0, row_limit);
    }

    Selection shown() const
    {
        return {state.sel_start_row(), state.sel_start_col(), state.sel_end_row(), state.sel_end_col()};
    }

    AppState state;
    StatusLine status{state};
    LogView view;
    FakeDesktop desktop;
    LogSelection selection{state, status, view, desktop};
};

TEST(LogLineText, TimeAndTwoBlanksBeforeThePrefix)
{
    EXPECT_EQ(log_line_text({"[Core0] ", "boot", "12:00:00.123", 1}), "12:00:00.123  [Core0] boot");
    EXPECT_EQ(log_line_text({"[Core0] ", "boot", "", 1}), "[Core0] boot");
}

// A column is a character as the user sees it: a letter with its accents, a character
// outside the BMP; a control character counts as the U+FFFD it is drawn as.
TEST(LogLineText, ColumnsAreCharactersAsTheRowDrawsThem)
{
    struct Case {
        const char16_t* text;
        qsizetype columns, from, to;
        const char16_t* slice;
    };
    const Case cases[] = {
        {u"a\U0001F600bc", 4, 1, 3, u"\U0001F600b"},
        {u"abc", 3, 2, 99, u"c"},
        {u"abc", 3, -4, 1, u"a"},
        {u"abc", 3, 2, 1, u""},
        {u"cafe\u0301 XYZ", 8, 5, 8, u"XYZ"},
        {u"cafe\u0301 XYZ", 8, 3, 4, u"e\u0301"},
        {u"cafe\u0301", 4, 4, 9, u""},
        {u"e\u0301\u0302x", 2, 1, 2, u"x"},
        {u"\x01\u0301a", 2, 0, 1, u"\x01\u0301"},
        {u"\r\n", 2, 1, 2, u"\n"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(column_count(text), c.columns) << text.toStdString();
        EXPECT_EQ(column_slice(text, c.from, c.to).toString(), QString::fromUtf16(c.slice))
            << text.toStdString() << " " << c.from << ".." << c.to;
    }

    // Each text of a row counts alone: the accent that opens this line is a column of its own.
    const LogLine line{"[Core0] ", QString::fromUtf16(u"\u0301x"), "12:00:00.000", 1};
    EXPECT_EQ(log_line_length(line), 12 + 2 + 8 + 2);
    EXPECT_EQ(log_line_slice(line, 10, 16), "00  [C");
    EXPECT_EQ(log_line_slice(line, 21, 23), QString::fromUtf16(u" \u0301"));
    EXPECT_EQ(log_line_slice(line, 0, 99), log_line_text(line));
}

TEST_F(LogSelectionTest, HitTestClampsIntoTheRows)
{
    EXPECT_FALSE(selection.log_hit_test(0, 0)); // empty log
    add_rows(3);                                // "row0-abcdefgh": 13 characters
    struct Case {
        int row, column, want_row, want_column;
    };
    const Case cases[] = {
        {1, 4, 1, 4},  {1, -5, 1, 0},     {1, 99, 1, 13},           {-1, 7, 0, 0},
        {3, 2, 2, 13}, {1000, -9, 2, 13}, {INT_MIN, INT_MIN, 0, 0}, {INT_MAX, INT_MAX, 2, 13},
    };
    for (const Case& c : cases) {
        const auto p = selection.log_hit_test(c.row, c.column);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->row, c.want_row) << c.row << "," << c.column;
        EXPECT_EQ(p->column, c.want_column) << c.row << "," << c.column;
    }
}

TEST_F(LogSelectionTest, DraggingBackSelectsInOrderAndHoldsTheView)
{
    add_rows(10);
    state.log_pointer_pressed(4, 5, false);
    EXPECT_EQ(shown(), (Selection{-1, 0, -1, 0}));
    state.log_pointer_moved(4, 5, 4, 2);
    EXPECT_EQ(shown(), (Selection{4, 2, 4, 5}));
    EXPECT_TRUE(view.backlog().selection_hold);
    EXPECT_FALSE(state.autoscroll());
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: paused (click to resume)");
    // Beyond the rows: up to the end of the last row, or from the very start.
    state.log_pointer_moved(4, 5, 50, 0);
    EXPECT_EQ(shown(), (Selection{4, 5, 9, 13}));
    state.log_pointer_moved(4, 5, -3, 8);
    EXPECT_EQ(shown(), (Selection{0, 0, 4, 5}));
}

TEST_F(LogSelectionTest, ShiftClickExtendsFromTheDragStart)
{
    add_rows(10);
    state.log_pointer_pressed(2, 3, false);
    state.log_pointer_moved(2, 3, 5, 1);
    state.log_pointer_pressed(7, 4, true);
    EXPECT_EQ(shown(), (Selection{2, 3, 7, 4}));
    state.log_pointer_pressed(1, 0, true);
    EXPECT_EQ(shown(), (Selection{1, 0, 2, 3}));
    // A plain click drops the selection and releases the view.
    state.log_pointer_pressed(6, 6, false);
    EXPECT_EQ(shown(), (Selection{-1, 0, -1, 0}));
    EXPECT_FALSE(view.backlog().selection_hold);
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: ON");
}

TEST_F(LogSelectionTest, ShiftClickWithoutAnchorStartsOne)
{
    add_rows(5);
    state.log_pointer_pressed(3, 2, true);
    EXPECT_EQ(shown(), (Selection{-1, 0, -1, 0}));
    EXPECT_EQ(view.anchor().row, 3);
    state.log_pointer_pressed(1, 1, true);
    EXPECT_EQ(shown(), (Selection{1, 1, 3, 2}));
}

TEST_F(LogSelectionTest, DragStartsItsOwnAnchorWhenThePressHadNone)
{
    state.log_pointer_pressed(0, 0, false); // empty log: nothing
    state.log_pointer_moved(0, 0, 1, 1);
    EXPECT_EQ(view.anchor().row, -1);
    add_rows(4);
    state.log_pointer_moved(1, 2, 3, 0); // the press row came before the rows
    EXPECT_EQ(shown(), (Selection{1, 2, 3, 0}));
}

TEST_F(LogSelectionTest, CopyJoinsRowsByLfAndCountsCharacters)
{
    view.take_rows({LogRow{"[Core0] ", "12:00:00.001", "first \xF0\x9F\x98\x80 row", 1},
                    LogRow{"", "", "\xF0\x9D\x84\x9E middle", 0}, LogRow{"[Core1] ", "12:00:00.003", "last", 2}},
                   0, 1100);
    // From column 16 of row 0 (after "12:00:00.001  [C") to column 3 of row 2.
    state.log_pointer_pressed(0, 16, false);
    state.log_pointer_moved(0, 16, 2, 3);
    state.copy_selection();
    const QString expected = QString::fromUtf8("ore0] first \xF0\x9F\x98\x80 row\n\xF0\x9D\x84\x9E middle\n12:");
    EXPECT_EQ(desktop.clipboard, expected);
    EXPECT_EQ(expected.count(QLatin1Char('\n')), 2);
    // 17 + 1 + 8 + 1 + 3 characters; the two non-BMP characters count once each.
    EXPECT_EQ(state.status_text(), "Copied 30 character(s) to clipboard");

    // A whole row with a time copies as the time, two blanks, the prefix and the text.
    state.log_pointer_pressed(2, 0, false);
    state.log_pointer_moved(2, 0, 2, 999);
    state.copy_selection();
    EXPECT_EQ(desktop.clipboard, "12:00:00.003  [Core1] last");
}

TEST_F(LogSelectionTest, CopyRefusalsAndFailures)
{
    add_rows(3);
    state.copy_selection();
    EXPECT_EQ(state.status_text(), "Nothing selected to copy");
    state.set_sel_start_row(2); // an end before the start
    state.set_sel_end_row(1);
    state.copy_selection();
    EXPECT_EQ(state.status_text(), "Nothing selected to copy");

    state.log_pointer_pressed(0, 0, false);
    state.log_pointer_moved(0, 0, 1, 2);
    desktop.clipboard_error = Failure{"no clipboard"};
    state.copy_selection();
    EXPECT_EQ(state.status_text(), "Copy failed: no clipboard");
    EXPECT_EQ(shown(), (Selection{0, 0, 1, 2})); // the selection stays
}

TEST_F(LogSelectionTest, CopyOfRowsTrimmedAwayKeepsWhatExists)
{
    add_rows(3);
    state.set_sel_start_row(1);
    state.set_sel_start_col(2);
    state.set_sel_end_row(7);
    state.set_sel_end_col(1);
    state.copy_selection();
    EXPECT_EQ(desktop.clipboard, "w1-abcdefgh\nrow2-abcdefgh"); // no LF after the last row that exists
    EXPECT_EQ(state.status_text(), "Copied 25 character(s) to clipboard");
}

TEST_F(LogSelectionTest, PauseByClickResumesOnlyByScrollEscOrSecondClick)
{
    add_rows(3, 3);
    state.toggle_autoscroll();
    EXPECT_FALSE(state.autoscroll());
    EXPECT_TRUE(view.backlog().paused_by_user);
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: paused (click to resume)");

    add_rows(1, 3); // full: the row waits
    state.log_viewport_changed(true, true);
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: paused, 1 new line (click to show)");
    add_rows(1, 3);
    state.log_viewport_changed(true, true);
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: paused, 2 new lines (click to show)");

    state.log_scroll_event_a(false, true, true); // scrolled back to the end
    EXPECT_TRUE(state.autoscroll());
    EXPECT_FALSE(view.backlog().paused_by_user);

    state.toggle_autoscroll();
    state.resume_autoscroll();
    EXPECT_TRUE(state.autoscroll());
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: ON");
    state.toggle_autoscroll();
    state.toggle_autoscroll();
    EXPECT_TRUE(state.autoscroll());
}

TEST_F(LogSelectionTest, ScrollAndPositionReports)
{
    struct Case {
        const char* report;
        bool a, b, c; // viewport: at_end, valid (c unused); scroll: moved_up, near_bottom, scrollable
        bool autoscroll;
    };
    const Case cases[] = {
        {"scroll", true, false, true, false},  // moved up
        {"scroll", false, false, true, false}, // not near the end
        {"scroll", false, true, true, true},   // back at the end
        {"scroll", true, false, false, true},  // nothing to scroll
        {"viewport", false, true, false, false}, {"viewport", true, true, false, true},
        {"viewport", false, false, false, true}, // not scrollable
    };
    add_rows(3);
    for (const Case& c : cases) {
        if (std::string(c.report) == "scroll")
            state.log_scroll_event_b(c.a, c.b, c.c);
        else
            state.log_viewport_changed(c.a, c.b);
        EXPECT_EQ(state.autoscroll(), c.autoscroll) << c.report << " " << c.a << c.b << c.c;
    }
}

TEST_F(LogSelectionTest, SelectionReleasedByEscAndByTheStatusClick)
{
    add_rows(5);
    state.log_pointer_pressed(1, 0, false);
    state.log_pointer_moved(1, 0, 3, 3);
    state.log_scroll_event_a(false, true, true); // at the end, but the selection still holds
    EXPECT_FALSE(state.autoscroll());
    state.resume_autoscroll();
    EXPECT_EQ(shown().start_row, -1);
    EXPECT_EQ(view.anchor().row, -1);
    EXPECT_TRUE(state.autoscroll());

    state.log_pointer_pressed(1, 0, false);
    state.log_pointer_moved(1, 0, 3, 3);
    state.toggle_autoscroll(); // held, so the click resumes
    EXPECT_EQ(shown().start_row, -1);
    EXPECT_FALSE(view.backlog().paused_by_user);
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: ON");
}

} // namespace
} // namespace kelvo
