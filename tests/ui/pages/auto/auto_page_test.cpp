// The auto-script page alone in a window, headless: what it shows of AppState and which
// callbacks its buttons raise.
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/state/app_state.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {
namespace {

class AutoPageTest : public ::testing::Test {
protected:
    AutoPageTest()
    {
        // The page's log list reads this model. rows is declared before state and engine, so it is
        // destroyed after both and the list never outlives it.
        state.set_auto_log(&rows);
        // The path carries <i> tags on purpose: ShowsThePathAndTheLogAsPlainText checks that they
        // are shown as text, not as italics.
        state.set_script_path(QStringLiteral("/tmp/<i>scripts</i>/example_script.txt"));
        // Registered before the QML loads, so the page that load_window_data creates binds to this
        // state.
        AppState::set_qml_instance(&state);
        // The 334-wide window and the 155-px buttons give the geometry that
        // LaysOutThePanelsTheLogAndTheButtons expects.
        window = load_window_data(engine, R"(
            import QtQuick
            import QtQuick.Window
            import Kelvo.Ui
            Window {
                width: 334; height: 520
                AutoPage { objectName: "page"; anchors.fill: parent; button_width: 155 }
            })");
    }

    void SetUp() override
    {
        // Checked here rather than in the constructor: a failed ASSERT in SetUp skips the test
        // body, so no test dereferences a null window.
        ASSERT_NE(window, nullptr);
        window->show();
        // Waiting for exposure makes the clicks below land on laid-out items.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QQuickItem* item(const char* name) { return child_in(window, name); }

    void click(const char* name) { click_centre(window, item(name)); }

    QStringListModel rows;
    AppState state;
    // Declared after state and rows, so the engine goes first at destruction, while the state its
    // objects bind to still exists.
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(AutoPageTest, RunButtonAndGatesFollowTheRunningFlag)
{
    QQuickItem* run = item("runButton");
    EXPECT_EQ(run->property("text").toString(), "Execute");
    EXPECT_TRUE(run->property("accent").toBool());
    QQuickItem* lamp = child_in(run, "lamp");
    EXPECT_TRUE(lamp->property("active").toBool());
    EXPECT_TRUE(item("browseButton")->isEnabled());
    EXPECT_TRUE(item("intervalField")->isEnabled());

    // One flag drives the caption, accent, lamp and both enables at once. The checks follow the
    // setter with no wait because the bindings update at once.
    state.set_auto_running(true);
    EXPECT_EQ(run->property("text").toString(), "Stop");
    EXPECT_FALSE(run->property("accent").toBool());
    EXPECT_FALSE(lamp->property("active").toBool());
    EXPECT_FALSE(item("browseButton")->isEnabled());
    EXPECT_FALSE(item("intervalField")->isEnabled());

    // Clearing the flag restores the idle caption.
    state.set_auto_running(false);
    EXPECT_EQ(run->property("text").toString(), "Execute");
}

TEST_F(AutoPageTest, LaysOutThePanelsTheLogAndTheButtons)
{
    auto scene_rect = [&](const char* name) {
        QQuickItem* it = item(name);
        return QRectF(it->mapToScene(QPointF(0, 0)), QSizeF(it->width(), it->height()));
    };
    // The path text's height depends on the font, so every y below it is written in terms of t
    // rather than as a fixed number.
    const qreal t = item("scriptPathText")->height();
    ASSERT_GT(t, 0);
    // Panels stack 6 px apart: setting from 0 to 60, then script from 66, whose content starts 28
    // down at 94. Button rows are 24 high and 30 apart, and the script panel ends 8 below the last
    // row, at 162 + t.
    EXPECT_EQ(scene_rect("settingPanel"), QRectF(0, 0, 334, 60));
    EXPECT_EQ(scene_rect("intervalField"), QRectF(104, 28, 80, 24));
    EXPECT_EQ(scene_rect("scriptPanel"), QRectF(0, 66, 334, 96 + t));
    EXPECT_EQ(scene_rect("scriptPathText"), QRectF(8, 94, 318, t));
    // Two 155-px buttons per row, 9 px in from each edge with 6 px between: 9 + 155 + 6 = 170, and
    // 170 + 155 = 325 leaves 9 px to 334.
    EXPECT_EQ(scene_rect("templateButton"), QRectF(9, 100 + t, 155, 24));
    EXPECT_EQ(scene_rect("browseButton"), QRectF(170, 100 + t, 155, 24));
    EXPECT_EQ(scene_rect("runButton"), QRectF(9, 130 + t, 155, 24));
    EXPECT_EQ(scene_rect("editButton"), QRectF(170, 130 + t, 155, 24));
    // The log starts 6 px below the script panel at 168 + t and ends at 490. The clear button's
    // top sits 6 px lower at 496, flush with the right edge.
    EXPECT_EQ(scene_rect("autoLogList"), QRectF(0, 168 + t, 334, 322 - t));
    const QRectF clear = scene_rect("clearAutoLogButton");
    EXPECT_EQ(clear.right(), 334);
    EXPECT_EQ(clear.top(), 496);
}

TEST_F(AutoPageTest, ButtonsRaiseTheirCallbacks)
{
    int templates = 0, browses = 0, runs = 0, edits = 0, clears = 0;
    state.handlers().script_template = [&] { ++templates; };
    state.handlers().browse_script = [&] { ++browses; };
    state.handlers().execute_script = [&] { ++runs; };
    state.handlers().edit_script = [&] { ++edits; };
    state.handlers().clear_auto_log = [&] { ++clears; };
    // Each button is clicked once while idle, so each counter must read exactly 1.
    for (const char* name : {"templateButton", "browseButton", "runButton", "editButton", "clearAutoLogButton"})
        click(name);
    EXPECT_EQ(templates, 1);
    EXPECT_EQ(browses, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(clears, 1);

    // While a script runs, Browse is inert; the run button stops the script.
    state.set_auto_running(true);
    click("browseButton");
    // Stopping goes through the same execute_script callback, so runs reaches 2 while browses
    // stays at 1.
    click("runButton");
    EXPECT_EQ(browses, 1);
    EXPECT_EQ(runs, 2);
}

TEST_F(AutoPageTest, IntervalFieldIsLinkedBothWays)
{
    QQuickItem* field = item("intervalField");
    // The field starts from the state's interval text, 1000.
    EXPECT_EQ(field->property("text").toString(), "1000");
    field->forceActiveFocus();
    // End puts the caret after the last digit, so 5 appends. The state receives 10005 straight
    // from the keystroke, with no Return.
    QTest::keyClick(window, Qt::Key_End);
    QTest::keyClick(window, '5');
    EXPECT_EQ(state.auto_interval_text(), "10005");
    // The reverse direction: a state change replaces the field's text.
    state.set_auto_interval_text("42");
    EXPECT_EQ(field->property("text").toString(), "42");
}

TEST_F(AutoPageTest, ShowsThePathAndTheLogAsPlainText)
{
    QQuickItem* path = item("scriptPathText");
    EXPECT_EQ(path->property("text").toString(), state.script_path());
    // Plain-text format keeps the <i> tags in the path literal.
    EXPECT_EQ(path->property("textFormat").toInt(), Qt::PlainText);

    QQuickItem* list = item("autoLogList");
    // The rows the list shows, once it has built them, each as plain text.
    const auto shown = [&] {
        QStringList texts;
        // Only visible children that have a textFormat count, since the content item can also hold
        // hidden or non-text items.
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (row->property("textFormat").isValid() && row->isVisible()) {
                EXPECT_EQ(row->property("textFormat").toInt(), Qt::PlainText);
                texts << row->property("text").toString();
            }
        }
        // The children come in no set order, so the texts are sorted before comparing; lines is
        // already in sorted order.
        texts.sort();
        return texts;
    };
    const QStringList lines{"12:00:00.000  run <b>x</b>.txt", "12:00:00.001  done"};
    rows.setStringList(lines);
    // The list builds its rows on a later pass, so the check polls until both the count and the
    // shown texts match. The <b> tags must come through literally.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 2 && shown() == lines; }));
    EXPECT_EQ(shown(), lines);

    rows.setStringList({});
    // An empty model must leave the list with no rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 0; }));
}

TEST_F(AutoPageTest, LogScrollsOnlyWhenItMustAndClearingReturnsToTheTop)
{
    QQuickItem* list = item("autoLogList");
    QQuickItem* down = item_in(list, "autoLogVerticalBar");
    QQuickItem* across = item_in(list, "autoLogHorizontalBar");
    // An empty log fits, so neither bar shows.
    EXPECT_FALSE(down->isVisible());
    EXPECT_FALSE(across->isVisible());

    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("12:00:00.000  line %1").arg(i);
    rows.setStringList(lines);
    ASSERT_TRUE(eventually([&] { return list->property("count").toInt() == 40; }))
        << "still " << testing::PrintToString(list->property("count").toInt());
    // Rows are 17 px high: 40 × 17 = 680 is taller than the list, so only the vertical bar shows
    // while no line is wider than the view.
    EXPECT_EQ(list->property("contentHeight").toReal(), 40 * 17);
    EXPECT_TRUE(down->isVisible());
    EXPECT_FALSE(across->isVisible());
    EXPECT_EQ(list->property("contentWidth").toReal(), list->width());

    // A new line, however long, leaves the view where it is; the long one can be scrolled to.
    rows.insertRows(40, 1);
    // 300 characters make a line wider than the 334-px list.
    rows.setData(rows.index(40), QString(300, QLatin1Char('x')));
    ASSERT_TRUE(eventually([&] { return list->property("count").toInt() == 41; }))
        << "still " << testing::PrintToString(list->property("count").toInt());
    // The append does not scroll to the new row: contentY stays at 0.
    EXPECT_EQ(list->property("contentY").toReal(), 0);
    // 41 × 17 = 697, minus the view height, is the end of the content, which brings the long last
    // row into view. The horizontal bar is expected only after that.
    list->setProperty("contentY", 41 * 17 - list->height());
    ASSERT_TRUE(eventually([&] { return across->isVisible(); }));
    EXPECT_GT(list->property("contentWidth").toReal(), list->width());

    rows.setStringList({});
    ASSERT_TRUE(eventually([&] { return list->property("count").toInt() == 0; }))
        << "still " << testing::PrintToString(list->property("count").toInt());
    // Clearing puts both scroll positions back at the origin and hides the vertical bar again.
    EXPECT_EQ(list->property("contentY").toReal(), 0);
    EXPECT_EQ(list->property("contentX").toReal(), 0);
    EXPECT_FALSE(down->isVisible());
}

} // namespace
} // namespace kelvo
