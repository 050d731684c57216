// The keyboard focus moved by Tab and Shift+Tab, as a user without a mouse moves it: which
// element each key lands on, in every view of the window, what a character typed there
// changes, what the field shows and what a screen reader is told. The stops are the fields the
// user can type into and the log; what is disabled, read-only or not shown is passed over, and
// a popup keeps the keys inside it.
#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QColor>
#include <QQmlProperty>
#include <QQuickItem>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "app/state/window_page.hpp"
#include "tests/ui/support/main_window_fixture.hpp"
#include "tests/ui/support/qml_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

class KeyboardFocusTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        show_window();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The element a stop names: object names from the outside in, "scopeY2/patternField"
    // being the pattern field of the second Y row. The test fails, naming the part that is
    // not there, when there is no such element.
    QQuickItem* element(const std::string& path) const
    {
        const QQuickItem* root = window->contentItem();
        QQuickItem* found = nullptr;
        for (const QString& name : QString::fromStdString(path).split('/'))
            root = found = item_in(root, name);
        return found;
    }

    // The element of `stops` that holds the keyboard focus, or "" when none does.
    std::string focused_stop(const std::vector<std::string>& stops) const
    {
        const QQuickItem* focus = window->activeFocusItem();
        for (const std::string& stop : stops) {
            const QQuickItem* e = element(stop);
            if (e == focus || e->isAncestorOf(focus))
                return stop;
        }
        return focus == nullptr ? "" : "(outside the stops: " + focus->objectName().toStdString() + ")";
    }

    // The text input inside a stop; nullptr for the log, which takes no text.
    static QQuickItem* text_input(QQuickItem* stop)
    {
        if (stop == nullptr)
            return nullptr;
        for (QQuickItem* e : visual_descendants(stop))
            if (e->inherits("QQuickTextInput"))
                return e;
        return nullptr;
    }
    // The text input of a field: the test fails, naming the field, when it has none.
    static QQuickItem* field_input(QQuickItem* field)
    {
        return required(text_input(field), "text input", place_of(field));
    }

    // Presses Tab until `stop` holds the keys.
    void tab_to(const std::string& stop)
    {
        for (int i = 0; i < 20 && focused_stop({stop}) != stop; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        ASSERT_EQ(focused_stop({stop}), stop);
    }

    // Closes the open page, if any, by its tab.
    void close_page()
    {
        const char* tabs[] = {nullptr, "autoTab", "debugTab", "scopeTab"};
        const int open = state.layout_mode_b();
        if (open > 0 && open < 4)
            click(item(tabs[open]));
        ASSERT_EQ(state.layout_mode_b(), WindowPage::NoPage);
    }

    // The texts of every stop, the log's as empty.
    std::vector<QString> texts(const std::vector<std::string>& stops) const
    {
        std::vector<QString> all;
        for (const std::string& stop : stops) {
            QQuickItem* input = text_input(element(stop));
            all.push_back(input == nullptr ? QString() : input->property("text").toString());
        }
        return all;
    }

    // What a screen reader is told of the element that stands for a stop: the text input of a
    // field, the list of the log's rows.
    QAccessible::State published_state(const std::string& stop) const
    {
        QQuickItem* e = element(stop);
        QQuickItem* shown = text_input(e);
        if (shown == nullptr)
            shown = item_in(e, "logCanvas");
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(shown);
        return a == nullptr ? QAccessible::State() : a->state();
    }

    // Whether the whole of `e` is in view: inside every clipping element above it (a page
    // scrolled in its view, say), so the user sees the field that takes the keys.
    static bool in_view(const QQuickItem* e)
    {
        const QRectF shown = window_rect(e);
        for (const QQuickItem* above = e->parentItem(); above != nullptr; above = above->parentItem())
            if (above->clip() && !window_rect(above).contains(shown))
                return false;
        return true;
    }

    // The offsets of every scrolling view of the window.
    std::map<QQuickItem*, QPointF> view_offsets() const
    {
        std::map<QQuickItem*, QPointF> offsets;
        for (QQuickItem* e : visual_descendants(window->contentItem()))
            if (e->inherits("QQuickFlickable"))
                offsets[e] = {e->property("contentX").toReal(), e->property("contentY").toReal()};
        return offsets;
    }

    // After the keys went to `e`, a view that scrolled to show it moved as little as need be:
    // along each axis it moved, an edge of `e` lies on the view's edge.
    void expect_scrolled_as_little_as_need_be(const QQuickItem* e, const std::map<QQuickItem*, QPointF>& before,
                                              const std::string& where) const
    {
        const QRectF shown = window_rect(e);
        for (const auto& [view, offset] : view_offsets()) {
            const QPointF was = before.count(view) != 0 ? before.at(view) : offset;
            const QRectF port = window_rect(view);
            if (offset.y() != was.y()) {
                EXPECT_TRUE(std::abs(shown.top() - port.top()) < 0.5 || std::abs(shown.bottom() - port.bottom()) < 0.5)
                    << where << ": scrolled from " << was.y() << " to " << offset.y() << ", the field spans "
                    << shown.top() << " to " << shown.bottom() << " in a view from " << port.top() << " to "
                    << port.bottom();
            }
            if (offset.x() != was.x()) {
                EXPECT_TRUE(std::abs(shown.left() - port.left()) < 0.5 || std::abs(shown.right() - port.right()) < 0.5)
                    << where << ": scrolled from x " << was.x() << " to " << offset.x();
            }
        }
    }

    // The border of a field's face, around the text input of a text field or of the editable
    // drop-down: green while the field shows that it takes the keys.
    static QColor border_of(QQuickItem* input)
    {
        QQuickItem* frame = input;
        while (frame != nullptr && !frame->property("highlighted").isValid())
            frame = frame->parentItem();
        if (frame == nullptr || frame->childItems().isEmpty())
            return {};
        QQuickItem* face = frame->childItems().constFirst();
        return QQmlProperty::read(face, QStringLiteral("border.color")).value<QColor>();
    }

    // The face's border while the field shows that it takes the keys, and while it does not.
    QColor editing_border() const { return state.day_theme() ? QColor("#008000") : QColor("#3FBF78"); }
    QColor resting_border() const { return state.day_theme() ? QColor("#8FA596") : QColor("#050806"); }

    // Goes round `stops` once by `key` from the first stop, and checks at each step where the
    // focus went, what the field shows and publishes, and that a character typed there lands
    // in that stop and nowhere else (then takes it out again with Backspace).
    void go_round(const std::string& view, const std::vector<std::string>& stops, Qt::Key key)
    {
        const int n = static_cast<int>(stops.size());
        const int step = key == Qt::Key_Tab ? 1 : n - 1;
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Tab ? Qt::NoModifier : Qt::ShiftModifier;
        const QColor editing = editing_border();
        for (int i = 0, at = 0; i < n; ++i) {
            const int next = (at + step) % n;
            const std::string where = view + ", " + (key == Qt::Key_Tab ? "Tab" : "Shift+Tab") + " from " +
                                      stops[static_cast<std::size_t>(at)];
            const std::string& expected = stops[static_cast<std::size_t>(next)];
            const std::map<QQuickItem*, QPointF> offsets = view_offsets();
            QTest::keyClick(window, key, modifiers);
            ASSERT_EQ(focused_stop(stops), expected) << where;
            EXPECT_TRUE(in_view(element(expected))) << where << ": out of view";
            expect_scrolled_as_little_as_need_be(element(expected), offsets, where);
            EXPECT_TRUE(published_state(expected).focused) << where;
            if (n > 1) {
                EXPECT_FALSE(published_state(stops[static_cast<std::size_t>(at)]).focused) << where;
            }

            const std::vector<QString> before = texts(stops);
            QTest::keyClick(window, Qt::Key_7);
            std::vector<QString> after = texts(stops);
            QQuickItem* input = text_input(element(expected));
            if (input != nullptr) {
                QString typed = after[static_cast<std::size_t>(next)];
                EXPECT_EQ(typed.size(), before[static_cast<std::size_t>(next)].size() + 1) << where;
                EXPECT_EQ(typed.remove(input->property("cursorPosition").toInt() - 1, 1),
                          before[static_cast<std::size_t>(next)])
                    << where;
                after[static_cast<std::size_t>(next)] = before[static_cast<std::size_t>(next)];
                if (expected.ends_with("Field")) {
                    EXPECT_EQ(border_of(input), editing) << where;
                }
            }
            EXPECT_EQ(after, before) << where << ": the 7 went elsewhere";
            if (input != nullptr)
                QTest::keyClick(window, Qt::Key_Backspace);
            EXPECT_EQ(texts(stops), before) << where;
            at = next;
        }
    }
};

