// The scope end to end: the real window and controller against the board stand-in, driven by
// clicks and typing as a user drives them, judged by what the page shows and the CSV file it
// writes.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/controller/controller.hpp"
#include "app/scope/scope_feature.hpp"
#include "tests/app/support/controller_harness.hpp"
#include "tests/app/support/fake_desktop.hpp"
#include "tests/support/fake_board.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/ui/support/main_window_fixture.hpp"
#include "tests/ui/support/board_controller.hpp"

namespace kelvo {
namespace {

class ScopeBoardTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(show_window());
        // The controller's dialogs are answered by the fake; the window's own desktop stays idle.
        ASSERT_NO_FATAL_FAILURE(start_on_board(state, dialogs, dir.path(), board.path(), *window, controller));
        settle();
        click(item("openButton"));
        ASSERT_TRUE(wait_for([&] { return state.connected(); }));
        click(item("scopeTab"));
        settle();
    }
    void TearDown() override
    {
        if (!controller)
            return;
        controller->shut_down();
        // The window lets go of the controller's models before they go.
        state.set_scope_series(nullptr);
        state.set_scope_time_labels(nullptr);
        settle();
    }

    // Lets the event loop (and with it the controller's poll timer) run until `done` holds.
    static bool wait_for(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

    QString text_of(const char* name) const { return item(name)->property("text").toString(); }
    QString hint() const
    {
        auto* shown = item("scopeEmptyHint")->property("item").value<QQuickItem*>();
        return shown == nullptr ? QString() : shown->property("text").toString();
    }
    QList<QQuickItem*> cards() const
    {
        QList<QQuickItem*> found;
        for (QQuickItem* at : visual_descendants(window->contentItem()))
            if (at->objectName() == QLatin1String("scopeSeriesCard"))
                found << at;
        return found;
    }
    // A statistics text of card `i`, "" while that card does not exist.
    QString stat(int i, const char* name) const
    {
        const QList<QQuickItem*> all = cards();
        return i < all.size() ? item_in(all[i], name)->property("text").toString() : QString();
    }
    // Replaces the text of `field` with `text`, typed.
    void type_into(QQuickItem* field, const QString& text)
    {
        click(field);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    TempDir dir;
    FakeBoard board;
    FakeDesktop dialogs;
    std::unique_ptr<Controller> controller;
};

TEST_F(ScopeBoardTest, RunPlotsTheBoardsValuesLogsThemAndStops)
{
    // Y1 watches the values; Y2 a marker that tells when the worker feeds the scope. The
    // program starts with four patterns of its own.
    type_into(item_in(item("scopeY1"), "patternField"), "sine=");
    type_into(item_in(item("scopeY2"), "patternField"), "sync=");
    EXPECT_EQ(state.scope_y1_pattern(), "sine=");
    EXPECT_EQ(state.scope_y2_pattern(), "sync=");
    // The rows the program starts with ticked but this test does not use.
    click(item_in(item("scopeY3"), "tickArea"));
    click(item_in(item("scopeY4"), "tickArea"));
    EXPECT_FALSE(state.scope_y3_enabled());
    EXPECT_FALSE(state.scope_y4_enabled());
    EXPECT_EQ(hint(), "PRESS RUN TO BEGIN MONITORING");

    // The scope's periodic refresh replaces the hint with a card per series, so the test runs
    // the ticks itself until it has seen the hint that RUN shows before any refresh.
    controller->set_polling(false);
    click(item("scopeRunButton"));
    EXPECT_EQ(state.status_text(), "Scope monitoring 2 series (100s window)");
    EXPECT_EQ(text_of("scopeRunButton"), "STOP");
    EXPECT_EQ(hint(), "WAITING FOR MATCHING DATA…");
    EXPECT_FALSE(item("scopeXField")->isEnabled());
    EXPECT_FALSE(item("scopeWindowField")->isEnabled());
    // The first refresh shows both series, still empty, in place of the hint.
    for (std::uint32_t i = 0; i < ScopeFeature::refresh_every_ticks && cards().size() < 2; ++i) {
        controller->poll_worker();
        settle();
    }
    ASSERT_TRUE(wait_for([&] { return cards().size() == 2; }));
    EXPECT_EQ(hint(), "");
    EXPECT_EQ(stat(0, "seriesCount"), "N 0");
    EXPECT_EQ(stat(1, "seriesCount"), "N 0");
    controller->set_polling(true);

    // Until a marker is counted the worker may not have the scope's channel yet: send one
    // again until one is.
    const auto marker_counted = [&] { return !stat(1, "seriesCount").isEmpty() && stat(1, "seriesCount") != "N 0"; };
    for (int tries = 0; tries < 100 && !marker_counted(); ++tries) {
        ASSERT_TRUE(board.send_text_line(0, "sync=1"));
        for (int i = 0; i < 20 && !marker_counted(); ++i)
            QTest::qWait(5);
    }
    ASSERT_TRUE(marker_counted());
    EXPECT_EQ(hint(), "");
    for (const char* line : {"[Core0] dsp: sine=10 gain=3", "noise", "sine=-4", "sine=30"})
        ASSERT_TRUE(board.send_text_line(0, line));
    ASSERT_TRUE(wait_for([&] { return stat(0, "seriesCount") == "N 3"; }));
    EXPECT_EQ(stat(0, "seriesName"), "sine=");
    EXPECT_EQ(stat(0, "seriesMin"), "MIN -4");
    EXPECT_EQ(stat(0, "seriesMax"), "MAX 30");
    EXPECT_EQ(stat(0, "seriesAvg"), "AVG 12");
    EXPECT_EQ(stat(0, "windowMaxLabel"), "30");
    EXPECT_EQ(stat(0, "windowMinLabel"), "-4");

    // A CSV log of what comes while it is on.
    const auto path = dir.path() / "scope.csv";
    dialogs.next_path = QString::fromStdString(path.string());
    click(item("scopeLoggingButton"));
    EXPECT_TRUE(state.scope_csv_logging());
    EXPECT_TRUE(QRegularExpression(R"(^data_\d{4}_\d\d_\d\d_\d{6}\.csv$)").match(dialogs.proposed_name_seen).hasMatch())
        << dialogs.proposed_name_seen.toStdString();
    EXPECT_EQ(text_of("scopeLoggingButton"), "STOP LOGGING");
    ASSERT_TRUE(board.send_text_line(0, "sine=7"));
    ASSERT_TRUE(wait_for([&] { return stat(0, "seriesCount") == "N 4"; }));
    click(item("scopeLoggingButton"));
    EXPECT_FALSE(state.scope_csv_logging());
    EXPECT_EQ(state.status_text(), "Scope logging stopped");
    const QString written = QString::fromStdString(read_file(path));
    EXPECT_TRUE(QRegularExpression(R"(^Time,sine=,sync=,\r\n\d\d:\d\d:\d\d:\d{3},7,,\r\n$)").match(written).hasMatch())
        << written.toStdString();

    // STOP: the fields open again and the last plots stay.
    click(item("scopeRunButton"));
    EXPECT_FALSE(state.scope_running());
    EXPECT_EQ(state.status_text(), "Scope stopped");
    EXPECT_EQ(text_of("scopeRunButton"), "RUN");
    EXPECT_TRUE(item("scopeXField")->isEnabled());
    EXPECT_EQ(stat(0, "seriesCount"), "N 4");

    // START LOGGING while stopped changes nothing.
    const int asked = dialogs.dialogs;
    click(item("scopeLoggingButton"));
    settle();
    EXPECT_EQ(dialogs.dialogs, asked);
    EXPECT_FALSE(state.scope_csv_logging());
    EXPECT_EQ(state.status_text(), "Scope stopped");
    EXPECT_EQ(text_of("scopeLoggingButton"), "START LOGGING");
}

} // namespace
} // namespace kelvo
