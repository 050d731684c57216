// The scope as the window drives it: RUN and its checks, sampling on the poll ticks, the
// plotted series, RESET AVG, STOP, the CSV log and the abort of a close request. First with
// the time-stamped channel fed by hand (exact times), then end to end through the board
// stand-in and the real controller.
#include "app/scope/scope_feature.hpp"

#include "app/controller/controller.hpp"
#include "app/scope/scope_point_model.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/app/support/controller_harness.hpp"
#include "tests/app/support/fake_desktop.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/time_zone_override.hpp"

namespace kelvo {
namespace {

using namespace std::chrono_literals;

// 2026-03-03 09:15:02.007 UTC.
constexpr double morning_ms = 1772529302007.0;

// A desktop whose save dialog answers only when the test says so.
class HeldDesktop : public FakeDesktop {
public:
    // Empty until the feature asks for a save dialog; the test calls it later with the path it
    // chooses, standing in for a user who answers late.
    PathDone held;
    void save_file(const QStringList& filters, const QString& proposed_name, const QString& folder,
                   PathDone done) override
    {
        // The base class sees the dialog as in the other tests, but its answer goes to a callback
        // that does nothing, so only `held` can answer the feature.
        FakeDesktop::save_file(filters, proposed_name, folder, [](std::optional<QString>) {});
        held = std::move(done);
    }
};

// Drives one ScopeFeature with no worker: the context records every command in `sent` and counts
// settings saves in `saves`, and lines reach the feature only through the sink that the last RUN
// sent.
class ScopeFeatureTest : public ::testing::Test {
protected:
    ScopeFeatureTest()
    {
        // Only the rows the test fills take part.
        state.set_scope_y1_enabled(false);
        state.set_scope_y2_enabled(false);
        state.set_scope_y3_enabled(false);
        state.set_scope_y4_enabled(false);
        // Hooks the feature to the state's actions, so that start_scope, stop_scope,
        // toggle_scope_csv and the others reach it.
        monitor.install_handlers();
    }
    // Fills rows from Y1 on, one per pattern, and enables each; {"sine=", "saw="} sets Y1 and Y2.
    // Rows past the list keep their earlier pattern and enabled flag, so a test that reuses rows
    // clears them itself.
    void use_rows(const std::vector<const char*>& patterns)
    {
        // Member pointers, so that the loop index picks the row's setter.
        const std::array<void (AppState::*)(const QString&), 6> set_pattern{
            &AppState::set_scope_y1_pattern, &AppState::set_scope_y2_pattern, &AppState::set_scope_y3_pattern,
            &AppState::set_scope_y4_pattern, &AppState::set_scope_y5_pattern, &AppState::set_scope_y6_pattern};
        const std::array<void (AppState::*)(const bool&), 6> set_enabled{
            &AppState::set_scope_y1_enabled, &AppState::set_scope_y2_enabled, &AppState::set_scope_y3_enabled,
            &AppState::set_scope_y4_enabled, &AppState::set_scope_y5_enabled, &AppState::set_scope_y6_enabled};
        std::size_t i = 0;
        for (const char* p : patterns) {
            (state.*set_pattern[i])(QString::fromUtf8(p));
            (state.*set_enabled[i])(true);
            ++i;
        }
    }

    // The sending end the last RUN handed to the worker.
    Sender<SharedLines> sink() const
    {
        // Searches newest first, so after several RUNs the latest sink wins; before any RUN it
        // returns an empty Sender.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (auto* timed = std::get_if<command::SetTimedSink>(&*it))
                return timed->sink;
        return {};
    }

    // Sends on channel 0 with an exact time; the assertion fails if there is no run yet or STOP
    // closed its channel.
    void feed(double time_ms, const std::string& text) { ASSERT_TRUE(sink().send(single_line(0, text, time_ms))); }

