// The settings between the file, the command line and AppState, alone: what the start-up
// applies, the command line's overrides, and the settings dialog's OK.
#include "app/settings/settings_feature.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/support/fake_context.hpp"

namespace kelvo {
namespace {

class SettingsFeatureTest : public ::testing::Test, protected FakeContext {
protected:
    SettingsFeatureTest()
    {
        settings.install_handlers();
        ports.show_line_choices();
    }

    // The start-up's share: the ports listed now, the stored settings, then the command line
    // `args` (the program name is put in front). Gives whether there was no warning.
    bool start(std::vector<const char*> args = {})
    {
        ports.show_ports();
        settings.apply_stored();
        args.insert(args.begin(), "kelvo-tool");
        std::ostringstream out;
        return settings.apply_command_line(run_command_line(static_cast<int>(args.size()), args.data(), out));
    }

    std::filesystem::path file() const { return dir.file("Setting.json"); }

    SettingsFeature settings{context};
};

TEST_F(SettingsFeatureTest, StoredValuesAreAppliedExactly)
{
    ports_present = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    Settings stored;
    stored.chip = "qz4400w"; // stored names must match exactly
    stored.port = "/dev/ttyUSB1";
    stored.baud = "50"; // refused by the range check: ignored silently
    stored.scope_patterns = {"a=", "b="};
    stored.scope_enabled = {false};
    stored.scope_window = "";
    stored.auto_interval_ms = 250;
    ASSERT_FALSE(save_settings(file(), stored));
    EXPECT_TRUE(start());
    EXPECT_EQ(state.status_text(), "Idle");
    EXPECT_EQ(state.chip_index(), 0);
    EXPECT_EQ(state.port_index(), 1);
    EXPECT_EQ(state.baud_text(), "1500000");
    EXPECT_EQ(state.scope_y2_pattern(), "b=");
    EXPECT_EQ(state.scope_y3_pattern(), "");
    EXPECT_FALSE(state.scope_y1_enabled());
    EXPECT_TRUE(state.scope_y2_enabled());
    EXPECT_FALSE(state.scope_y5_enabled());
    // Rows the stored list does not reach are enabled for the first four, Y1 to Y4.
    for (int row = 1; row < AppState::scope_row_count; ++row)
        EXPECT_EQ(state.scope_enabled(row), row < 4) << "Y" << row + 1;
    EXPECT_EQ(state.scope_window_text(), "100");
    // The script interval waits until the script side is set up.
    EXPECT_EQ(state.auto_interval_text(), "1000");
    settings.show_auto_interval();
    EXPECT_EQ(state.auto_interval_text(), "250");
}

TEST_F(SettingsFeatureTest, CorruptSettingsFileGivesTheDefaults)
{
    std::ofstream(file()) << R"({"chip": "QZ4400W", "chip": "QZ4400W"})";
    start();
    EXPECT_EQ(state.chip_index(), 0);
    EXPECT_TRUE(state.day_theme()); // the default file's day mode
}

// --port matches without regard to ASCII case and may name a port that appeared after the
// list was shown: the list is shown anew with it.
TEST_F(SettingsFeatureTest, PortOverrideFindsAPortThatAppearedSince)
{
    ports_present = {"/dev/ttyUSB0"};
    ports.show_ports();
    ports_present = {"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
    settings.apply_stored();
    std::ostringstream out;
    const char* args[] = {"kelvo-tool", "--port", "/DEV/TTYUSB1", "--baud", "115200"};
    EXPECT_TRUE(settings.apply_command_line(run_command_line(5, args, out)));
    EXPECT_EQ(state.port_list()->rowCount(), 3);
    EXPECT_EQ(state.port_index(), 2);
    EXPECT_EQ(ports.selected_port_name(), "/dev/ttyUSB1");
    EXPECT_EQ(state.baud_text(), "115200");
    EXPECT_EQ(state.baud_index(), 13);
}

TEST_F(SettingsFeatureTest, SettingsDialogAnswers)
{
    start();
    EXPECT_EQ(state.settings_accepted("0", "", true, true), "Row Count must be a whole number of at least 1");
    EXPECT_EQ(state.settings_accepted("500", "-1", true, true), "Log Size must be a whole number of KB (0 = no limit)");
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(state.settings_accepted("500", "64", false, false), "");
    EXPECT_EQ(state.row_count(), 500);
    EXPECT_EQ(state.log_size(), 64);
    EXPECT_FALSE(state.show_timestamps());
    EXPECT_FALSE(state.day_theme());
    const Settings saved = load_settings(file());
    EXPECT_EQ(saved.row_limit, 500);
    EXPECT_EQ(saved.log_size_kb, 64U);
    EXPECT_FALSE(saved.day_mode);
    // The worker is told only of a changed time-stamp choice.
    EXPECT_EQ(sent_texts(), std::vector<std::string>{"SetTimestamp off"});
    EXPECT_EQ(state.settings_accepted("500", "64", false, true), "");
    EXPECT_EQ(sent_texts().size(), 1U);
    EXPECT_TRUE(load_settings(file()).day_mode);
}

} // namespace
} // namespace kelvo
