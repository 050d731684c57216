// The log view's controller side alone: the TAG FILTER of the chip in use, Clear Log and the
// rows each tick moves into the view, with a row buffer the test fills.
#include "app/log_view/log_view_feature.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>

#include "tests/app/support/fake_context.hpp"

namespace kelvo {
namespace {

class LogViewFeatureTest : public ::testing::Test, protected FakeContext {
protected:
    LogViewFeatureTest()
    {
        log.show_log();
        log.on_chip_changed(0); // the start chip, Generic
        log.install_handlers();
        rows_tester.emplace(state.log_rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // What the worker delivers: one row on `channel`.
    void deliver(std::uint8_t channel, std::string_view text) { rows->push(single_line(channel, text)); }
    // One tick's share.
    void tick() { log.show_rows(rows->take(LogView::max_rows_per_tick)); }

    std::shared_ptr<RowBuffer> rows = std::make_shared<RowBuffer>();
    LogViewFeature log{context, rows};
    std::optional<QAbstractItemModelTester> rows_tester;
};

// Another chip in use: the TAG FILTER lists its channels, every one of them shown again, and
// the selection is gone.
TEST_F(LogViewFeatureTest, AnotherChipShowsEveryChannelOfItAgain)
{
    deliver(1, "one");
    deliver(2, "two");
    tick();
    ASSERT_EQ(state.line_count(), 2);
    state.tag_filter_toggled(0);
    EXPECT_EQ(state.line_count(), 1);
    state.log_pointer_moved(0, 0, 0, 2);
    ASSERT_EQ(state.sel_start_row(), 0);

    log.on_chip_changed(4); // QZ4410Nx
    EXPECT_EQ(state.tag_filter_rows()->rowCount(), 2);
    EXPECT_EQ(state.line_count(), 2);
    EXPECT_EQ(state.sel_start_row(), -1);
    EXPECT_TRUE(commands.empty());
}

TEST_F(LogViewFeatureTest, ClearLogDropsQueuedRows)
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

TEST_F(LogViewFeatureTest, TicksMoveRowsOnlyAsTheViewAllows)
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
