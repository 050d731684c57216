// The log view's controller side alone: the chip choice, the TAG FILTER, Clear Log and the
// rows each tick moves into the view, with a recording worker and a row buffer the test fills.
#include "app/log_view/log_view_control.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>

#include "tests/app/support/fake_context.hpp"

namespace kelvo {
namespace {

class LogViewControlTest : public ::testing::Test, protected FakeContext {
protected:
    LogViewControlTest()
    {
        ports_present = {"/dev/ttyUSB0"};
        ports.show_ports();
        log.show_chip_choices();
        log.start_with_chosen_chip();
        log.show_log();
        log.show_tag_filter();
        log.install_handlers();
        rows_tester.emplace(state.log_rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // What the worker delivers: one row on `channel`.
    void deliver(std::uint8_t channel, std::string_view text) { rows->push(single_line(channel, text)); }
    // One tick's share.
    void tick() { log.show_rows(rows->take(LogView::max_rows_per_tick)); }

    std::shared_ptr<RowBuffer> rows = std::make_shared<RowBuffer>(100000);
    // The chips the other features were told of, with the TAG FILTER rows and the rows shown
    // at that moment.
    struct Told {
        ChipId chip;
        int tag_rows;
        int line_count;
    };
    std::vector<Told> told;
    LogViewControl log{context, rows, [this](ChipId chosen) {
                           told.push_back({chosen, state.tag_filter_rows()->rowCount(), state.line_count()});
                       }};
    std::optional<QAbstractItemModelTester> rows_tester;
};

TEST_F(LogViewControlTest, ChipChoiceRefiltersRetitlesAndTellsTheOthers)
{
    EXPECT_EQ(state.chip_list()->rowCount(), 13);
    EXPECT_EQ(state.window_title(), "Ovela Kelvo Tool \u2014 Generic");
    deliver(1, "one");
    deliver(2, "two");
    tick();
    ASSERT_EQ(state.line_count(), 2);
    state.tag_filter_toggled(0);
    EXPECT_EQ(state.line_count(), 1);
    state.log_pointer_moved(0, 0, 0, 2);
    ASSERT_EQ(state.sel_start_row(), 0);

    state.chip_selected(0); // the same chip: nothing happens
    EXPECT_EQ(state.line_count(), 1);
    EXPECT_EQ(state.sel_start_row(), 0);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(commands.empty());

    state.set_connected(true);
    state.chip_selected(1); // QZ4410Nx
    EXPECT_EQ(log.chip(), 4);
    EXPECT_EQ(sent_texts(), std::vector<std::string>{"SetChip 4"});
    // The others hear of it once the TAG FILTER is the new chip's and before the log is
    // filtered again.
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].chip, 4);
    EXPECT_EQ(told[0].tag_rows, 2);
    EXPECT_EQ(told[0].line_count, 1);
    // Every channel shows again and the selection is gone.
    EXPECT_EQ(state.line_count(), 2);
    EXPECT_EQ(state.sel_start_row(), -1);
    EXPECT_EQ(state.window_title(), "Ovela Kelvo Tool \u2014 QZ4410Nx \u2014 /dev/ttyUSB0 Connected");

    state.chip_selected(99); // outside the list: Generic
    EXPECT_EQ(log.chip(), 0);
    EXPECT_EQ(sent_texts().back(), "SetChip 0");
}

TEST_F(LogViewControlTest, ClearLogDropsQueuedRows)
{
    deliver(0, "shown");
    tick();
    deliver(0, "queued");
    state.clear_log();
    EXPECT_EQ(rows->pending(), 0U);
    EXPECT_EQ(state.line_count(), 0);
    tick();
    EXPECT_EQ(state.line_count(), 0);
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: ON");
}

TEST_F(LogViewControlTest, TicksMoveRowsOnlyAsTheViewAllows)
{
    QSignalSpy counts(&state, &AppState::line_countChanged);
    QSignalSpy texts(&state, &AppState::autoscroll_textChanged);
    tick();
    EXPECT_EQ(counts.count(), 0);
    EXPECT_EQ(texts.count(), 0);

    // Paused over a full view, the new rows wait and the auto-scroll text counts them.
    state.set_row_count(1);
    deliver(0, "one");
    tick();
    EXPECT_EQ(state.line_count(), 1);
    state.toggle_autoscroll();
    deliver(0, "two");
    deliver(0, "three");
    tick();
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: paused, 2 new lines (click to show)");
    EXPECT_EQ(log.view().model()->at(0).text, "one");
    state.toggle_autoscroll();
    tick();
    EXPECT_EQ(log.view().model()->at(0).text, "three");
}

} // namespace
} // namespace kelvo
