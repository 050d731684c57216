// Auto scripts driven as the window drives them: the controller with its script runner,
// against the board stand-in on a pseudo-terminal, and the runner's controller side alone
// with a recording worker.
#include "app/script/script_feature.hpp"
#include "app/controller/controller.hpp"

#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "app/script/script_file.hpp"
#include "tests/app/support/controller_harness.hpp"

namespace kelvo {
namespace {

using namespace std::chrono_literals;

// The status expected both for a path that is absent and for one below a regular file.
const QString missing_file_text =
    QStringLiteral("Script file doesn't exist! Please push Browse button to select existing file.");

QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

void write_file(const std::filesystem::path& path, std::string_view text)
{
    // Binary and trunc write the bytes exactly as given and drop any earlier content, so sizes
    // checked later equal the text's length.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The auto log's texts without their time stamps, which must all be "HH:mm:ss.zzz  ".
QStringList texts_of(const QAbstractItemModel* model)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  "));
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->index(row, 0).data().toString();
        EXPECT_TRUE(stamp.match(text).hasMatch()) << text.toStdString();
        // The stamp is 12 characters (HH:mm:ss.zzz) plus two spaces, so the text starts at index
        // 14.
        out << text.mid(14);
    }
    return out;
}

class ScriptFeatureTest : public ControllerHarness {
protected:
    void SetUp() override { start(); }

    // Points the script path somewhere else, as Browse does.
    void browse_to(const std::filesystem::path& path)
    {
        // The desktop's dialog returns next_path, so browse_script takes it as the chosen file.
        desktop.next_path = qpath(path);
        state.browse_script();
    }

    void write_script(std::string_view text) { write_file(script, text); }
    QStringList log() { return texts_of(state.auto_log()); }
    bool run_ends()
    {
        // Ticks the controller until the run is off, for at most eight seconds.
        return tick_until([&] { return !state.auto_running(); }, 8s);
    }

