// Register reads, the register types and the false-alarm monitor through the real controller,
// against the board stand-in on a pseudo-terminal.
#include "app/controller/controller.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "app/debug/debug_feature.hpp"
#include "app/state/bool_list_model.hpp"
#include "tests/app/support/controller_harness.hpp"

namespace kelvo {
namespace {

using namespace std::chrono_literals;

class DebugControllerTest : public ControllerHarness {
protected:
    // clock_ms ends before the harness's members do: end the controller, whose clock reads it, first.
    ~DebugControllerTest() override { controller.reset(); }

    void start(std::vector<const char*> argv = {})
    {
        ASSERT_NO_FATAL_FAILURE(ControllerHarness::start(std::move(argv)));
        // Every deadline and interval of the tick follows this clock, not the wall clock.
        controller->context().now_ms = [this] { return clock_ms; };
    }

    std::vector<bool> shown_bits() const
    {
        std::vector<bool> bits;
        for (int row = 0; row < state.reg_bits()->rowCount(); ++row)
            bits.push_back(state.reg_bits()->index(row, 0).data(BoolListModel::ValueRole).toBool());
        return bits;
    }

    // Starts a MAC read of 0x40 and waits until the board has the command.
    void read_mac_40()
    {
        state.set_reg_type_index(0); // WiFi MAC on the Generic chip
        state.set_reg_address_text("40");
        state.read_register();
        ASSERT_TRUE(board.wait_for_bytes("AT+WLDBG=rmac 0x40\r\n"));
        EXPECT_TRUE(state.reg_reading());
    }

    // The CCK_FA samples the running DBG monitor holds for its interval.
    std::size_t cck_samples() const
    {
        for (const auto& feature : controller->features())
            if (const auto* debug = dynamic_cast<const DebugFeature*>(feature.get()))
                return debug->fa_monitor() ? debug->fa_monitor()->cck_samples.size() : 0;
        return 0;
    }

    std::uint64_t clock_ms = 0;
};

TEST_F(DebugControllerTest, MacReadShowsTheBoardsReply)
{
    start();
    open_board();
    read_mac_40();
    board.send_text_line(0, "MAC_REG(0x40)= 12");
    ASSERT_TRUE(tick_until([&] { return !state.reg_reading(); }));
    EXPECT_EQ(state.reg_value_text(), "00000012");
    std::vector<bool> expected(32, false);
    expected[27] = expected[30] = true; // bits 4 and 1
    EXPECT_EQ(shown_bits(), expected);
}

TEST_F(DebugControllerTest, MacReadWithoutReplyTimesOutAfterTwoSeconds)
{
    start();
    open_board();
    clock_ms = 10000;
    read_mac_40();
    clock_ms = 11999;
    controller->poll_worker();
    EXPECT_TRUE(state.reg_reading());
    clock_ms = 12000;
    controller->poll_worker();
    EXPECT_FALSE(state.reg_reading());
    EXPECT_EQ(state.status_text(), "No reply to WiFi MAC read of 0x40 within 2 s");
}

// A reply that arrives in the tick the deadline passes is read: the tick's lines are matched
// before its deadlines are looked at.
TEST_F(DebugControllerTest, ReplyInTheTickTheDeadlinePassesIsRead)
{
    start();
    open_board();
    clock_ms = 10000;
    read_mac_40();
    board.send_text_line(0, "MAC_REG(0x40)= 12");
    ASSERT_TRUE(wait_for_queued_row());
    clock_ms = 12000;
    controller->poll_worker();
    EXPECT_FALSE(state.reg_reading());
    EXPECT_EQ(state.reg_value_text(), "00000012");
    EXPECT_NE(state.status_text(), "No reply to WiFi MAC read of 0x40 within 2 s");
}

TEST_F(DebugControllerTest, NineDigitReplyIsMalformed)
{
    start();
    open_board();
    read_mac_40();
    board.send_text_line(1, "mac_reg(0x40)= 123456789");
    ASSERT_TRUE(tick_until([&] { return !state.reg_reading(); }));
    EXPECT_EQ(state.status_text(), "Failed to read register: malformed reply: [Core0] mac_reg(0x40)= 123456789");
    EXPECT_EQ(state.reg_value_text(), "");
}

TEST_F(DebugControllerTest, DbgAveragesTheCountersOfAnInterval)
{
    start();
    open_board();
    state.set_dbg_margin_text("ff");
    state.set_fa_interval_text("1");
    state.set_dbg_margin();
    ASSERT_TRUE(board.wait_for_bytes("AT+WLDBG=dbg fw_dbg 0xff\r\n"));
    EXPECT_TRUE(state.dbg_running());
    for (const char* line : {"CCK_FA: 10", "CCK_FA: 11", "CCK_FA: 12"})
        board.send_text_line(0, line);
    // The clock stands still, so the ticks take the samples without ending the interval.
    ASSERT_TRUE(tick_until([&] { return cck_samples() == 3; }));
    EXPECT_EQ(state.cck_fa_text(), "");
    clock_ms = 1000;
    controller->poll_worker();
    EXPECT_EQ(state.cck_fa_text(), "11");
    EXPECT_EQ(state.ofdm_fa_text(), "-");
}

TEST_F(DebugControllerTest, EveryRegisterAndDebugCommandNeedsAnOpenPort)
{
    start();
    state.set_reg_address_text("40");
    state.set_reg_value_text("1");
    state.set_dig_margin_text("3c");
    state.set_dbg_margin_text("ff");
    state.set_fa_interval_text("1");
    const std::vector<std::pair<const char*, std::function<void()>>> actions{
        {"read", [&] { state.read_register(); }},
        {"write", [&] { state.write_register(); }},
        {"dump", [&] { state.dump_registers(); }},
        {"dig margin", [&] { state.set_dig_margin(); }},
        {"edcca", [&] { state.set_edcca(); }},
        {"power save on", [&] { state.set_power_save(true); }},
        {"power save off", [&] { state.set_power_save(false); }},
        {"dbg", [&] { state.set_dbg_margin(); }},
    };
    for (const auto& [what, action] : actions) {
        state.set_status_text("Idle");
        action();
        EXPECT_EQ(state.status_text(), "Serial port is not open!") << what;
    }
    EXPECT_FALSE(state.dbg_running());
    EXPECT_FALSE(state.reg_reading());
    // Nothing went to the worker: it would have answered "Not sent (port not open): ...".
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(10ms);
        controller->poll_worker();
    }
    EXPECT_EQ(state.status_text(), "Serial port is not open!");
    open_board();
    EXPECT_EQ(board.received(), "");
}

TEST_F(DebugControllerTest, RegisterTypesFollowTheChip)
{
    start({"--chip", "QZ4410Nx"});
    EXPECT_EQ(state.reg_type_list()->index(0, 0).data().toString(), "System");
    EXPECT_EQ(state.reg_address_label(), "Address:");
    state.chip_selected(0);
    EXPECT_EQ(state.reg_address_label(), "Offset:");
    EXPECT_EQ(state.reg_type_list()->rowCount(), 3);
}

} // namespace
} // namespace kelvo