// A view of the window: the page open (its tab, or none), what runs, the stops that Tab goes
// through from the command field on, in order, and the window's size.
struct View {
    const char* name;
    const char* tab;
    std::function<void(AppState&)> set_up;
    std::vector<std::string> stops;
    QSize size = {1200, 760};
};

const std::vector<std::string> scope_stops = {"cmdField",
                                              "baudField",
                                              "scopeY1/patternField",
                                              "scopeY2/patternField",
                                              "scopeY3/patternField",
                                              "scopeY4/patternField",
                                              "scopeY5/patternField",
                                              "scopeY6/patternField",
                                              "scopeXField",
                                              "scopeWindowField"};

const View views[] = {
    {"NoPage", nullptr, {}, {"cmdField", "baudField", "logView"}},
    // BAUD takes no typing while the port is open.
    {"NoPagePortOpen", nullptr, [](AppState& s) { s.set_connected(true); }, {"cmdField", "logView"}},
    {"Auto", "autoTab", {}, {"cmdField", "baudField", "logView", "intervalField"}},
    {"AutoScriptRunning",
     "autoTab",
     [](AppState& s) { s.set_auto_running(true); },
     {"cmdField", "baudField", "logView"}},
    // RF Path is disabled, the false-alarm counts read-only.
    {"Debug",
     "debugTab",
     {},
     {"cmdField", "baudField", "logView", "regAddressField", "regValueField", "digMarginField", "dbgMarginField",
      "faIntervalField"}},
    // The page's lower fields lie below the view, which scrolls to each in turn.
    {"DebugInTheSmallestWindow",
     "debugTab",
     {},
     {"cmdField", "baudField", "logView", "regAddressField", "regValueField", "digMarginField", "dbgMarginField",
      "faIntervalField"},
     {1172, 614}},
    // The margin and the interval are read-only while DBG runs.
    {"DebugRunning",
     "debugTab",
     [](AppState& s) { s.set_dbg_running(true); },
     {"cmdField", "baudField", "logView", "regAddressField", "regValueField", "digMarginField"}},
    // The scope takes the log's place: the hidden log is passed over.
    {"Scope", "scopeTab", {}, scope_stops},
    {"ScopeInTheSmallestWindow", "scopeTab", {}, scope_stops, {1172, 614}},
    // X and the window take no typing while the scope runs; the patterns do.
    {"ScopeRunning", "scopeTab", [](AppState& s) { s.set_scope_running(true); },
     std::vector<std::string>(scope_stops.begin(), scope_stops.end() - 2)},
};

