// The window's elements that exist only under a condition, in the real window: which lamps,
// screws and false-alarm pieces are there in every state and which never are, how the four
// state-driven elements (the EFUSE tab, the scope's empty-state hint, the DBG button's lamp
// and the window outline) come and go, and that an element that comes back is a new instance.
#include <QGuiApplication>
#include <QPointer>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/scope/scope_series_model.hpp"
#include "app/state/window_page.hpp"
#include "tests/ui/support/main_window_fixture.hpp"

namespace kelvo {
namespace {

using Names = std::set<std::string>;

class ConditionalElementsTest : public MainWindowFixture {
protected:
    void open_page(WindowPage::Value page)
    {
        if (window->property("active_page").toInt() != page)
            QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, page));
        settle();
    }

    // The named buttons (outside the auto-script page, whose lamps are its own) that carry a
    // lamp now: a lamp slot whose lamp is built.
    Names buttons_with_lamps() const
    {
        Names found;
        const QQuickItem* auto_page = item("autoPage");
        for (QQuickItem* slot : visual_descendants(window->contentItem())) {
            if (slot->objectName() != QLatin1String("lamp") || loaded(slot) == nullptr)
                continue;
            QQuickItem* owner = slot->parentItem();
            while (owner != nullptr && owner->metaObject()->indexOfProperty("lamp_lit") < 0)
                owner = owner->parentItem();
            if (owner == nullptr || auto_page->isAncestorOf(owner))
                continue;
            found.insert(owner->objectName().toStdString());
        }
        return found;
    }

    // Every corner screw built anywhere in the window, by name.
    Names screws() const
    {
        Names found;
        for (QQuickItem* at : visual_descendants(window->contentItem()))
            if (QByteArray(at->metaObject()->className()).startsWith("ScrewHead"))
                found.insert(at->objectName().toStdString());
        return found;
    }

    static QQuickItem* loaded(const QQuickItem* slot) { return slot->property("item").value<QQuickItem*>(); }

    ScopeSeriesModel series;
};

// The lamps of the window's own buttons, the lower panel's four screws and the false-alarm
// row are what the window shows, whichever page is open; no other button gets a lamp, no other
// panel a screw.
TEST_F(ConditionalElementsTest, LampsScrewsAndFalseAlarmPiecesAreExactlyTheListedOnes)
{
    state.set_efuse_enabled(false); // as start-up leaves it
    ASSERT_NO_FATAL_FAILURE(show_window());
    const Names always = {"autoTab", "debugTab", "scopeTab", "readButton", "loggingButton", "openButton"};
    const Names scope_lamps = {"scopeRunButton", "scopeLoggingButton"};
    const Names lower_screws = {"screwTopLeft", "screwTopRight", "screwBottomLeft", "screwBottomRight"};

    struct Case {
        WindowPage::Value page;
        bool monitoring;
    };
    for (const Case c :
         {Case{WindowPage::NoPage, false}, Case{WindowPage::Debug, false}, Case{WindowPage::Debug, true},
          Case{WindowPage::Scope, false}, Case{WindowPage::Scope, true}, Case{WindowPage::AutoScript, false}}) {
        open_page(c.page);
        state.set_dbg_running(c.monitoring);
        settle();
        // The scope page is only hidden while another page shows: its lamps stay built.
        Names expected = always;
        expected.insert(scope_lamps.begin(), scope_lamps.end());
        if (c.monitoring)
            expected.insert("dbgButton");
        const std::string where = "page " + std::to_string(c.page) + (c.monitoring ? ", monitoring" : "");
        EXPECT_EQ(buttons_with_lamps(), expected) << where;
        EXPECT_EQ(screws(), lower_screws) << where;
        for (const char* screw : {"screwTopLeft", "screwBottomRight"})
            EXPECT_TRUE(item("lowerPanel")->isAncestorOf(item(screw))) << screw;
    }

    // The false-alarm row: the margin field, the DBG button, the spacer, "every", the
    // interval field and "s", nothing between; the summary under it. No CCK or OFDM counter
    // panel stands in the row.
    open_page(WindowPage::Debug);
    const QList<QQuickItem*> row = item("dbgRow")->childItems();
    ASSERT_EQ(row.size(), 6);
    const std::vector<QString> names = {"dbgMarginField", "dbgButton", "dbgSpacer", "faEveryText", "faIntervalField"};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(row[static_cast<int>(i)]->objectName(), names[i]) << i;
    EXPECT_EQ(row[5]->property("text").toString(), "s");
    EXPECT_EQ(row[3]->property("text").toString(), "every");
    QQuickItem* summary = item("faSummaryPanel");
    EXPECT_EQ(summary->parentItem(), item("dbgRow")->parentItem());
    EXPECT_GT(summary->y(), item("dbgRow")->y());
    EXPECT_LT(summary->y(), item("powerSaveRow")->y());
}

