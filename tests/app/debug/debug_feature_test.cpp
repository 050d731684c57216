// The register panel and the Wi-Fi debug controls on the controller side, alone, with a
// recording worker and a clock the test moves.
#include "app/debug/debug_feature.hpp"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/app/support/fake_context.hpp"
#include "tests/app/support/model_texts.hpp"

namespace kelvo {
namespace {

// Reads the bit view row by row through ValueRole, row 0 first, so the result can be compared with
// bits_of directly.
std::vector<bool> shown_bits(const AppState& state)
{
    std::vector<bool> bits;
    for (int row = 0; row < state.reg_bits()->rowCount(); ++row)
        bits.push_back(state.reg_bits()->index(row, 0).data(BoolListModel::ValueRole).toBool());
    return bits;
}

// Row j of the bit view holds bit 31 - j: for 0x12 rows 27 and 30 are set (bits 4 and 1), and row
// 0 is the top bit.
std::vector<bool> bits_of(std::uint32_t value)
{
    std::vector<bool> bits;
    for (int j = 0; j < 32; ++j)
        bits.push_back(((value >> (31 - j)) & 1U) != 0);
    return bits;
}

// The tests drive the feature through AppState's actions and read back what it sent from commands
// and sent_lines; now is the clock they pass to the feature by hand.
class DebugFeatureTest : public ::testing::Test, protected FakeContext {
protected:
    DebugFeatureTest()
    {
        feature.on_chip_changed(chip); // the start chip, as the start-up tells every feature
        feature.install_handlers();
        // Marks the port open, so tests that do not go through take send as if connected.
        state.set_connected(true);
    }

    // take maps each to the state's flags: open is connected and not lost, lost is connected with
    // port_lost set, closed is not connected.
    enum class Port { open, lost, closed };

    // One step as a user takes it: what the fields hold and the port's state, then the action;
    // after it the status text ("" when none was shown) and the one line sent, if any.
    struct Step {
        const char* what;
        std::function<void(AppState&)> fill;
        Port port;
        std::function<void(AppState&)> act;
        QString status;
        std::optional<std::string> sent;
    };

    // Clears the recorded commands and the status first, so the checks after the action see only
    // what this one step did.
    void take(const Step& step)
    {
        SCOPED_TRACE(step.what);
        commands.clear();
        state.set_status_text({});
        state.set_connected(step.port != Port::closed);
        state.set_port_lost(step.port == Port::lost);
        step.fill(state);
        step.act(state);
        EXPECT_EQ(state.status_text(), step.status);
        // A step with no sent line expects that nothing at all was sent.
        EXPECT_EQ(sent_lines(), step.sent ? std::vector<std::string>{*step.sent} : std::vector<std::string>{});
    }

    // One poll tick's share of the feature.
    void tick(const std::vector<std::string>& lines = {})
    {
        for (const std::string& line : lines)
            feature.on_line(line, now);
        feature.after_lines(now);
    }