class KeyboardFocusInViewTest : public KeyboardFocusTest, public ::testing::WithParamInterface<View> {};

TEST_P(KeyboardFocusInViewTest, TabAndShiftTabGoRoundTheStopsInTheElementOrder)
{
    const View& view = GetParam();
    resize(view.size.width(), view.size.height());
    if (view.tab != nullptr)
        click(item(view.tab));
    if (view.set_up)
        view.set_up(state);
    settle();
    for (const bool day : {false, true}) {
        set_day(day);
        const std::string name = std::string(view.name) + (day ? ", day" : ", night");
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            click(item("cmdField"));
            ASSERT_EQ(focused_stop(view.stops), "cmdField") << name;
            go_round(name, view.stops, key);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(focused_stop(view.stops), "cmdField") << name << ": not back after one round";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachView, KeyboardFocusInViewTest, ::testing::ValuesIn(views),
                         [](const ::testing::TestParamInfo<View>& shown) { return std::string(shown.param.name); });

// The command row's keys and the log's keys leave Tab alone: from the command field Tab goes
// on, and Shift+Tab comes back to it, whatever was typed.
TEST_F(KeyboardFocusTest, TabThenShiftTabComesBackToTheCommandField)
{
    click(item("cmdField"));
    type_text(window, QStringLiteral("AT"));
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_NE(focused_stop({"cmdField"}), "cmdField");
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused_stop({"cmdField"}), "cmdField");
    type_text(window, QStringLiteral("I"));
    EXPECT_EQ(state.command_text(), "ATI");

    // From the log, after a click in it, as well.
    click(item("logView"));
    ASSERT_EQ(focused_stop({"logView"}), "logView");
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused_stop({"cmdField"}), "cmdField");
}