// A state-driven element: where it is shown and how its condition is switched.
struct StateDrivenElement {
    std::string name;
    WindowPage::Value page; // the page that shows it
    std::function<QQuickItem*()> slot;
    std::function<void(bool)> want; // make its condition true or false
};

// Each state-driven element exists exactly while its condition holds; the condition turning
// true and back with nothing drawn between builds nothing lasting; an element that comes back
// is built anew, carrying nothing of the instance before.
TEST_F(ConditionalElementsTest, StateDrivenElementsFollowTheirConditionAndComeBackNew)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    const std::vector<StateDrivenElement> elements = {
        {"EFUSE tab", WindowPage::NoPage, [this] { return item("efuseTabLoader"); },
         [this](bool on) { state.set_efuse_enabled(on); }},
        // The same model throughout: only its row count changes.
        {"scope empty-state hint", WindowPage::Scope, [this] { return item("scopeEmptyHint"); },
         [this](bool on) {
             state.set_scope_series(&series);
             if (on) {
                 series.clear();
             } else {
                 ScopeSeriesView one;
                 one.pattern = "rssi=";
                 series.set_series({one});
             }
         }},
        {"DBG button lamp", WindowPage::Debug, [this] { return item_in(item("dbgButton"), "lamp"); },
         [this](bool on) { state.set_dbg_running(on); }},
        {"window outline", WindowPage::NoPage, [this] { return item("windowOutlineSlot"); },
         [this](bool on) { state.set_window_cover_off(!on); }},
    };
    for (const StateDrivenElement& element : elements) {
        SCOPED_TRACE(element.name);
        open_page(element.page);
        QQuickItem* slot = element.slot();
        ASSERT_NE(slot, nullptr);

        element.want(false);
        settle();
        EXPECT_EQ(loaded(slot), nullptr);

        element.want(true);
        settle();
        QPointer<QQuickItem> first = loaded(slot);
        ASSERT_FALSE(first.isNull());
        EXPECT_TRUE(first->isVisible());
        first->setProperty("mark", true);

        element.want(false);
        settle();
        EXPECT_EQ(loaded(slot), nullptr);
        EXPECT_TRUE(first.isNull()) << "a dropped element is destroyed";

        // On and off again before anything is drawn: nothing stays.
        element.want(true);
        element.want(false);
        settle();
        EXPECT_EQ(loaded(slot), nullptr);

        element.want(true);
        settle();
        QQuickItem* again = loaded(slot);
        ASSERT_NE(again, nullptr);
        EXPECT_FALSE(again->property("mark").isValid()) << "an element that comes back starts from its defaults";
    }
}

