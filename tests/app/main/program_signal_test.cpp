// The program told to end by a signal from another process: a shut-down (SIGTERM), Ctrl+C in
// its terminal (SIGINT), a log-out (SIGHUP). It ends as a close granted without its question:
// the scope stops with every sample it showed in its CSV log, the settings are saved and the
// exit status is 0. A second signal while it ends ends it at once, and one in the middle of
// the settings save leaves the old settings file whole and no temporary file beside it. One
// that comes while it still starts is kept until the event loop runs; one it was started with
// ignored (nohup) stays ignored.
#include <QProcess>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fake_board.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

struct EndSignal {
    const char* name;
    int number;
};

// The helper program (see signalled_program.cpp), its standard error passed through, started
// with the signals `ignored` ignored, as nohup starts a program.
class Signalled {
public:
    explicit Signalled(const QStringList& args, std::initializer_list<int> ignored = {})
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setChildProcessModifier([ignored = std::vector<int>(ignored)] {
            for (const int number : ignored)
                ::signal(number, SIG_IGN);
        });
        process_.start(QStringLiteral(SIGNALLED_PROGRAM_PATH), args);
    }
    ~Signalled()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Waits until the program says `line`; false when it ends or stays silent first.
    bool wait_for_line(const QByteArray& line, int limit_ms = 30000)
    {
        for (;;) {
            while (process_.canReadLine())
                if (process_.readLine().trimmed() == line)
                    return true;
            if (!process_.waitForReadyRead(limit_ms))
                return false;
        }
    }

    void send(int number) const { ::kill(pid(), number); }

    // To the one thread `thread` of the program, as the kernel may hand a signal sent to the
    // whole process to any thread that does not block it.
    bool send_to_thread(pid_t thread, int number) const { return ::tgkill(pid(), thread, number) == 0; }

    // The program's thread that the system lists under `name`, or 0.
    pid_t thread_named(std::string_view name) const
    {
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid()) + "/task"))
            if (const std::string comm = read_file(task.path() / "comm"); comm == std::string(name) + "\n")
                return static_cast<pid_t>(std::stoi(task.path().filename().string()));
        return 0;
    }

    pid_t pid() const { return static_cast<pid_t>(process_.processId()); }

    // Lets a start-up halted at its stop go on.
    void go()
    {
        process_.write("\n");
        process_.waitForBytesWritten();
    }

    // Only a guard against a program that does not end.
    bool wait_until_ended() { return process_.waitForFinished(30000); }

    QProcess& process() { return process_; }

private:
    QProcess process_;
};

// The values of the CSV log's rows, one column each, after its header.
std::vector<std::string> csv_values(const std::string& text)
{
    std::vector<std::string> values;
    std::istringstream rows(text);
    std::string row;
    std::getline(rows, row); // the header
    while (std::getline(rows, row)) {
        const std::size_t first = row.find(',');
        values.push_back(row.substr(first + 1, row.find(',', first + 1) - first - 1));
    }
    return values;
}

TEST(ProgramSignal, EndsAsAGrantedCloseWithEverySampleWrittenAndTheSettingsSaved)
{
    const EndSignal cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    // More samples than the CSV log writes out at a time, and not a multiple of that.
    constexpr int samples = 1037;
    std::string lines;
    std::vector<std::string> sent;
    for (int i = 0; i < samples; ++i) {
        sent.push_back(std::to_string(i));
        lines += "v=" + sent.back() + "\r\n";
    }

    for (const EndSignal& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FakeBoard board;
        Signalled program({QStringLiteral("board"), QString::fromStdString(board.path().string()),
                           QString::fromStdString(dir.path().string())});
        ASSERT_TRUE(program.wait_for_line("ready"));
        ASSERT_TRUE(board.send_plain(lines));
        ASSERT_TRUE(program.wait_for_line("shown " + QByteArray::number(samples)));

        program.send(c.number);
        ASSERT_TRUE(program.wait_until_ended());
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process().exitCode(), 0);
        const std::vector<std::string> written = csv_values(read_file(dir.file("scope.csv")));
        EXPECT_EQ(written.size(), sent.size());
        EXPECT_EQ(written, sent);
        EXPECT_NE(read_file(dir.file("Setting.json")).find("edited="), std::string::npos);
    }
}