// "Global Settings": Tab goes between its two fields and never out to the window behind, so
// what the user types after Tab is the log size, which OK then saves.
TEST_F(KeyboardFocusTest, GlobalSettingsKeepsTabBetweenItsTwoFields)
{
    QString row_count, log_size;
    state.handlers().settings_accepted = [&](const QString& rows, const QString& size, bool, bool) {
        row_count = rows;
        log_size = size;
        return QString();
    };
    state.set_settings_open_counter(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return maybe_item("rowCountField") != nullptr; }));
    const std::vector<std::string> stops = {"rowCountField", "logSizeField"};
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        click(item("rowCountField"));
        ASSERT_EQ(focused_stop(stops), "rowCountField");
        go_round("Global Settings", stops, key);
        go_round("Global Settings", stops, key);
    }

    // Row Count 250, Tab, 7 at the end of the log size, OK.
    const QString size_before = field_input(item("logSizeField"))->property("text").toString();
    click(item("rowCountField"));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    type_text(window, QStringLiteral("250"));
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_End);
    type_text(window, QStringLiteral("7"));
    click(item_in(item("settingsCard"), "okButton"));
    EXPECT_EQ(row_count, "250");
    EXPECT_EQ(log_size, size_before + "7");
}

// A popup with nothing to type into keeps the keys: Tab leaves the focus inside it, and
// nothing behind it gets what is typed next.
TEST_F(KeyboardFocusTest, TabStaysInsideTheCloseQuestion)
{
    click(item("cmdField"));
    state.set_close_confirm_counter(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return maybe_item("warningPanel") != nullptr; }));
    QQuickItem* popup = item("warningPanel");
    while (popup != nullptr && !popup->inherits("QQuickPopupItem"))
        popup = popup->parentItem();
    ASSERT_NE(popup, nullptr);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QTest::keyClick(window, key, key == Qt::Key_Tab ? Qt::NoModifier : Qt::ShiftModifier);
        QQuickItem* focus = window->activeFocusItem();
        EXPECT_TRUE(focus == popup || popup->isAncestorOf(focus))
            << (focus == nullptr ? "none" : focus->metaObject()->className());
    }
    type_text(window, QStringLiteral("7"));
    EXPECT_EQ(state.command_text(), "");
}

// The keys never stay with an element the user cannot see or type into. When the element that
// holds them is hidden (its page closes, another page takes its place) or switched off, they
// go to CMD at once and CMD is published as focused: what the user types next is a command,
// and the field that went away keeps its text, also once it shows again.
TEST_F(KeyboardFocusTest, KeysThatLoseTheirFieldGoToTheCommandField)
{
    struct Case {
        const char* name;
        const char* page; // the tab that shows the field, or none
        std::string field;
        std::function<void()> away;
    };
    const Case cases[] = {
        {"DebugClosedByItsTab", "debugTab", "regAddressField", [&] { click(item("debugTab")); }},
        {"DebugClosedByItsCross", "debugTab", "digMarginField", [&] { click(item("sidePageCloseButton")); }},
        {"ScopeClosedByItsTab", "scopeTab", "scopeY2/patternField", [&] { click(item("scopeTab")); }},
        {"AutoTakenOverByDebug", "autoTab", "intervalField", [&] { click(item("debugTab")); }},
        {"LogTakenOverByTheScope", nullptr, "logView", [&] { click(item("scopeTab")); }},
        {"ScopeXSwitchedOffByRun", "scopeTab", "scopeXField", [&] { state.set_scope_running(true); }},
        {"IntervalSwitchedOffByExecute", "autoTab", "intervalField", [&] { state.set_auto_running(true); }},
        {"BaudSwitchedOffByOpen", nullptr, "baudField", [&] { state.set_connected(true); }},
    };
    for (const bool day : {true, false}) {
        set_day(day);
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (day ? ", day" : ", night");
            if (c.page != nullptr)
                click(item(c.page));
            click(element(c.field));
            ASSERT_EQ(focused_stop({c.field}), c.field) << name;
            QQuickItem* input = text_input(element(c.field));
            const QString before = input == nullptr ? QString() : input->property("text").toString();

            c.away();
            settle();
            EXPECT_EQ(focused_stop({"cmdField", c.field}), "cmdField") << name;
            EXPECT_TRUE(published_state("cmdField").focused) << name;
            EXPECT_EQ(border_of(field_input(item("cmdField"))), editing_border()) << name;
            type_text(window, QStringLiteral("zq"));
            EXPECT_EQ(state.command_text(), "zq") << name;

            // Back as it was: the field shows again with the text it had.
            state.set_command_text({});
            state.set_scope_running(false);
            state.set_auto_running(false);
            state.set_connected(false);
            close_page();
            if (c.page != nullptr)
                click(item(c.page));
            if (input != nullptr) {
                EXPECT_EQ(field_input(element(c.field))->property("text").toString(), before) << name;
            }
            close_page();
        }
    }
}