// Without any series model the hint shows; a change of its text (the scope started) keeps
// the same instance.
TEST_F(ConditionalElementsTest, EmptyHintShowsWithoutAModelAndKeepsItsInstanceAcrossTexts)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    open_page(WindowPage::Scope);
    state.set_scope_series(nullptr);
    settle();
    QPointer<QQuickItem> hint = loaded(item("scopeEmptyHint"));
    ASSERT_FALSE(hint.isNull());
    EXPECT_EQ(hint->property("text").toString(), "PRESS RUN TO BEGIN MONITORING");
    state.set_scope_running(true);
    settle();
    ASSERT_FALSE(hint.isNull());
    EXPECT_EQ(loaded(item("scopeEmptyHint")), hint.data());
    EXPECT_EQ(hint->property("text").toString(), QString::fromUtf8("WAITING FOR MATCHING DATA\u2026"));
}

// The lamps that follow a flag: lit or dark, green or red, as the table of the window says.
TEST_F(ConditionalElementsTest, LampsShowTheirFlags)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    set_day(true);
    open_page(WindowPage::Debug);
    const QColor green("#14C45A");
    const QColor red("#E5322D");
    struct Case {
        const char* button;
        std::function<void(AppState&, bool)> set;
        bool lit_off, lit_on;
        QColor colour_off, colour_on;
    };
    const std::vector<Case> cases = {
        {"readButton", [](AppState& s, bool v) { s.set_reg_reading(v); }, true, false, green, green},
        {"loggingButton", [](AppState& s, bool v) { s.set_logging(v); }, true, true, green, red},
        {"openButton", [](AppState& s, bool v) { s.set_connected(v); }, true, true, green, red},
    };
    for (const Case& c : cases) {
        for (const bool on : {true, false}) {
            c.set(state, on);
            settle();
            QQuickItem* lamp = loaded(item_in(item(c.button), "lamp"));
            ASSERT_NE(lamp, nullptr) << c.button;
            EXPECT_EQ(lamp->property("lit").toBool(), on ? c.lit_on : c.lit_off) << c.button << " " << on;
            EXPECT_EQ(lamp->property("colour").value<QColor>(), on ? c.colour_on : c.colour_off)
                << c.button << " " << on;
        }
    }
    // The monitor's lamp is lit green whenever it exists.
    state.set_dbg_running(true);
    settle();
    QQuickItem* lamp = loaded(item_in(item("dbgButton"), "lamp"));
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->property("lit").toBool());
    EXPECT_EQ(lamp->property("colour").value<QColor>(), green);
}

// Every element, row and popup of the window is drawn in the one window; a menu or a drop-down
// list that opens is no window of its own. Screen readers find the window at the root.
TEST_F(ConditionalElementsTest, EveryElementReachesTheOneWindow)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    QStringListModel history{{"AT", "ATI"}};
    state.set_history_rows(&history);
    open_page(WindowPage::Debug);
    state.set_dbg_running(true);
    settle();
    click(item("editMenuButton"));
    settle();
    QQuickItem* menu = maybe_item("menuPanel");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());

    const std::vector<std::pair<const char*, QQuickItem*>> elements = {
        {"outline", loaded(item("windowOutlineSlot"))},
        {"tab lamp", loaded(item_in(item("autoTab"), "lamp"))},
        {"monitor lamp", loaded(item_in(item("dbgButton"), "lamp"))},
        {"screw", item("screwTopLeft")},
        {"history row", find_item(item("historyList"), "historyText")},
        {"menu", menu},
    };
    for (const auto& [name, element] : elements) {
        ASSERT_NE(element, nullptr) << name;
        EXPECT_EQ(element->window(), window) << name;
    }
    int shown = 0;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        shown += w->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Window);
    // A caption deep in the window answers to the window at the top of its chain.
    QAccessibleInterface* at = QAccessible::queryAccessibleInterface(item_in(item("readButton"), "caption"));
    ASSERT_NE(at, nullptr);
    while (at->parent() != nullptr && at->role() != QAccessible::Window)
        at = at->parent();
    EXPECT_EQ(at->object(), window);
}

} // namespace
} // namespace kelvo