    // The default script location; the first test expects the controller to start out pointing
    // here.
    std::filesystem::path script = dir.path() / "example_script.txt";
};

TEST_F(ScriptFeatureTest, StartsWithTheExampleScriptAndAnEmptyLog)
{
    ASSERT_NE(state.auto_log(), nullptr);
    EXPECT_EQ(state.auto_log()->rowCount(), 0);
    EXPECT_FALSE(state.auto_running());
    // The template action reports the current script path on the status line.
    state.script_template();
    EXPECT_EQ(state.status_text(), "Script: " + qpath(script));
}

TEST_F(ScriptFeatureTest, RefusalsGoToTheStatusLineOnly)
{
    write_script("ATI\n");
    // No board is open yet, so the click is refused with only a status text.
    state.execute_script();
    EXPECT_EQ(state.status_text(), "Serial port is not open!");

    open_board();
    std::filesystem::create_directory(dir.path() / "a_directory");
    write_file(dir.path() / "a_file", "x");
    write_file(dir.path() / "latin1.txt", "AT\xE9\n");
    // Files that end inside a character of two, three and four bytes.
    write_file(dir.path() / "cut2.txt", "ATI\nAT\xC3");
    write_file(dir.path() / "cut3.txt", "ATI\nAT\xE2\x82");
    write_file(dir.path() / "cut4.txt", "ATI\nAT\xF0\x9F\x98");
    // max_script_file_bytes newlines plus four more bytes: just over the limit.
    write_file(dir.path() / "huge.txt", std::string(max_script_file_bytes, '\n') + "ATI\n");
    // A named pipe exists but is not a regular file.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.txt").c_str(), 0600), 0);
    // A link that points to itself, so opening it fails with too many levels of links.
    std::filesystem::create_symlink("loop.txt", dir.path() / "loop.txt");
    struct Case {
        const char* interval;
        std::filesystem::path path;
        QString status;
    };
    // Negative, fractional and empty intervals are refused, as are a lone sign and 2^64, one past
    // the largest 64-bit unsigned value.
    std::vector<Case> cases = {
        {"-1", script, "Time Interval parameter is invalid!"},
        {"1.5", script, "Time Interval parameter is invalid!"},
        {"", script, "Time Interval parameter is invalid!"},
        {"+", script, "Time Interval parameter is invalid!"},
        {"18446744073709551616", script, "Time Interval parameter is invalid!"},
        {"1000", dir.path() / "missing.txt", missing_file_text},
        {"1000", dir.path() / "a_file" / "below_a_file.txt", missing_file_text},
        // Files that exist but cannot be read as a script never run as an empty one, and the
        // refusal says what is wrong with them.
        {"1000", dir.path() / "a_directory", "Script file can't be read: Is a directory"},
        {"1000", dir.path() / "fifo.txt", "Script file can't be read: not a regular file"},
        {"1000", "/dev/null", "Script file can't be read: not a regular file"},
        {"1000", dir.path() / "loop.txt", "Script file can't be read: Too many levels of symbolic links"},
        {"1000", dir.path() / "latin1.txt", "Script file can't be read: not UTF-8 text"},
        {"1000", dir.path() / "cut2.txt", "Script file can't be read: not UTF-8 text"},
        {"1000", dir.path() / "cut3.txt", "Script file can't be read: not UTF-8 text"},
        {"1000", dir.path() / "cut4.txt", "Script file can't be read: not UTF-8 text"},
        {"1000", dir.path() / "huge.txt", "Script file is larger than 1 MiB!"},
    };
    // Root reads a file whatever its mode.
    if (::geteuid() != 0) {
        write_file(dir.path() / "locked.txt", "ATI\n");
        // Mode 0 takes every permission away, so opening fails for any user but root.
        ASSERT_EQ(::chmod((dir.path() / "locked.txt").c_str(), 0), 0);
        cases.push_back({"1000", dir.path() / "locked.txt", "Script file can't be read: Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + " @ " + c.interval);
        state.set_auto_interval_text(c.interval);
        browse_to(c.path);
        // Blanking the status first keeps a previous case's message from passing this check.
        state.set_status_text("");
        state.execute_script();
        EXPECT_EQ(state.status_text().toStdString(), c.status.toStdString());
        EXPECT_FALSE(state.auto_running());
        // A refused start logs nothing and never turns the run on.
        EXPECT_EQ(state.auto_log()->rowCount(), 0);
    }
    // Lets time pass with a predicate that never holds, so any stray send would reach the board
    // before its input is checked.
    tick_until([] { return false; }, 100ms);
    EXPECT_EQ(board.received(), "");
}

TEST_F(ScriptFeatureTest, EmptyScriptRunsAndEndsInOneClick)
{
    open_board();
    // A leading plus and surrounding spaces are accepted in the interval, as is zero.
    for (const char* interval : {"+5", " 7 ", "0"}) {
        SCOPED_TRACE(interval);
        state.set_auto_interval_text(interval);
        // Zero gets a file of blank lines, the others a truly empty one; neither holds a command.
        write_script(interval[0] == '0' ? "\n  \n" : "");
        QSignalSpy running(&state, &AppState::auto_runningChanged);
        // Cleared so the log shows only this pass of the loop.
        state.clear_auto_log();
        state.execute_script();
        EXPECT_EQ(log(), (QStringList{"run example_script.txt", "done"}));
        EXPECT_FALSE(state.auto_running());
        EXPECT_EQ(running.count(), 2); // on, then off within the click
    }
}

TEST_F(ScriptFeatureTest, OnlyAnAnswerAfterTheEchoPasses)
{
    open_board();
    // The board answers OK only to ATI.
    board.on_line([](const std::string& line) -> std::optional<std::string> {
        if (line == "ATI")
            return "OK";
        return std::nullopt;
    });
    write_script("pass_pattern=OK\nATI\n");
    state.execute_script();
    // Still running after the click, since the run waits for the pattern.
    EXPECT_TRUE(state.auto_running());
    ASSERT_TRUE(run_ends());
    EXPECT_EQ(log(), (QStringList{"run example_script.txt", "pass", "done"}));
    // Each script line goes out ending in CR LF.
    EXPECT_EQ(board.received(), "ATI\r\n");

    // The same answer, but queued before the line went out: it does not count.
    board.on_line({});
    tick_until([] { return false; }, 100ms); // drain what is left of the first run
    state.clear_auto_log();
    ASSERT_TRUE(board.send_text_line(0, "OK"));
    ASSERT_TRUE(wait_for_queued_row()); // so the answer is on the line sink before the echo
    // timeout=300 ends the wait soon, as no answer comes after the echo.
    write_script("timeout=300\npass_pattern=OK\nATI\n");
    state.execute_script();
    ASSERT_TRUE(run_ends());
    EXPECT_EQ(log(), (QStringList{"run example_script.txt", "timeout", "done"}));
}

TEST_F(ScriptFeatureTest, TwoPassLoopLogsTwoResults)
{
    open_board();
    board.on_line([](const std::string& line) -> std::optional<std::string> {
        if (line == "ATI")
            return "+OK done";
        return std::nullopt;
    });
    state.set_auto_interval_text("0");
    // Each of the two rounds sets both patterns and sends ATI; "+OK done" holds OK and not ERROR,
    // so each round passes.
    write_script("loop=2\nloop_start\nfail_pattern=ERROR\npass_pattern=OK\nATI\nloop_end\nif pass\nBYE\nfi\n");
    state.execute_script();
    ASSERT_TRUE(run_ends());
    // The "if" after the loop sees the script's own result, which no pattern wait set.
    EXPECT_EQ(log(), (QStringList{"run example_script.txt", "pass", "pass", "done"}));
    // BYE never went out, so the if after the loop was false.
    EXPECT_EQ(board.received(), "ATI\r\nATI\r\n");
}

TEST_F(ScriptFeatureTest, UnplugStopsTheScript)
{
    open_board();
    // A long timeout and a pattern that never comes keep the run waiting until the port goes.
    write_script("timeout=60000\npass_pattern=NEVER\nATI\nAFTER\n");
    state.execute_script();
    // Waits until ATI has reached the board, so the hang-up lands while the run waits for its
    // pattern.
    ASSERT_TRUE(board.wait_for_line("ATI"));
    board.hang_up();
    ASSERT_TRUE(run_ends());
    EXPECT_EQ(log(), (QStringList{"run example_script.txt", "stopped: serial port lost"}));
    EXPECT_TRUE(state.port_lost());
    // While the port is lost, a new start is refused at the status line.
    state.execute_script();
    EXPECT_EQ(state.status_text(), "Port lost - reconnecting; not sent");
    EXPECT_FALSE(state.auto_running());
}

TEST_F(ScriptFeatureTest, StopByUserAndClosingThePort)
{
    open_board();
    // The leading sleep keeps the run busy without sending anything.
    write_script("sleep 60000\nNEVER\n");
    state.execute_script();
    EXPECT_TRUE(state.auto_running());
    // A click during a run stops it at once.
    state.execute_script();
    EXPECT_FALSE(state.auto_running());
    EXPECT_EQ(log(), (QStringList{"run example_script.txt", "stopped by user"}));

    state.execute_script();
    EXPECT_TRUE(state.auto_running());
    // Closing the port ends the run with its own reason.
    state.port_close_clicked();
    ASSERT_TRUE(run_ends());
    EXPECT_EQ(log().last(), "stopped: serial port closed");
    // The sleep never finished, so neither run sent anything.
    EXPECT_EQ(board.received(), "");
}

TEST_F(ScriptFeatureTest, ScriptErrorsAndWarningsAreLogged)
{
    open_board();
    write_script("Sleep 5\nloop=x\n");
    state.execute_script();
    const QString error = QStringLiteral("line 2: loop count \"x\" is not a whole number");
    EXPECT_EQ(state.status_text(), "Script error: " + error);
    EXPECT_EQ(log(), QStringList{"script error: " + error});
    EXPECT_FALSE(state.auto_running());

    state.clear_auto_log();
    write_script("break\n");
    state.execute_script();
    // The warning is logged before the run starts, and the run still goes through to done.
    EXPECT_EQ(log(), (QStringList{"warning: line 1: \"break\" outside a loop ends the script", "run example_script.txt",
                                  "done"}));
}

TEST_F(ScriptFeatureTest, EditCreatesAMissingFileOnlyWhenAskedAndNeverTruncates)
{
    // The desktop answers No to the create question.
    desktop.next_answer = false;
    state.edit_script();
    EXPECT_EQ(desktop.questions_seen, QStringList{"Error: Script file doesn't exist! Create a file?"});
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_FALSE(std::filesystem::exists(script));

    desktop.next_answer = true;
    state.edit_script();
    ASSERT_TRUE(std::filesystem::exists(script));
    // A Yes creates the file empty and then opens it.
    EXPECT_EQ(std::filesystem::file_size(script), 0U);
    EXPECT_EQ(desktop.opened, std::vector<QString>{qpath(script)});

    // An existing file is opened without a question (a "No" would have stopped it).
    write_script("ATI\n");
    desktop.next_answer = false;
    state.edit_script();
    EXPECT_EQ(desktop.opened.size(), 2U);
    // Still four bytes: opening an existing file leaves its content.
    EXPECT_EQ(std::filesystem::file_size(script), 4U);

    // A file that cannot be created is reported and not opened.
    write_file(dir.path() / "a_file", "x");
    const auto impossible = dir.path() / "a_file" / "new.txt";
    browse_to(impossible);
    desktop.next_answer = true;
    state.edit_script();
    // The parent is a regular file, so creating fails and the system's error text ends the status.
    EXPECT_EQ(state.status_text(), "Create " + qpath(impossible) + ": Not a directory");
    EXPECT_EQ(desktop.opened.size(), 2U);
}

TEST_F(ScriptFeatureTest, BrowseTemplateAndScriptFormat)
{
    // The dialog opens on the current script, or in its folder while it is missing (an
    // open dialog does not take a file that is not there).
    desktop.next_path.reset();
    state.browse_script();
    EXPECT_EQ(desktop.filters_seen, (QStringList{"text files (*.txt)", "All files (*)"}));
    // While the file is missing, no name is proposed and only its folder is offered.
    EXPECT_EQ(desktop.proposed_name_seen, "");
    EXPECT_EQ(desktop.folder_seen, qpath(dir.path()));
    write_script("ATI\n");
    state.browse_script();
    EXPECT_EQ(desktop.proposed_name_seen, "example_script.txt");
    EXPECT_EQ(desktop.folder_seen, qpath(dir.path()));
    EXPECT_EQ(state.script_path(), qpath(script));

    const auto chosen = dir.path() / "other one.txt";
    write_file(chosen, "");
    browse_to(chosen);
    EXPECT_EQ(state.script_path(), qpath(chosen));
    state.script_template();
    EXPECT_EQ(state.status_text(), "Script: " + qpath(chosen));
    open_board();
    state.execute_script();
    // The run line names only the file's name, spaces kept.
    EXPECT_EQ(log(), (QStringList{"run other one.txt", "done"}));

    state.open_script_format();
    // Looked up in the folder the environment gives as the exe's, which here is the temporary
    // folder.
    EXPECT_EQ(state.status_text(), "Script Format.pdf not found next to the exe");
    EXPECT_TRUE(desktop.opened.empty());
    write_file(dir.path() / "Script Format.pdf", "%PDF");
    state.open_script_format();
    EXPECT_EQ(desktop.opened, std::vector<QString>{qpath(dir.path() / "Script Format.pdf")});
}

// The controller side alone: the worker is a recorder, the tick is a call.
class ScriptFeatureAloneTest : public ::testing::Test {
protected:
    // Marks the port connected with a zero interval and installs the script handlers, so
    // execute_script can start at once.
    ScriptFeatureAloneTest()
    {
        state.set_connected(true);
        state.set_auto_interval_text("0");
        control.install_handlers();
    }

    std::vector<command::SendTracked> sent_since(std::size_t from) const
    {
        return {sent.begin() + static_cast<std::ptrdiff_t>(from), sent.end()};
    }

    TempDir dir;
    AppState state;
    FakeDesktop desktop;
    // The exe folder is the temporary folder, where each test writes its script.
    ControllerEnvironment env = [this] {
        ControllerEnvironment e;
        e.exe_dir = dir.path();
        return e;
    }();
    std::uint64_t now = 0;
    std::vector<command::SendTracked> sent;
    // Declared after every member it refers to; the send callback keeps only tracked sends, and
    // the clock returns now, which the tests move forward 33 at a batch.
    ControllerContext context{state,
                              desktop,
                              env,
                              [this](SerialCommand c) {
                                  if (auto* tracked = std::get_if<command::SendTracked>(&c))
                                      sent.push_back(*tracked);
                              },
                              [] { return true; },
                              [] { return ChipId{0}; },
                              [this] { return now; },
                              [] { return QString(); },
                              [] {}};
    // Built last, once the context it takes is ready.
    ScriptFeature control{context};
};

TEST_F(ScriptFeatureAloneTest, TrackedIdsCountOnOverRuns)
{
    write_file(dir.path() / "example_script.txt", "pass_pattern=OK\nA\nB\n");
    state.execute_script();
    // Only the first line goes out; the next one waits for the pattern.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].text, "A");
    EXPECT_EQ(sent[0].id, 0U);
    // An echo of another id, and the answer before the right echo, do not count.
    control.on_batch({std::string("\0SENT:7", 7), "OK", std::string("\0SENT:0", 7)}, now += 33);
    EXPECT_EQ(sent.size(), 1U);
    // An OK after the matching echo passes, so B goes out with the next id.
    control.on_batch({"OK"}, now += 33);
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[1].id, 1U);
    state.execute_script(); // stop
    EXPECT_EQ(texts_of(state.auto_log()), (QStringList{"run example_script.txt", "pass", "stopped by user"}));

    state.execute_script(); // again, with new ids
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[2].id, 2U);
    // Ids are not reset between runs: 0 and 1, then 2, leaving 3 next.
    EXPECT_EQ(control.next_id(), 3U);
}

TEST_F(ScriptFeatureAloneTest, PortEventsAndClosedPortStopTheRun)
{
    write_file(dir.path() / "example_script.txt", "sleep 100000\n");
    state.execute_script();
    ASSERT_TRUE(state.auto_running());
    // A Reconnecting event with false, and an info event, leave the run going.
    control.on_event(event::Reconnecting{false});
    control.on_event(event::Info{"x"});
    EXPECT_TRUE(state.auto_running());
    control.on_event(event::Reconnecting{true});
    EXPECT_FALSE(state.auto_running());
    control.on_event(event::Reconnecting{true}); // nothing more to stop
    EXPECT_EQ(texts_of(state.auto_log()).last(), "stopped: serial port lost");
    // The second Reconnecting adds no row: only the run line and one stop.
    EXPECT_EQ(state.auto_log()->rowCount(), 2);

    state.execute_script();
    state.set_port_lost(true);
    // An empty batch is enough for the controller side to see the lost port and stop.
    control.on_batch({}, now += 33);
    EXPECT_EQ(texts_of(state.auto_log()).last(), "stopped: serial port lost");
    state.set_port_lost(false);

    state.execute_script();
    state.set_connected(false);
    control.on_batch({}, now += 33);
    EXPECT_FALSE(state.auto_running());
    EXPECT_EQ(texts_of(state.auto_log()).last(), "stopped: serial port closed");
    // Every run here only slept, so no tracked send was made.
    EXPECT_TRUE(sent.empty());
}

} // namespace
} // namespace kelvo
