// The HISTORY panel alone, headless: what a press, a double click and DELETE raise, and the
// highlight taken from the selection flags.
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/state/app_state.hpp"
#include "app/state/bool_list_model.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {
namespace {

// Loads a HistoryPanel alone into a 240 by 140 QML window built against an AppState whose history
// rows are a string list and whose selection is a BoolListModel, then drives it with simulated
// mouse input. The fixture's handlers record each select as a Select of row and modifiers, each
// resend as its row and each delete as a count, and every test compares those records with what it
// expects. Delegates are looked up again on each call, so a lookup after a model change finds the
// delegates shown then.
struct Select {
    int row;
    bool control, shift;
    friend bool operator==(const Select&, const Select&) = default;
};

class HistoryPanelTest : public ::testing::Test {
protected:
    HistoryPanelTest()
    {
        // Row 1 holds markup so the last test can see it shown as plain text.
        rows.setStringList({"AT+VER", "<b>reset</b>", "status"});
        // One flag per row, all unselected at the start.
        flags.set_values({false, false, false});
        state.set_history_rows(&rows);
        state.set_history_selection(&flags);
        state.handlers().history_select = [this](int row, bool control, bool shift) {
            selects.push_back({row, control, shift});
        };
        state.handlers().history_resend = [this](int row) { resends.push_back(row); };
        state.handlers().history_delete_clicked = [this] { ++deletes; };

        // Set before the window is loaded, as the panel is created inside load_window_data.
        AppState::set_qml_instance(&state);
        window = load_window_data(engine, R"(
            import QtQuick
            import Kelvo.Ui
            Window {
                width: 240; height: 140; visible: true
                HistoryPanel { anchors.fill: parent }
            })");
    }

    // The delegate of `row` (rows are the history list's content children with a "display");
    // the test fails, naming the row, when the list has none.
    QQuickItem* row_item(int row)
    {
        QQuickItem* list = child_in(window, "historyList");
        const QList<QQuickItem*> delegates = list->property("contentItem").value<QQuickItem*>()->childItems();
        const auto at = std::find_if(delegates.begin(), delegates.end(), [row](const QQuickItem* child) {
            // Both the index and a valid "display" must match, so content children that are not
            // row delegates are skipped.
            return child->property("index").toInt() == row && child->property("display").isValid();
        });
        // A missing row yields null, which required turns into a failure naming the row and the
        // list's place.
        return required(at == delegates.end() ? nullptr : *at, "row " + std::to_string(row), place_of(list));
    }

    AppState state;
    QStringListModel rows;
    BoolListModel flags;
    std::vector<Select> selects;
    std::vector<int> resends;
    int deletes = 0;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(HistoryPanelTest, PressesRaiseSelectWithTheModifiers)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* second = row_item(1);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, scene_centre(second));
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, scene_centre(row_item(2)));
    QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, scene_centre(row_item(0)));
    // A right press is expected to raise no select, so the list below holds only the three left
    // clicks.
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, scene_centre(row_item(0)));
    EXPECT_EQ(selects, (std::vector<Select>{{1, false, false}, {2, true, false}, {0, false, true}}));
    EXPECT_TRUE(resends.empty());
}

TEST_F(HistoryPanelTest, DoubleClickResendsAndDeleteRaisesItsCallback)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, scene_centre(row_item(2)));
    EXPECT_EQ(resends, std::vector<int>{2});
    QQuickItem* del = child_in(window, "historyDeleteButton");
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, scene_centre(del));
    EXPECT_EQ(deletes, 1);
}

TEST_F(HistoryPanelTest, HighlightFollowsTheFlagsAndTextsArePlain)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(row_item(1)->property("selected").toBool());
    flags.set_value(1, true);
    EXPECT_TRUE(row_item(1)->property("selected").toBool());
    EXPECT_FALSE(row_item(0)->property("selected").toBool());
    // The flags shrink to two with the rows; row 0 is now the selected one.
    flags.set_values({true, false});
    rows.setStringList({"AT+VER", "<b>reset</b>"});
    EXPECT_TRUE(row_item(0)->property("selected").toBool());
    EXPECT_FALSE(row_item(1)->property("selected").toBool());

    // The row's first child is its text item.
    QQuickItem* text = row_item(1)->childItems().value(0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), "<b>reset</b>");
    // The markup stays literal text because the format is plain.
    EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);
}

} // namespace
} // namespace kelvo
