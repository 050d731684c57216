// The scope page alone, headless: what it shows of AppState and what its controls raise.
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "app/scope/scope_plot.hpp"
#include "app/scope/scope_series_model.hpp"
#include "app/state/app_state.hpp"
#include "tests/ui/support/qml_window.hpp"


namespace kelvo {
namespace {

// Tests ScopePage on its own in a bare window against a fixture-owned AppState. The constructor
// registers that state as the QML instance before the window is built, so ScopePage binds to this
// object. It then shows the window and waits until it is exposed. Each test installs handlers on
// the state and looks items up by objectName. It then clicks their centres or types into them, and
// checks both the counted callbacks and that texts and switches follow later AppState changes.
class ScopePageTest : public ::testing::Test {
protected:
    ScopePageTest()
    {
        AppState::set_qml_instance(&state);
        window = create_window(engine,
                               "import QtQuick\nimport QtQuick.Window\nimport Kelvo.Ui\n"
                               "Window { width: 1000; height: 600; ScopePage { anchors.fill: parent } }",
                               QUrl(QStringLiteral("qrc:/scope_page_test.qml")));
        // An empty window means create_window already reported the engine's errors as a failure,
        // which is why every test first asserts on it.
        if (window) {
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
    }

    // Returns only the first match, or nullptr when no item has that name.
    QQuickItem* item(const char* name) { return find_item(window->contentItem(), name); }
    // Walks the visual tree: rows made by a repeater are not QObject children of the window.
    QList<QQuickItem*> items(const char* name)
    {
        QList<QQuickItem*> found;
        // Breadth first from the content item, collecting every match rather than the first, so
        // each series row built by a repeater is found.
        QList<QQuickItem*> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* at = pending.takeFirst();
            if (at->objectName() == QLatin1String(name))
                found << at;
            pending << at->childItems();
        }
        return found;
    }
    QString text_of(QQuickItem* target) { return target->property("text").toString(); }

    void click(QQuickItem* target) { click_centre(window.get(), target); }

    // Declared first so it is destroyed last, after the window and engine that bind to it.
    AppState state;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(ScopePageTest, RunRaisesStartThenStopWhileTheScopeRuns)
{
    ASSERT_TRUE(window);
    int starts = 0, stops = 0;
    state.handlers().start_scope = [&] {
        ++starts;
        state.set_scope_running(true);
    };
    // This handler leaves scope_running true, so the second click raising stop shows the choice
    // follows the running state at click time.
    state.handlers().stop_scope = [&] { ++stops; };
    QQuickItem* run = item("scopeRunButton");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(text_of(run), "RUN");
    click(run);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(text_of(run), "STOP");
    click(run);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(ScopePageTest, ResetAndLoggingButtonsRaiseTheirCallbacks)
{
    ASSERT_TRUE(window);
    int resets = 0, toggles = 0;
    state.handlers().reset_scope_average = [&] { ++resets; };
    state.handlers().toggle_scope_csv = [&] { ++toggles; };
    QQuickItem* logging = item("scopeLoggingButton");
    EXPECT_EQ(text_of(logging), "START LOGGING");
    click(item("scopeResetButton"));
    click(logging);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(toggles, 1);
    // The toggle handler never sets the logging flag, so the label changes only when AppState
    // does.
    state.set_scope_csv_logging(true);
    EXPECT_EQ(text_of(logging), "STOP LOGGING");
}

TEST_F(ScopePageTest, PatternRowsAndFieldsFollowAndWriteAppState)
{
    ASSERT_TRUE(window);
    state.set_scope_y2_pattern("saw=");
    EXPECT_EQ(text_of(item("scopeY2Pattern")), "saw=");
    EXPECT_TRUE(item("scopeY1Switch")->property("checked").toBool());
    EXPECT_FALSE(item("scopeY5Switch")->property("checked").toBool());

    QQuickItem* field = item("scopeY1Pattern");
    field->forceActiveFocus();
    // The field starts empty, so the two keys give "v=".
    for (char c : {'v', '='})
        QTest::keyClick(window.get(), c);
    EXPECT_EQ(state.scope_y1_pattern(), "v=");

    click(item("scopeY5Switch"));
    EXPECT_TRUE(state.scope_y5_enabled());
    // The switch keeps following AppState after the user moved it.
    state.set_scope_y5_enabled(false);
    EXPECT_FALSE(item("scopeY5Switch")->property("checked").toBool());

    item("scopeWindowField")->forceActiveFocus();
    // The window field already holds "100" with the cursor at its end, so one '5' yields "1005".
    QTest::keyClick(window.get(), '5');
    EXPECT_EQ(state.scope_window_text(), "1005");
    state.set_scope_x_text("t=");
    EXPECT_EQ(text_of(item("scopeXField")), "t=");
}

TEST_F(ScopePageTest, OnePlotPerSeriesWithItsStatistics)
{
    ASSERT_TRUE(window);
    ScopeSeriesModel series;
    // The axis labels must later appear in exactly this order.
    QStringListModel labels({"09:00:00", "09:00:25", "09:00:50", "09:01:15", "09:01:40"});
    ScopeSeriesView a;
    a.pattern = "<b>sine=</b>";
    a.min_text = "-12";
    a.max_text = "40";
    a.avg_text = "3";
    a.sample_count = 7;
    // Point coordinates are fractions of the plot, between 0 and 1.
    a.points = {{0.0F, 0.96F}, {0.5F, 0.04F}, {1.0F, 0.5F}};
    ScopeSeriesView b = a;
    b.pattern = "saw=";
    series.set_series({a, b});
    state.set_scope_series(&series);
    state.set_scope_time_labels(&labels);

    const QList<QQuickItem*> plots = items("scopePlot");
    ASSERT_EQ(plots.size(), 2);
    auto* plotted = qobject_cast<ScopePlot*>(plots[0]);
    ASSERT_NE(plotted, nullptr);
    ASSERT_NE(plotted->points(), nullptr);
    EXPECT_EQ(plotted->points()->rowCount(), 3);

    const QList<QQuickItem*> patterns = items("scopeSeriesPattern");
    ASSERT_EQ(patterns.size(), 2);
    QStringList shown;
    for (QQuickItem* p : patterns)
        shown << text_of(p);
    // Sorted because the traversal order of rows is not tied to the order of the series.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"<b>sine=</b>", "saw="}));
    // Plain text, so "<b>sine=</b>" is shown literally rather than as bold markup.
    EXPECT_EQ(patterns[0]->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(text_of(items("scopeSeriesMin")[0]), "MIN -12");
    EXPECT_EQ(text_of(items("scopeSeriesMax")[0]), "MAX 40");
    EXPECT_EQ(text_of(items("scopeSeriesAvg")[0]), "AVG 3");
    EXPECT_EQ(text_of(items("scopeSeriesCount")[0]), "N 7");

    // A refresh in place hands each plot its new points.
    a.points.resize(1);
    // Still two series, so the rows stay in place and only their points change, from 3 to 1.
    series.set_series({a, a});
    EXPECT_EQ(qobject_cast<ScopePlot*>(items("scopePlot")[0])->points()->rowCount(), 1);
    // Painting runs on the software renderer without trouble.
    EXPECT_FALSE(window->grabWindow().isNull());
    QStringList axis;
    for (QQuickItem* label : items("scopeTimeLabel"))
        axis << text_of(label);
    EXPECT_EQ(axis, labels.stringList());
    // The local models are detached before they are destroyed at the end of the test, while the
    // fixture's state lives on.
    state.set_scope_series(nullptr);
    state.set_scope_time_labels(nullptr);
}

} // namespace
} // namespace kelvo