// A field switched off while another window is active: when the window has the keyboard again,
// the keys are in CMD; a field that is still there keeps them.
TEST_F(KeyboardFocusTest, WhatWentAwayWhileAnotherWindowWasActiveIsAnsweredOnReturn)
{
    QWindow other;
    other.resize(100, 100);
    other.show();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const bool switched_off : {true, false}) {
        click(item("baudField"));
        ASSERT_EQ(focused_stop({"baudField"}), "baudField");
        other.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        state.set_connected(switched_off);
        settle();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
        const std::string expected = switched_off ? "cmdField" : "baudField";
        EXPECT_EQ(focused_stop({"cmdField", "baudField"}), expected);
        EXPECT_TRUE(published_state(expected).focused);
        state.set_connected(false);
        settle();
    }
}

// A field that turns read-only while it holds the keys may keep them, but shows no editing
// border, and once the keys leave it Tab passes it over in both directions, as it does a
// field that was read-only all along.
TEST_F(KeyboardFocusTest, AFieldTurnedReadOnlyWhileHoldingTheKeysIsNoLongerAStop)
{
    QStringList warnings;
    static QStringList* collected = nullptr;
    collected = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type != QtDebugMsg && collected != nullptr)
                *collected << m;
        });
    // Put back however the test ends (a failed lookup stops it anywhere): a handler left
    // behind would write into `warnings` after it is gone.
    const auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        collected = nullptr;
    });
    click(item("debugTab"));
    for (const bool day : {true, false}) {
        set_day(day);
        click(item("cmdField"));
        tab_to("dbgMarginField");
        type_text(window, QStringLiteral("20"));
        state.set_dbg_running(true);
        settle();
        QQuickItem* margin = field_input(item("dbgMarginField"));
        ASSERT_EQ(margin->property("text").toString(), "20");
        if (margin->hasActiveFocus()) {
            EXPECT_EQ(border_of(margin), resting_border()) << "a read-only field that holds the keys";
        }

        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            click(item("cmdField"));
            go_round(day ? "DebugRunning, day" : "DebugRunning, night",
                     {"cmdField", "baudField", "logView", "regAddressField", "regValueField", "digMarginField"}, key);
        }
        state.set_dbg_running(false);
        state.set_dbg_margin_text({});
        settle();
    }
    EXPECT_TRUE(warnings.filter(QStringLiteral("activeFocusOnTab")).isEmpty()) << warnings.join('\n').toStdString();
}

// A file dialog or the question gives the keys back when it closes, by any button or Escape:
// to the stop that held them before it opened, or to CMD where that stop went away meanwhile.
TEST_F(KeyboardFocusTest, DialogsGiveTheKeysBackWhenTheyClose)
{
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    int answers = 0;
    const auto save = [&] {
        desktop.save_file({QStringLiteral("log (*.txt)")}, QStringLiteral("log.txt"), folder,
                          [&](std::optional<QString>) { ++answers; });
    };
    const auto open = [&] {
        desktop.open_file({QStringLiteral("All files (*)")}, {}, folder, [&](std::optional<QString>) { ++answers; });
    };
    const auto ask = [&] {
        desktop.ask_yes_no(QStringLiteral("Error"), QStringLiteral("Create?"), [&](bool) { ++answers; });
    };
    struct Case {
        const char* name;
        std::string stop;
        std::function<void()> show;
        std::function<void()> meanwhile = {};
        std::string back = {};
    };
    const Case cases[] = {
        {"SaveFromCmd", "cmdField", save},
        {"OpenFromTheLog", "logView", open},
        {"QuestionFromBaud", "baudField", ask},
        {"SaveFromTheScopeX", "scopeXField", save},
        // The port opened while the dialog was up: BAUD takes no typing now.
        {"OpenFromBaudSwitchedOff", "baudField", open, [&] { state.set_connected(true); }, "cmdField"},
    };
    for (const Case& c : cases) {
        if (c.stop.starts_with("scope"))
            click(item("scopeTab"));
        click(element(c.stop));
        ASSERT_EQ(focused_stop({c.stop}), c.stop) << c.name;
        const int answered = answers;
        c.show();
        settle();
        ASSERT_TRUE(
            eventually([&] { return !focused_stop({c.stop}).empty() && focused_stop({c.stop}) != c.stop; }, 2000));
        if (c.meanwhile)
            c.meanwhile();
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(eventually([&] { return answers == answered + 1; }, 2000))
            << "still " << testing::PrintToString(answers);
        settle();
        const std::string back = c.back.empty() ? c.stop : c.back;
        EXPECT_EQ(focused_stop({"cmdField", c.stop}), back) << c.name;
        EXPECT_TRUE(published_state(back).focused) << c.name;
        state.set_connected(false);
        close_page();
    }
}