    DebugFeature feature{context};
    // With Fatal reporting, a model change that breaks the item-model rules ends the test at once,
    // whichever test triggers it.
    QAbstractItemModelTester bits_tester{state.reg_bits(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester types_tester{state.reg_type_list(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Chip 12's list has no System type, and the selected row falls back from 2 to 0; the label is
// "Offset:" for WiFi types and "Address:" for System.
TEST_F(DebugFeatureTest, StartsWithTheChipsTypesAndAClearBitView)
{
    EXPECT_EQ(strings(state.reg_type_list()), (QStringList{"System", "WiFi MAC", "WiFi BB", "WiFi RF"}));
    EXPECT_EQ(state.reg_address_label(), "Address:");
    EXPECT_EQ(shown_bits(state), bits_of(0));

    state.set_reg_type_index(2);
    feature.on_chip_changed(12);
    EXPECT_EQ(strings(state.reg_type_list()), (QStringList{"WiFi MAC", "WiFi BB", "WiFi RF"}));
    EXPECT_EQ(state.reg_type_index(), 0);
    EXPECT_EQ(state.reg_address_label(), "Offset:");
    feature.on_chip_changed(2);
    EXPECT_EQ(state.reg_address_label(), "Address:");
}

// The label names the type a read of that row would use: a row before the list is its first
// type (System on this chip), a row past its end WiFi MAC.
TEST_F(DebugFeatureTest, TypeSelectionChangesOnlyTheLabel)
{
    const struct {
        int row;
        const char* label;
    } cases[] = {{1, "Offset:"}, {0, "Address:"}, {3, "Offset:"}, {-1, "Address:"}, {4, "Offset:"}};
    for (const auto& c : cases) {
        state.register_type_selected(c.row);
        EXPECT_EQ(state.reg_address_label().toStdString(), c.label) << c.row;
    }
    // The selection index never moves, so register_type_selected changes only the label.
    EXPECT_EQ(state.reg_type_index(), 0);
}

TEST_F(DebugFeatureTest, SystemReadMatchesBothReplyForms)
{
    // Both reply forms must give the same value; the "unrelated" line before the reply must not
    // end the read.
    for (const char* reply : {"[Core0] [40000000] 0xABCD", "40000000: 0000abcd"}) {
        commands.clear();
        state.set_reg_value_text("1234");
        state.set_reg_address_text("40000000");
        state.read_register();
        ASSERT_EQ(sent_lines(), std::vector<std::string>{"DW 40000000"}) << state.status_text().toStdString();
        EXPECT_TRUE(state.reg_reading());
        // Starting a read blanks the old value, so a value shown afterwards came from this read's
        // reply.
        EXPECT_EQ(state.reg_value_text(), "");
        tick({"unrelated", reply});
        EXPECT_FALSE(state.reg_reading()) << reply;
        // The value comes back as eight uppercase hex digits, whatever width the reply used.
        EXPECT_EQ(state.reg_value_text(), "0000ABCD") << reply;
        EXPECT_EQ(shown_bits(state), bits_of(0xABCD));
        EXPECT_FALSE(feature.pending_read());
    }
}

// The second read at 1500 replaces the first, so its deadline is 1500 + 2000 = 3500: at 3499 it
// still waits, at 3500 it gives up.
TEST_F(DebugFeatureTest, NewReadReplacesTheOldAndTimesOutAfterTwoSeconds)
{
    state.set_reg_type_index(1);
    state.set_reg_address_text("40");
    state.read_register();
    state.set_reg_address_text("0x44");
    now = 1500;
    state.read_register();
    EXPECT_EQ(sent_lines(), (std::vector<std::string>{"AT+WLDBG=rmac 0x40", "AT+WLDBG=rmac 0x44"}));
    // A reply naming the replaced address 0x40 does not end the read of 0x44.
    tick({"mac_reg(0x40)= 12"});
    EXPECT_TRUE(state.reg_reading());
    EXPECT_EQ(state.reg_value_text(), "");
    now = 3499;
    tick();
    EXPECT_TRUE(state.reg_reading());
    now = 3500;
    tick();
    EXPECT_FALSE(state.reg_reading());
    EXPECT_EQ(state.status_text(), "No reply to WiFi MAC read of 0x44 within 2 s");
    // After the timeout, even the right reply changes nothing.
    tick({"mac_reg(0x44)= 12"});
    EXPECT_EQ(state.reg_value_text(), "");
}

// Each reply arrives padded with blanks, yet the status quotes it trimmed; nine digits is one too
// many and "zz" is not hex.
TEST_F(DebugFeatureTest, MalformedReplyEndsTheReadAndKeepsTheBlank)
{
    state.set_reg_type_index(1);
    state.set_reg_address_text("40");
    for (const char* reply : {"mac_reg(0x40)= 123456789", "mac_reg(0x40)=zz"}) {
        state.read_register();
        tick({std::string("  ") + reply + " "});
        EXPECT_FALSE(state.reg_reading());
        EXPECT_EQ(state.status_text(), QString("Failed to read register: malformed reply: ") + reply);
        EXPECT_EQ(state.reg_value_text(), "");
        // A failed read leaves the bit view at zero rather than showing a partial value.
        EXPECT_EQ(shown_bits(state), bits_of(0));
    }
}

TEST_F(DebugFeatureTest, ReadRefusals)
{
    const auto address = [](const char* text) { return [=](AppState& s) { s.set_reg_address_text(text); }; };
    const auto read = [](AppState& s) { s.read_register(); };
    const Step steps[] = {
        {"not hex", address("123456789"), Port::open, read,
         "Failed to read register: address is not a hex number (up to 8 digits)", std::nullopt},
        {"port being reopened", address("40"), Port::lost, read, "Port lost - reconnecting; not sent", std::nullopt},
        // Without a port the port check wins over the address check.
        {"no port", address("not hex"), Port::closed, read, "Serial port is not open!", std::nullopt},
    };
    // A refused read never counts as reading, so no deadline is left running.
    for (const Step& step : steps) {
        take(step);
        EXPECT_FALSE(state.reg_reading()) << step.what;
    }
}

// A WiFi type sends the address and value normalized to 0x-prefixed lowercase hex, while the field
// shows the value padded to eight uppercase digits.
TEST_F(DebugFeatureTest, WriteSendsAndShowsTheValue)
{
    state.set_reg_type_index(2);
    state.set_reg_address_text("0x40");
    state.set_reg_value_text("1f");
    state.write_register();
    ASSERT_EQ(sent_lines(), std::vector<std::string>{"AT+WLDBG=wbb 0x40 0x1f"}) << state.status_text().toStdString();
    EXPECT_EQ(state.reg_value_text(), "0000001F");
    EXPECT_EQ(shown_bits(state), bits_of(0x1F));

    state.set_reg_type_index(0);
    state.set_reg_address_text("40000000");
    state.set_reg_value_text("1");
    state.write_register();
    // A System write sends EW with the address and value as typed.
    EXPECT_EQ(sent_lines(), (std::vector<std::string>{"AT+WLDBG=wbb 0x40 0x1f", "EW 40000000 1"}))
        << state.status_text().toStdString();

    // Neither refusal below may add a command, checked by the count taken here.
    const std::size_t sent = commands.size();
    state.set_reg_value_text("  ");
    state.write_register();
    EXPECT_EQ(state.status_text(), "Please input both offset and value!");
    state.set_reg_value_text("12G");
    state.write_register();
    EXPECT_EQ(state.status_text(), "Failed to write register: offset and value must be hex (up to 8 digits)");
    EXPECT_EQ(commands.size(), sent);
}

// Row 0 is System on the start chip, which cannot be dumped; row 3 is WiFi RF, and row 7, past the
// list's end, is taken as WiFi MAC, as the label rule above has it.
TEST_F(DebugFeatureTest, DumpPerType)
{
    state.dump_registers();
    EXPECT_EQ(state.status_text(), "Only WiFi mac/bb/rf registers are supported to be dumped!");
    EXPECT_TRUE(commands.empty());
    state.set_reg_type_index(3);
    state.dump_registers();
    state.set_reg_type_index(7);
    state.dump_registers();
    EXPECT_EQ(sent_lines(), (std::vector<std::string>{"AT+WLDBG=drf", "AT+WLDBG=dmac"}));
}

// Row 0 is bit 31, so the first click gives 80000000; a click also clears the invalid flag.
TEST_F(DebugFeatureTest, BitClicksFlipTheShownValue)
{
    state.set_reg_value_invalid(true);
    state.register_bit_clicked(0);
    EXPECT_EQ(state.reg_value_text(), "80000000");
    EXPECT_FALSE(state.reg_value_invalid());
    state.register_bit_clicked(0);
    state.register_bit_clicked(31);
    EXPECT_EQ(state.reg_value_text(), "00000001");
    state.register_bit_clicked(99);
    state.register_bit_clicked(-4);
    EXPECT_EQ(state.reg_value_text(), "80000000");
    EXPECT_EQ(shown_bits(state), bits_of(0x80000000U));
    // Bit clicks only change what is shown; nothing is sent.
    EXPECT_TRUE(commands.empty());
}

TEST_F(DebugFeatureTest, ValueEditsDriveTheBitView)
{
    // Every valid edit redraws the bits.
    state.register_value_edited("ff");
    EXPECT_FALSE(state.reg_value_invalid());
    EXPECT_EQ(shown_bits(state), bits_of(0xFF));
    // Text that is not hex raises the invalid flag but keeps the last valid bits shown.
    state.register_value_edited("12G");
    EXPECT_TRUE(state.reg_value_invalid());
    EXPECT_EQ(shown_bits(state), bits_of(0xFF));
    // A blank field is not invalid.
    state.register_value_edited(" ");
    EXPECT_FALSE(state.reg_value_invalid());
    // The handler leaves the field's text as typed.
    EXPECT_EQ(state.reg_value_text(), "");
}

// EDCCA rows map to values: row 2 sends 9, while row 3 and row -1 both send 0.
TEST_F(DebugFeatureTest, WifiControlsSendTheirCommands)
{
    const auto nothing = [](AppState&) {};
    const auto edcca_row = [](int row) { return [=](AppState& s) { s.set_edcca_index(row); }; };
    const auto dig = [](const char* text) { return [=](AppState& s) { s.set_dig_margin_text(text); }; };
    const auto power_save = [](bool on) { return [=](AppState& s) { s.set_power_save(on); }; };
    const auto set_edcca = [](AppState& s) { s.set_edcca(); };
    const auto set_dig = [](AppState& s) { s.set_dig_margin(); };
    // The DIG margin is sent in 0x-prefixed lowercase hex; 0x3d is one past the 0x3c limit and is
    // refused.
    const Step steps[] = {
        {"power save on", nothing, Port::open, power_save(true), "", "AT+WLDBG=ps 1"},
        {"power save off", nothing, Port::open, power_save(false), "", "AT+WLDBG=ps 0"},
        {"edcca row 2", edcca_row(2), Port::open, set_edcca, "", "AT+WLDBG=dbg edcca 9"},
        {"edcca row 3", edcca_row(3), Port::open, set_edcca, "", "AT+WLDBG=dbg edcca 0"},
        {"edcca row -1", edcca_row(-1), Port::open, set_edcca, "", "AT+WLDBG=dbg edcca 0"},
        {"dig margin", dig("0x3C"), Port::open, set_dig, "", "AT+WLDBG=dbg dig_th 0x3c"},
        {"dig margin too big", dig("3d"), Port::open, set_dig, "DIG margin is not valid, range is 0x00-0x3c",
         std::nullopt},
        {"dig margin empty", dig(""), Port::open, set_dig, "Please enter DIG margin in text box", std::nullopt},
        // Without a port the port check wins over the input check.
        {"dig margin, no port", dig("3d"), Port::closed, set_dig, "Serial port is not open!", std::nullopt},
    };
    for (const Step& step : steps)
        take(step);
}

// Unlike reads and the DIG margin, DBG checks its fields before the port, so every step here but
// the last fails on a field with the port closed.
TEST_F(DebugFeatureTest, DbgChecksItsFieldsBeforeThePort)
{
    const auto fields = [](const char* margin, const char* interval) {
        return [=](AppState& s) {
            s.set_dbg_margin_text(margin);
            s.set_fa_interval_text(interval);
        };
    };
    const auto set_dbg = [](AppState& s) { s.set_dbg_margin(); };
    const QString bad_interval = "FA interval must be a number of seconds greater than 0";
    const Step steps[] = {
        {"margin too big", fields("100", "5"), Port::closed, set_dbg, "DBG margin is not valid, range is 0x00-0xff",
         std::nullopt},
        {"margin blank", fields(" ", "5"), Port::closed, set_dbg, "Please enter DBG margin in text box", std::nullopt},
        {"interval 0", fields("ff", "0"), Port::closed, set_dbg, bad_interval, std::nullopt},
        {"interval -2", fields("ff", "-2"), Port::closed, set_dbg, bad_interval, std::nullopt},
        {"interval abc", fields("ff", "abc"), Port::closed, set_dbg, bad_interval, std::nullopt},
        {"interval inf", fields("ff", "inf"), Port::closed, set_dbg, bad_interval, std::nullopt},
        {"interval 1e400", fields("ff", "1e400"), Port::closed, set_dbg, bad_interval, std::nullopt},
        {"fields fine, no port", fields("ff", "0.5"), Port::closed, set_dbg, "Serial port is not open!", std::nullopt},
    };
    for (const Step& step : steps) {
        take(step);
        EXPECT_FALSE(state.dbg_running()) << step.what;
        // No refusal may leave a monitor behind, so nothing is averaged later.
        EXPECT_FALSE(feature.fa_monitor()) << step.what;
    }
}

// An interval of 0.5 s becomes 500 ms, and each interval starts at the tick that ended the one
// before.
TEST_F(DebugFeatureTest, FalseAlarmMonitorAveragesPerInterval)
{
    state.set_cck_fa_text("old");
    state.set_dbg_margin_text("ff");
    state.set_fa_interval_text("0.5");
    state.set_dbg_margin();
    EXPECT_EQ(sent_lines(), std::vector<std::string>{"AT+WLDBG=dbg fw_dbg 0xff"});
    EXPECT_TRUE(state.dbg_running());
    // Starting clears the old counter text.
    EXPECT_EQ(state.cck_fa_text(), "");
    ASSERT_TRUE(feature.fa_monitor());
    EXPECT_EQ(feature.fa_monitor()->interval_ms, 500U);

    // The "[Core0]" prefix does not stop the line from counting.
    tick({"[Core0] CCK_FA: 10", "CCK_FA: 11", "CCK_FA: 12"});
    EXPECT_EQ(state.cck_fa_text(), "");
    now = 1500; // the end of the interval is caught in a tick without lines
    tick();
    // The average of 10, 11 and 12 is 11; OFDM shows "-" because that interval had no OFDM lines.
    EXPECT_EQ(state.cck_fa_text(), "11");
    EXPECT_EQ(state.ofdm_fa_text(), "-");

    // The interval that began at 1500 ends at 2000, so the tick at 2100 closes it with no samples
    // and starts the next.
    now = 2100; // an interval without counter lines changes nothing
    tick({"nothing here"});
    EXPECT_EQ(state.cck_fa_text(), "11");

    tick({"OFDM_FA: 1"});
    now = 2600;
    tick({"OFDM_FA: 2"}); // this line still belongs to the interval that ends with it
    EXPECT_EQ(state.cck_fa_text(), "11");
    // The interval from 2100 to 2600 holds OFDM samples 1 and 2; their average, 1.5, is shown as
    // 1.
    EXPECT_EQ(state.ofdm_fa_text(), "1");

    // Stopping sends nothing and leaves the texts; starting again clears them.
    state.set_dbg_margin();
    EXPECT_FALSE(state.dbg_running());
    EXPECT_EQ(state.cck_fa_text(), "11");
    EXPECT_EQ(sent_lines().size(), 1U);
    state.set_dbg_margin();
    EXPECT_TRUE(state.dbg_running());
    EXPECT_EQ(state.cck_fa_text(), "");
    EXPECT_EQ(state.ofdm_fa_text(), "");
}

// 0.0001 s would be 0.1 ms, yet the monitor keeps an interval of 1 ms.
TEST_F(DebugFeatureTest, TinyIntervalIsOneMillisecond)
{
    state.set_dbg_margin_text("5");
    state.set_fa_interval_text("0.0001");
    state.set_dbg_margin();
    // The margin is sent without zero padding, "5" as 0x5.
    EXPECT_EQ(sent_lines(), std::vector<std::string>{"AT+WLDBG=dbg fw_dbg 0x5"});
    ASSERT_TRUE(feature.fa_monitor());
    EXPECT_EQ(feature.fa_monitor()->interval_ms, 1U);
}

} // namespace
} // namespace kelvo