TEST(ProgramSignal, ASecondSignalWhileEndingEndsAtOnce)
{
    const struct {
        EndSignal first;
        EndSignal second;
    } cases[] = {
        {{"SIGTERM", SIGTERM}, {"SIGTERM", SIGTERM}},
        {{"SIGINT", SIGINT}, {"SIGINT", SIGINT}},
        {{"SIGHUP", SIGHUP}, {"SIGTERM", SIGTERM}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first.name) + " then " + c.second.name);
        Signalled program({QStringLiteral("stuck")});
        ASSERT_TRUE(program.wait_for_line("ready"));
        program.send(c.first.number);
        ASSERT_TRUE(program.wait_for_line("ending"));
        program.send(c.second.number);
        // The ending itself would take ten minutes.
        ASSERT_TRUE(program.wait_until_ended());
        EXPECT_EQ(program.process().exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(program.process().exitCode(), c.second.number);
    }
}

TEST(ProgramSignal, ASecondSignalDuringTheSettingsSaveLeavesTheOldFileWholeAndNoTemporaryFile)
{
    // The ending's save stalls as on a slow disk, its temporary file made: still in the call
    // that creates it (which then goes on to stall in its fsync), or in its fsync. The second
    // signal goes to the thread that saves (the window's, the main thread) or to another one:
    // either may take a signal sent to the whole process.
    const struct {
        const char* stall;
        bool to_saving_thread;
        EndSignal second;
    } cases[] = {
        {"stall-create", true, {"SIGTERM", SIGTERM}},
        {"stall-create", false, {"SIGINT", SIGINT}},
        {"stall-sync", true, {"SIGHUP", SIGHUP}},
        {"stall-sync", false, {"SIGTERM", SIGTERM}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stall) + (c.to_saving_thread ? ", the saving thread " : ", another thread ") +
                     c.second.name);
        TempDir dir;
        FakeBoard board;
        Signalled program({QStringLiteral("board"), QString::fromStdString(board.path().string()),
                           QString::fromStdString(dir.path().string()), QString::fromLatin1(c.stall)});
        ASSERT_TRUE(program.wait_for_line("ready"));
        const std::string old = read_file(dir.file("Setting.json"));
        ASSERT_FALSE(old.empty());

        program.send(SIGTERM);
        ASSERT_TRUE(program.wait_for_line("saving"));
        const pid_t thread = c.to_saving_thread ? program.pid() : program.thread_named("serial-worker");
        ASSERT_NE(thread, 0);
        ASSERT_TRUE(program.send_to_thread(thread, c.second.number));
        program.go(); // a save stalled in its create goes on to its fsync
        ASSERT_TRUE(program.wait_until_ended());
        EXPECT_EQ(program.process().exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(program.process().exitCode(), c.second.number);
        EXPECT_EQ(read_file(dir.file("Setting.json")), old);
        for (const std::string& name : file_names(dir.path()))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
}

TEST(ProgramSignal, ASignalDuringStartUpEndsTheProgramAsSoonAsItRuns)
{
    const struct {
        EndSignal signal;
        const char* stop;
    } cases[] = {
        {{"SIGTERM", SIGTERM}, "before-application"},
        {{"SIGHUP", SIGHUP}, "port-open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signal.name) + " at " + c.stop);
        TempDir dir;
        FakeBoard board;
        Signalled program({QStringLiteral("board"), QString::fromStdString(board.path().string()),
                           QString::fromStdString(dir.path().string()), QString::fromLatin1(c.stop)});
        ASSERT_TRUE(program.wait_for_line("starting"));
        program.send(c.signal.number);
        program.go();
        ASSERT_TRUE(program.wait_until_ended());
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process().exitCode(), 0);
        EXPECT_NE(read_file(dir.file("Setting.json")).find("edited="), std::string::npos);
        // The CSV log was opened and closed whole: its header line, no rows.
        const std::string csv = read_file(dir.file("scope.csv"));
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1) << csv;
        EXPECT_TRUE(csv.ends_with('\n')) << csv;
    }
}

TEST(ProgramSignal, AHangUpIgnoredFromTheStartStaysIgnored)
{
    TempDir dir;
    FakeBoard board;
    Signalled program({QStringLiteral("board"), QString::fromStdString(board.path().string()),
                       QString::fromStdString(dir.path().string())},
                      {SIGHUP});
    ASSERT_TRUE(program.wait_for_line("ready"));
    program.send(SIGHUP);
    // Still running: it samples what the board sends afterwards.
    ASSERT_TRUE(board.send_plain("v=7\r\n"));
    ASSERT_TRUE(program.wait_for_line("shown 1"));

    program.send(SIGTERM);
    ASSERT_TRUE(program.wait_until_ended());
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(csv_values(read_file(dir.file("scope.csv"))), std::vector<std::string>{"7"});
}

} // namespace
} // namespace kelvo