// The editable drop-down that holds the keys shows it as it does under the pointer.
TEST_F(KeyboardFocusTest, BaudHoldingTheKeysShowsTheGreenBorder)
{
    for (const bool day : {true, false}) {
        set_day(day);
        click(item("cmdField"));
        QQuickItem* baud = field_input(item("baudField"));
        EXPECT_EQ(border_of(baud), resting_border());
        QTest::keyClick(window, Qt::Key_Tab);
        ASSERT_EQ(focused_stop({"baudField"}), "baudField");
        EXPECT_EQ(border_of(baud), editing_border());
        QTest::keyClick(window, Qt::Key_Tab);
        EXPECT_EQ(border_of(baud), resting_border());
    }
}

// What the window tells of the log's canvas: each event's type, and for a change of state
// whether the focused state is among the states that changed.
struct Heard {
    QAccessible::Event type;
    bool focused_changed;
};
// A screen reader that listens while it lives: only then does the window tell anything.
struct Listening {
    explicit Listening(QObject* canvas)
    {
        object = canvas;
        bridge->setActive(true);
        previous = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
            if (e->object() != object)
                return;
            heard.push_back({e->type(), e->type() == QAccessible::StateChanged &&
                                            static_cast<QAccessibleStateChangeEvent*>(e)->changedStates().focused});
        });
    }
    ~Listening()
    {
        QAccessible::installUpdateHandler(previous);
        bridge->setActive(false);
        heard.clear();
    }
    // What was told since the last call, oldest first.
    static std::string told()
    {
        std::string said;
        for (const Heard& h : std::exchange(heard, {}))
            said += h.type == QAccessible::Focus ? "focus;" : h.focused_changed ? "focused changed;" : "";
        return said;
    }
    QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QAccessible::UpdateHandler previous = nullptr;
    static inline QObject* object = nullptr;
    static inline std::vector<Heard> heard;
};

// A screen reader finds the log as a stop that can take the keys, and hears when it takes them
// and when they leave it: a change of its focused state each time, and the focus event when it
// takes them. Moves of the keys elsewhere say nothing of the log.
TEST_F(KeyboardFocusTest, ScreenReadersHearWhenTheLogTakesAndLeavesTheKeys)
{
    ASSERT_NE(QGuiApplicationPrivate::platformIntegration()->accessibility(), nullptr);
    const Listening reader(item("logCanvas"));
    const auto told = &Listening::told;

    click(item("cmdField"));
    told();
    EXPECT_TRUE(published_state("logView").focusable);
    EXPECT_FALSE(published_state("logView").focused);
    QTest::keyClick(window, Qt::Key_Tab); // to BAUD
    EXPECT_EQ(told(), "") << "a move elsewhere";
    QTest::keyClick(window, Qt::Key_Tab); // to the log
    ASSERT_EQ(focused_stop({"logView"}), "logView");
    EXPECT_EQ(told(), "focused changed;focus;") << "the log took the keys";
    EXPECT_TRUE(published_state("logView").focusable);
    EXPECT_TRUE(published_state("logView").focused);
    QTest::keyClick(window, Qt::Key_Tab); // round to CMD
    EXPECT_EQ(told(), "focused changed;") << "the keys left the log";
    EXPECT_FALSE(published_state("logView").focused);
    EXPECT_TRUE(published_state("logView").focusable);
    click(item("logView"));
    EXPECT_EQ(told(), "focused changed;focus;") << "a click in the log";
}

} // namespace
} // namespace kelvo
