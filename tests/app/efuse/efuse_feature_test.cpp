// The eFuse job on the controller side, alone, with a recording worker: switched off, it
// only follows the chip. Then its layout through the real controller, which hands it the
// start chip and every chip chosen.
#include "app/efuse/efuse_feature.hpp"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/support/controller_harness.hpp"
#include "tests/app/support/fake_context.hpp"
#include "tests/app/support/model_texts.hpp"

namespace kelvo {
namespace {

// Members are set up in declaration order after the FakeContext base: the page is switched off,
// the feature is built, the start chip's layout is installed, and only then do the model testers
// attach. They therefore check every later layout change.
class EfuseFeatureTest : public ::testing::Test, protected FakeContext {
protected:
    // Start-up switches the page off before the feature installs the first layout, that of
    // the start chip.
    bool switched_off = [this] {
        state.set_efuse_enabled(false);
        return true;
    }();
    EfuseFeature feature{context};
    bool started = [this] {
        feature.on_chip_changed(chip);
        return true;
    }();
    // Fatal mode stops the test at the first breach of the model contract, for example a bad
    // insert or remove signal while the grid is rebuilt.
    QAbstractItemModelTester labels_tester{state.efuse_row_labels(),
                                           QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester cells_tester{state.efuse_rows(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(EfuseFeatureTest, LayoutFollowsTheChip)
{
    const QStringList labels = strings(state.efuse_row_labels());
    // 64 rows of 16 cells make the 1024 empty cells, and the labels step by 0x10 from 0x0 to 63 ×
    // 16 = 0x3F0.
    ASSERT_EQ(labels.size(), 64);
    EXPECT_EQ(labels.front(), "0x0");
    EXPECT_EQ(labels.back(), "0x3F0");
    EXPECT_EQ(strings(state.efuse_rows()), QStringList(1024, QString()));
    EXPECT_EQ(state.efuse_grid_counter(), 1);
    EXPECT_FALSE(state.efuse_available());

    // Chip 2 halves the grid to 32 rows, last label 31 × 16 = 0x1F0, and 512 cells. Chip 0 empties
    // it. Each layout installed raises the counter: start, 2 and 0 give 3.
    feature.on_chip_changed(2);
    EXPECT_EQ(strings(state.efuse_row_labels()).size(), 32);
    EXPECT_EQ(strings(state.efuse_row_labels()).back(), "0x1F0");
    EXPECT_EQ(state.efuse_rows()->rowCount(), 512);
    feature.on_chip_changed(0);
    EXPECT_EQ(state.efuse_row_labels()->rowCount(), 0);
    EXPECT_EQ(state.efuse_rows()->rowCount(), 0);
    EXPECT_EQ(state.efuse_grid_counter(), 3);
    EXPECT_EQ(state.status_text(), "");
}

TEST_F(EfuseFeatureTest, PortEventsAndBatchesChangeNothingWhileIdle)
{
    state.set_status_text("kept");
    feature.on_event(event::Reconnecting{true});
    feature.on_event(event::Status{"Reconnected", true});
    feature.on_event(event::Status{"Disconnected", false});
    // The explicit length 21 keeps the bytes after the leading NUL, which a plain char pointer
    // constructor would drop.
    feature.on_batch({"OK", "ERROR", "EFUSE[000]: 00 11", std::string("\0SENT:281474976710656", 21)}, 99999);
    EXPECT_EQ(state.status_text(), "kept");
    EXPECT_EQ(state.efuse_status_text(), "");
    EXPECT_EQ(state.efuse_grid_counter(), 1);
    EXPECT_EQ(state.efuse_rows()->index(0, 0).data().toString(), "");
    EXPECT_FALSE(state.efuse_busy());
    EXPECT_TRUE(commands.empty());
}

TEST_F(EfuseFeatureTest, ARunningProgramReachesTheWorkerAndIsStoppedByAPortLoss)
{
    EfuseProgram program;
    program.wanted = std::vector<std::uint8_t>(1024, 0);
    // One chunk is wanted over a 1024-byte image. An empty batch then lets the job send that chunk
    // as a tracked command carrying the first echo id.
    program.chunks = {{"AT+OTP=W 0 01", 0}};
    ASSERT_TRUE(feature.job().start_program(program, now));
    feature.on_batch({}, now);
    ASSERT_EQ(commands.size(), 1U);
    const auto& tracked = std::get<command::SendTracked>(commands[0]);
    EXPECT_EQ(tracked.text, "AT+OTP=W 0 01");
    EXPECT_EQ(tracked.id, EfuseJob::first_echo_id);
    EXPECT_TRUE(state.efuse_busy());
    // Losing the port ends the program with no acknowledgement, so both status lines report the
    // one chunk as sent but unconfirmed, and the busy flags drop.
    feature.on_event(event::Reconnecting{true});
    const QString stopped = "eFuse Program stopped (port lost): nothing written; 0x000 was sent but not acknowledged";
    EXPECT_EQ(state.status_text(), stopped);
    EXPECT_EQ(state.efuse_status_text(), stopped);
    EXPECT_FALSE(state.efuse_busy());
    EXPECT_FALSE(state.efuse_programming());
}

// Drives the feature through the real controller, so the layouts come from start-up options and
// chip selection instead of direct calls.
class EfuseControllerTest : public ControllerHarness {};

TEST_F(EfuseControllerTest, LayoutFollowsTheStartChipAndTheChipChosen)
{
    start({"--chip", "QZ4410Nx"});
    EXPECT_EQ(state.efuse_row_labels()->rowCount(), 64);
    EXPECT_EQ(state.efuse_row_labels()->index(63, 0).data().toString(), "0x3F0");
    EXPECT_EQ(state.efuse_rows()->rowCount(), 1024);
    EXPECT_EQ(state.efuse_grid_counter(), 1);
    EXPECT_FALSE(state.efuse_available());

    // chip_selected takes a position in the display order, not a chip id, so the position of chip
    // 2 is looked up.
    const int qz51xt = static_cast<int>(std::find(chip_display_order.begin(), chip_display_order.end(), 2) -
                                        chip_display_order.begin());
    state.chip_selected(qz51xt);
    EXPECT_EQ(state.efuse_row_labels()->rowCount(), 32);
    EXPECT_EQ(state.efuse_rows()->rowCount(), 512);
    EXPECT_EQ(state.efuse_grid_counter(), 2);
    state.chip_selected(0);
    EXPECT_EQ(state.efuse_row_labels()->rowCount(), 0);
}

} // namespace
} // namespace kelvo
