// START/STOP of the serial log and OPEN DIR alone, with a recording worker and a desktop that
// answers the save dialog.
#include "app/serial_log/serial_log_feature.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/support/fake_context.hpp"

namespace kelvo {
namespace {

class SerialLogFeatureTest : public ::testing::Test, protected FakeContext {
protected:
    SerialLogFeatureTest()
    {
        ports_present = {"/dev/ttyUSB0"};
        ports.show_ports();
        logging.install_handlers();
    }

    QString path(const std::string& name) const { return QString::fromStdString(dir.file(name).string()); }

    SerialLogFeature logging{context};
};

TEST_F(SerialLogFeatureTest, LoggingStartsWithTheChosenFileAndStops)
{
    state.set_log_size(64);
    desktop.next_path = path("mylog.txt");
    state.toggle_logging();
    EXPECT_EQ(desktop.filters_seen, QStringList{"log (*.txt)"});
    // The date and time, then the port made fit for a file name.
    EXPECT_THAT(desktop.proposed_name_seen.toStdString(),
                ::testing::MatchesRegex("[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{6}__dev_ttyUSB0\\.txt"));
    // The dialog opens in the log folder, made for it.
    EXPECT_EQ(desktop.folder_seen, QString::fromStdString((dir.path() / "log").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "log"));
    EXPECT_TRUE(state.logging());
    EXPECT_TRUE(logging.logging());
    EXPECT_EQ(state.status_text(), "Logging to " + *desktop.next_path);
    EXPECT_EQ(sent_texts(),
              std::vector<std::string>{"BeginLog " + dir.file("mylog.txt").string() + " /dev/ttyUSB0 64"});

    commands.clear();
    state.toggle_logging();
    EXPECT_FALSE(state.logging());
    EXPECT_EQ(state.status_text(), "Logging stopped");
    EXPECT_EQ(sent_texts(), std::vector<std::string>{"EndLog"});
    state.open_log_dir();
    ASSERT_EQ(desktop.opened.size(), 1U);
    EXPECT_EQ(desktop.opened[0], QString::fromStdString(dir.path().string()));
    // The next START opens where the last log went; a negative size means no limit.
    state.set_log_size(-1);
    desktop.next_path = path("next.txt");
    commands.clear();
    state.toggle_logging();
    EXPECT_EQ(desktop.folder_seen, QString::fromStdString(dir.path().string()));
    EXPECT_EQ(sent_texts(), std::vector<std::string>{"BeginLog " + dir.file("next.txt").string() + " /dev/ttyUSB0 0"});
}

TEST_F(SerialLogFeatureTest, CancelledLogDialogChangesNothing)
{
    state.set_status_text("before");
    desktop.next_path.reset();
    state.toggle_logging();
    EXPECT_FALSE(state.logging());
    EXPECT_EQ(state.status_text(), "before");
    EXPECT_TRUE(commands.empty());
    state.open_log_dir(); // no log yet: the default log directory, created first
    ASSERT_EQ(desktop.opened.size(), 1U);
    EXPECT_EQ(desktop.opened[0], QString::fromStdString((dir.path() / "log").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "log"));
}

// The worker ends a log it cannot start or keep; the next START starts again.
TEST_F(SerialLogFeatureTest, TheWorkersStopEndsLogging)
{
    desktop.next_path = path("mylog.txt");
    state.toggle_logging();
    ASSERT_TRUE(state.logging());
    logging.on_event(event::Info{"unrelated"});
    EXPECT_TRUE(state.logging());
    logging.on_event(event::LogStopped{"Log write failed: No space left on device"});
    EXPECT_FALSE(state.logging());
    EXPECT_EQ(state.status_text(), "Log write failed: No space left on device");
    commands.clear();
    state.toggle_logging();
    EXPECT_TRUE(state.logging());
    EXPECT_THAT(sent_texts(), ::testing::ElementsAre(::testing::StartsWith("BeginLog ")));
}

} // namespace
} // namespace kelvo