    // One poll tick as the controller runs it; the series are rebuilt on every tenth.
    void tick()
    {
        monitor.before_view(0);
        // The count starts at 1 and carries on across RUNs, so a refresh falls on ticks 10, 20, 30
        // and so on.
        monitor.after_tick(++ticks);
    }
    // Ticks at least once and stops on the next multiple of ten: from 0 that is ten ticks, from 3
    // it is seven.
    void ticks_until_refresh()
    {
        do
            tick();
        while (ticks % 10 != 0);
    }

    // Unchecked; callers assert the model's size first.
    const ScopeSeries& row(int i) const { return series_model()->at(i); }
    ScopeSeriesModel* series_model() const { return static_cast<ScopeSeriesModel*>(state.scope_series()); }
    // The time-axis labels in row order.
    QStringList labels() const
    {
        QStringList out;
        for (int i = 0; i < state.scope_time_labels()->rowCount(); ++i)
            out << state.scope_time_labels()->index(i, 0).data().toString();
        return out;
    }

    // Declared first, so UTC is in force before the state and feature are built and until after
    // they are destroyed; morning_ms then formats as "09:15:02".
    TimeZoneOverride utc;
    TempDir dir;
    AppState state;
    FakeDesktop desktop;
    ControllerEnvironment env;
    std::vector<SerialCommand> sent;
    int saves = 0;
    // Built after the members it refers to; the send and save callbacks feed `sent` and `saves`,
    // and the other callbacks return fixed values.
    ControllerContext context{state,
                              desktop,
                              env,
                              [this](SerialCommand c) { sent.push_back(std::move(c)); },
                              [] { return true; },
                              [] { return ChipId{0}; },
                              [] { return std::uint64_t{0}; },
                              [] { return QString(); },
                              [this] { ++saves; }};
    // Declared after `context`, which it keeps using.
    ScopeFeature monitor{context};
    std::uint32_t ticks = 0;
};

TEST_F(ScopeFeatureTest, StartChecksRefuseWithTheirTextsAndStayIdle)
{
    struct Case {
        std::vector<const char*> rows;
        const char* x;
        const char* status;
    };
    const std::vector<Case> cases = {
        {{}, "", "Scope: enable at least one Y row with a pattern"},
        {{"  "}, "", "Scope: enable at least one Y row with a pattern"},
        {{"tri=", "saw=", "tri="}, "", "Scope: Y pattern \"tri=\" is used twice"},
        {{"saw=", "t="}, " t=", "Scope: \"t=\" is used for both X and Y"},
    };
    // Rows 1-3 are cleared each time because the earlier case may have filled them; a row left
    // enabled with an empty pattern counts as unused, as the first case shows.
    for (const Case& c : cases) {
        for (auto set :
             {&AppState::set_scope_y1_pattern, &AppState::set_scope_y2_pattern, &AppState::set_scope_y3_pattern})
            (state.*set)({});
        // The cases cover: no pattern; a blank pattern, which is trimmed to nothing; a pattern
        // repeated; and an X that, once trimmed, equals a Y pattern.
        use_rows(c.rows);
        state.set_scope_x_text(c.x);
        state.start_scope();
        EXPECT_EQ(state.status_text(), c.status);
        EXPECT_FALSE(state.scope_running());
    }
    // A disabled row with a pattern takes no part either.
    state.set_scope_y1_pattern("sine=");
    state.set_scope_y1_enabled(false);
    state.set_scope_y2_enabled(false);
    state.set_scope_y3_enabled(false);
    state.start_scope();
    EXPECT_EQ(state.status_text(), "Scope: enable at least one Y row with a pattern");
    // No refusal sent a command or saved the settings.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(saves, 0);
}

TEST_F(ScopeFeatureTest, StartOpensAFreshChannelSavesAndNamesTheWindow)
{
    use_rows({"sine=", "saw="});
    struct Case {
        const char* window;
        const char* x;
        const char* status;
    };
    // The window text: 0 becomes 1 s; "+30" is read as 30; text that is not a positive number
    // falls back to 100 s; with an X pattern the unit is X-unit.
    const Case cases[] = {
        {"0", "", "Scope monitoring 2 series (1s window)"},
        {"+30", "", "Scope monitoring 2 series (30s window)"},
        {"abc", "", "Scope monitoring 2 series (100s window)"},
        {"-5", "", "Scope monitoring 2 series (100s window)"},
        {"", "", "Scope monitoring 2 series (100s window)"},
        {"50", " t= ", "Scope monitoring 2 series (50X-unit window)"},
    };
    int runs = 0;
    for (const Case& c : cases) {
        state.set_scope_window_text(c.window);
        state.set_scope_x_text(c.x);
        // Taken before the RUN, so it holds the previous run's channel, or nothing on the first
        // pass.
        const Sender<SharedLines> old = sink();
        state.start_scope();
        ++runs;
        EXPECT_EQ(state.status_text(), c.status);
        EXPECT_TRUE(state.scope_running());
        // Each accepted RUN saves once and sends exactly one command.
        EXPECT_EQ(saves, runs);
        EXPECT_EQ(sent.size(), static_cast<std::size_t>(runs));
        // The earlier run's channel is closed: the worker drops it at its next send.
        if (old) {
            EXPECT_FALSE(old.send(single_line(0, "sine=1", 0)));
        }
    }
}

TEST_F(ScopeFeatureTest, WindowZeroBecomesOneSecond)
{
    use_rows({"v="});
    state.set_scope_window_text("0");
    state.start_scope();
    feed(morning_ms, "v=1");
    feed(morning_ms + 1000, "v=2");
    // With a 1000 ms window ending at +1500, only samples from +500 on stay plotted: the one at
    // +1000 and this one. The sample count still includes all three.
    feed(morning_ms + 1500, "v=3"); // 1 s after the second sample: the first one is out
    ticks_until_refresh();
    ASSERT_EQ(series_model()->size(), 1);
    EXPECT_EQ(row(0).start_time_text, "09:15:02");
    EXPECT_EQ(row(0).end_time_text, "09:15:03");
    EXPECT_EQ(row(0).points->rowCount(), 2);
    EXPECT_EQ(row(0).sample_count, 3);
    EXPECT_EQ(labels(), (QStringList{"09:15:02", "09:15:02", "09:15:03", "09:15:03", "09:15:03"}));
}

// "sine=-12 saw=5" matches both patterns but feeds only sine=; saw= is shown with no samples and
// dash texts.
TEST_F(ScopeFeatureTest, FirstMatchingSeriesTakesTheLineAndSeriesAreRebuiltEveryTenthTick)
{
    use_rows({"sine=", "saw="});
    state.start_scope();
    EXPECT_EQ(series_model()->size(), 0);
    feed(morning_ms, "[Core0] sine=-12 saw=5");
    // Nine ticks sample the line; the tenth is the first rebuild that shows it.
    for (int i = 0; i < 9; ++i)
        tick();
    EXPECT_EQ(series_model()->size(), 0); // sampled, not yet shown
    tick();
    ASSERT_EQ(series_model()->size(), 2);
    EXPECT_EQ(row(0).pattern, "sine=");
    EXPECT_EQ(row(0).sample_count, 1);
    EXPECT_EQ(row(0).avg_text, "-12");
    EXPECT_EQ(row(0).path_commands(), "M 0.0 500.0 ");
    EXPECT_EQ(row(1).pattern, "saw=");
    EXPECT_EQ(row(1).sample_count, 0);
    EXPECT_EQ(row(1).min_text, "-");
    EXPECT_EQ(row(1).avg_text, "-");
    EXPECT_EQ(row(1).window_min_text, "");
}

TEST_F(ScopeFeatureTest, SixHundredPointsAreThinnedToTwoHundred)
{
    use_rows({"v="});
    state.start_scope();
    for (int i = 0; i < 600; ++i)
        feed(morning_ms + i * 10, "v=" + std::to_string(i));
    ticks_until_refresh();
    ASSERT_EQ(series_model()->size(), 1);
    EXPECT_EQ(row(0).sample_count, 600);
    ASSERT_EQ(row(0).points->rowCount(), 200);
    // Every third point, from the first.
    const auto& points = row(0).points->points();
    // The second kept point is the fourth sample, at 30 ms; x is a fraction of the 100 000 ms
    // window, so 30 / 100000.
    EXPECT_FLOAT_EQ(points[1].x, 3 * 10 / 100000.0F);
    EXPECT_EQ(row(0).window_min_text, "0");
    EXPECT_EQ(row(0).window_max_text, "599");
}

// 50 001 lines wait in the channel; after_tick is called directly with 10 and 20 so that each call
// also rebuilds the series.
TEST_F(ScopeFeatureTest, AtMost50000LinesAreSampledPerTick)
{
    use_rows({"v="});
    state.start_scope();
    const Sender<SharedLines> s = sink();
    for (int i = 0; i < 50001; ++i)
        s.send(single_line(0, "v=1", morning_ms));
    monitor.before_view(0);
    monitor.after_tick(10);
    EXPECT_EQ(row(0).sample_count, 50000);
    monitor.before_view(0); // the rest waited in the channel
    monitor.after_tick(20);
    EXPECT_EQ(row(0).sample_count, 50001);
}

TEST_F(ScopeFeatureTest, ResetAverageAndStopKeepExtremesAndPlots)
{
    use_rows({"v="});
    state.start_scope();
    feed(morning_ms, "v=10");
    feed(morning_ms + 1, "v=20");
    ticks_until_refresh();
    EXPECT_EQ(row(0).avg_text, "15");
    // RESET AVG clears the count and average but keeps min, max and the plotted points, as the
    // checks below show.
    state.reset_scope_average();
    ticks_until_refresh();
    EXPECT_EQ(row(0).avg_text, "-");
    EXPECT_EQ(row(0).sample_count, 0);
    EXPECT_EQ(row(0).min_text, "10");
    EXPECT_EQ(row(0).max_text, "20");
    EXPECT_EQ(row(0).points->rowCount(), 2);

    const Sender<SharedLines> s = sink();
    state.stop_scope();
    EXPECT_EQ(state.status_text(), "Scope stopped");
    EXPECT_FALSE(state.scope_running());
    // STOP closed the run's channel, so the worker side's send fails.
    EXPECT_FALSE(s.send(single_line(0, "v=1", morning_ms)));
    ticks_until_refresh();
    EXPECT_EQ(series_model()->size(), 1); // the last plots stay until the next RUN
    state.reset_scope_average();          // idle: nothing happens
    state.start_scope();
    EXPECT_EQ(series_model()->size(), 0);
}

TEST_F(ScopeFeatureTest, CsvTimeRowsFromStartToStopLogging)
{
    use_rows({"a=", "b=", "c="});
    // Without a running scope the log is refused before any dialog opens.
    state.toggle_scope_csv();
    EXPECT_EQ(state.status_text(), "Start the scope before logging");
    EXPECT_EQ(desktop.dialogs, 0);

    state.start_scope();
    const auto path = dir.path() / "scope.csv";
    desktop.next_path = QString::fromStdString(path.string());
    state.toggle_scope_csv();
    EXPECT_EQ(desktop.filters_seen, QStringList{"csv (*.csv)"});
    EXPECT_TRUE(desktop.proposed_name_seen.startsWith("data_"));
    EXPECT_TRUE(desktop.proposed_name_seen.endsWith(".csv"));
    // The clock is real here, so only the shape is checked: the length of a
    // data_YYYY_MM_DD_HHMMSS.csv name.
    EXPECT_EQ(desktop.proposed_name_seen.size(), QStringLiteral("data_2026_03_03_091502.csv").size());
    EXPECT_EQ(state.status_text(), QStringLiteral("Scope logging to %1").arg(*desktop.next_path));
    EXPECT_TRUE(state.scope_csv_logging());

    feed(morning_ms, "c=5");
    feed(morning_ms + 1, "x=1 a=-2");
    // A line that matches no pattern writes no row; in time mode each matching line writes its own
    // row, stamped to the millisecond.
    feed(morning_ms + 2, "nothing");
    tick();
    state.toggle_scope_csv();
    EXPECT_EQ(state.status_text(), "Scope logging stopped");
    EXPECT_FALSE(state.scope_csv_logging());
    EXPECT_EQ(read_file(path), "Time,a=,b=,c=,\r\n09:15:02:007,,,5,\r\n09:15:02:008,-2,,,\r\n");

    // START LOGGING again in the same run: a new file with a new header.
    const auto second = dir.path() / "second.csv";
    desktop.next_path = QString::fromStdString(second.string());
    state.toggle_scope_csv();
    feed(morning_ms + 3, "b=7");
    tick();
    state.stop_scope();
    EXPECT_FALSE(state.scope_csv_logging());
    EXPECT_EQ(read_file(second), "Time,a=,b=,c=,\r\n09:15:02:010,,7,,\r\n");
}

// With an X pattern a row collects Y values until X changes, and a later value replaces an earlier
// one in the same row; the last row is written only at STOP.
TEST_F(ScopeFeatureTest, CsvXRowsAreWrittenWhenTheXValueChangesAndOnStop)
{
    use_rows({"a=", "b="});
    state.set_scope_x_text(" t= ");
    state.start_scope();
    const auto path = dir.path() / "x.csv";
    desktop.next_path = QString::fromStdString(path.string());
    state.toggle_scope_csv();
    feed(morning_ms, "a=9"); // before any X value: skipped
    feed(morning_ms, "t=1 a=1");
    feed(morning_ms, "b=2");
    feed(morning_ms, "a=3"); // replaces 1 in the row of t=1
    feed(morning_ms, "t=2");
    feed(morning_ms, "b=4");
    tick();
    EXPECT_EQ(read_file(path), "t=,a=,b=,\r\n"); // the rows wait in the buffer
    state.stop_scope();
    EXPECT_EQ(read_file(path), "t=,a=,b=,\r\n1,3,2,\r\n2,,4,\r\n");
}

TEST_F(ScopeFeatureTest, CsvHeaderQuotesPatternsThatWouldShiftColumns)
{
    // Follows CSV quoting: a field with a comma or quote is quoted and its quotes are doubled.
    use_rows({"a,b=", "say \"v\"="});
    state.start_scope();
    const auto path = dir.path() / "q.csv";
    desktop.next_path = QString::fromStdString(path.string());
    state.toggle_scope_csv();
    feed(morning_ms, "say \"v\"=3");
    tick();
    state.toggle_scope_csv();
    EXPECT_EQ(read_file(path), "Time,\"a,b=\",\"say \"\"v\"\"=\",\r\n09:15:02:007,,3,\r\n");
}

// A disk that fills while the CSV log runs stops the log with its error text, whether the
// rows were being written during sampling or were the last ones at STOP LOGGING or STOP; no
// row is lost in silence, and the file ends after its last whole row.
TEST_F(ScopeFeatureTest, AFullDiskStopsTheCsvLogAtItsLastWholeRow)
{
    use_rows({"a="});
    struct Case {
        const char* when;
        int rows;                     // fed in one tick
        std::function<void()> finish; // after the tick, with the disk still full
        const char* status;
    };
    // The log is also ended for 150 rows, which suggests they are still buffered after the tick
    // and fail only when finish flushes them; 1000 rows fail during sampling.
    const Case cases[] = {
        {"while sampling", 1000, [] {}, "Scope log error: File too large"},
        {"at STOP LOGGING", 150, [&] { state.toggle_scope_csv(); }, "Scope log error: File too large"},
        {"at STOP", 150, [&] { state.stop_scope(); }, "Scope log error: File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        state.start_scope();
        const auto path = dir.path() / "full.csv";
        desktop.next_path = QString::fromStdString(path.string());
        state.toggle_scope_csv();
        ASSERT_TRUE(state.scope_csv_logging());
        {
            // The header "Time,a=,\r\n" is 10 bytes and each row "09:15:02:007,100000,\r\n" is 22:
            // 10 + 45 × 22 = 1000, so the 46th row is cut off at 1010.
            const FileSizeLimit full(1010); // the header, 45 rows and a torn one
            ASSERT_TRUE(full.ok());
            for (int i = 0; i < c.rows; ++i)
                feed(morning_ms + i, "a=" + std::to_string(100000 + i));
            tick();
            c.finish();
        }
        EXPECT_EQ(state.status_text(), c.status);
        EXPECT_FALSE(state.scope_csv_logging());
        const std::string written = read_file(path);
        EXPECT_TRUE(written.ends_with(",\r\n")) << written.substr(written.size() - 20);
        // The torn 46th row has been cut off, leaving the header and 45 whole rows.
        EXPECT_EQ(written.size(),
                  std::string("Time,a=,\r\n").size() + 45 * std::string("09:15:02:007,100000,\r\n").size());
        // Ends the run so the next case starts with a fresh RUN and a new log.
        state.stop_scope();
    }
}

TEST_F(ScopeFeatureTest, CsvDialogCancelAndOpenFailure)
{
    use_rows({"a="});
    state.start_scope();
    // With no path set the dialog answers as cancelled; nothing changes, not even the status.
    desktop.next_path.reset();
    state.set_status_text("before");
    state.toggle_scope_csv(); // cancelled
    EXPECT_EQ(state.status_text(), "before");
    EXPECT_FALSE(state.scope_csv_logging());

    desktop.next_path = QString::fromStdString((dir.path() / "missing" / "x.csv").string());
    state.toggle_scope_csv();
    EXPECT_EQ(state.status_text(), "Scope log error: No such file or directory");
    EXPECT_FALSE(state.scope_csv_logging());

    // A disk too full for the header: no log that would never write a row.
    desktop.next_path = QString::fromStdString((dir.path() / "full.csv").string());
    {
        // Four bytes cannot hold the header, so the log never starts.
        const FileSizeLimit full(4);
        ASSERT_TRUE(full.ok());
        state.toggle_scope_csv();
    }
    EXPECT_EQ(state.status_text().toStdString(), "Scope log error: File too large");
    EXPECT_FALSE(state.scope_csv_logging());
}

TEST_F(ScopeFeatureTest, AbortStopsTheScopeWritesTheCsvAndHidesTheWindow)
{
    int hidden = 0;
    // Replaces the context's hide callback so the test can count calls.
    context.hide_window = [&] { ++hidden; };
    use_rows({"a="});
    state.set_scope_x_text("t=");
    state.start_scope();
    const auto path = dir.path() / "abort.csv";
    desktop.next_path = QString::fromStdString(path.string());
    state.toggle_scope_csv();
    feed(morning_ms, "t=4 a=8");
    tick();
    state.set_status_text("kept");
    // Aborting keeps the status text, hides the window once, and writes the pending X row before
    // the file closes.
    state.abort_monitor();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(state.scope_running());
    EXPECT_FALSE(state.scope_csv_logging());
    EXPECT_EQ(state.status_text(), "kept");
    EXPECT_EQ(read_file(path), "t=,a=,\r\n4,8,\r\n");
}

// A close granted without its question (the program was told to end) finds the scope running.
TEST_F(ScopeFeatureTest, GrantedCloseStopsARunAndWritesItsPendingRow)
{
    use_rows({"a="});
    state.set_scope_x_text("t=");
    state.start_scope();
    const auto path = dir.path() / "closing.csv";
    desktop.next_path = QString::fromStdString(path.string());
    state.toggle_scope_csv();
    feed(morning_ms, "t=4 a=8");
    tick();
    // Called directly, with no abort first, as when a close is granted at once.
    monitor.on_window_closing();
    EXPECT_FALSE(state.scope_running());
    EXPECT_FALSE(state.scope_csv_logging());
    EXPECT_EQ(read_file(path), "t=,a=,\r\n4,8,\r\n");
}

// A dialog answer that comes after STOP must not open a log for the run that has ended.
TEST(ScopeFeatureDialog, AnswerAfterTheRunEndedOpensNothing)
{
    AppState state;
    HeldDesktop desktop;
    ControllerEnvironment env;
    TempDir dir;
    ControllerContext context{state,
                              desktop,
                              env,
                              [](SerialCommand) {},
                              [] { return true; },
                              [] { return ChipId{0}; },
                              [] { return std::uint64_t{0}; },
                              [] { return QString(); },
                              [] {}};
    ScopeFeature monitor(context);
    monitor.install_handlers();
    state.set_scope_y1_pattern("a=");
    state.start_scope();
    state.toggle_scope_csv();
    // The dialog was asked for and its answer is still held.
    ASSERT_TRUE(desktop.held);
    state.stop_scope();
    const auto path = dir.path() / "late.csv";
    desktop.held(QString::fromStdString(path.string()));
    EXPECT_FALSE(state.scope_csv_logging());
    EXPECT_EQ(state.status_text(), "Scope stopped");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// End to end: the real controller and worker against the board stand-in.
class ScopeBoardTest : public ControllerHarness {
protected:
    void SetUp() override
    {
        tick_pause = 2ms;
        // Stops SetUp if start failed, before open_board runs against a harness that has not
        // started.
        ASSERT_NO_FATAL_FAILURE(start());
        open_board();
    }

    // Lets the worker take the new time-stamped sink before the board talks.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            controller->poll_worker();
            std::this_thread::sleep_for(5ms);
        }
    }

    ScopeSeriesModel* series() const { return static_cast<ScopeSeriesModel*>(state.scope_series()); }

    TimeZoneOverride utc;
};

TEST_F(ScopeBoardTest, OneLineWithTwoPatternsFeedsOnlyTheFirstSeries)
{
    state.set_scope_y1_pattern("sine=");
    state.set_scope_y2_pattern("saw=");
    state.set_scope_y3_enabled(false);
    state.set_scope_y4_enabled(false);
    state.start_scope();
    EXPECT_EQ(state.status_text(), "Scope monitoring 2 series (100s window)");
    // Settings go to the harness's directory, so the save can be seen on disk.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Setting.json")); // RUN saves the settings
    settle();
    ASSERT_TRUE(board.send_text_line(1, "sine=-12 saw=5"));
    ASSERT_TRUE(tick_until([&] { return series()->size() == 2 && series()->at(0).sample_count == 1; }));
    EXPECT_EQ(series()->at(0).avg_text, "-12");
    EXPECT_EQ(series()->at(1).sample_count, 0);
    // The log shows the line as usual.
    EXPECT_TRUE(tick_until([&] { return state.line_count() == 1; }));
}

TEST_F(ScopeBoardTest, XModeCsvRowsFromBoardLines)
{
    state.set_scope_y1_pattern("a=");
    state.set_scope_y2_pattern("b=");
    state.set_scope_y3_enabled(false);
    state.set_scope_y4_enabled(false);
    state.set_scope_x_text("t=");
    state.start_scope();
    const auto path = dir.path() / "board.csv";
    desktop.next_path = QString::fromStdString(path.string());
    state.toggle_scope_csv();
    ASSERT_TRUE(state.scope_csv_logging());
    settle();
    ASSERT_TRUE(board.send_text_line(0, "t=10 a=1"));
    ASSERT_TRUE(board.send_text_line(0, "b=-2"));
    ASSERT_TRUE(board.send_text_line(0, "t=11 a=3"));
    ASSERT_TRUE(tick_until([&] { return state.line_count() == 3; }));
    ASSERT_TRUE(tick_until([&] { return series()->size() == 2 && series()->at(0).sample_count == 2; }));
    // In X mode the time axis shows X values, so the first label is the first t= value.
    EXPECT_EQ(state.scope_time_labels()->index(0, 0).data().toString(), "10");
    state.stop_scope();
    EXPECT_EQ(read_file(path), "t=,a=,b=,\r\n10,1,-2,\r\n11,3,,\r\n");
}

} // namespace
} // namespace kelvo
