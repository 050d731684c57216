// What a screen reader finds in the window: the tree the window publishes, walked from the
// window down as the accessibility bridge walks it, in both themes and with each page open.
// Every text answers with exactly what it shows, buttons only through their captions, the
// text fields as editable texts with their current text, the logo as an image and the logs as
// lists. A screen reader listens throughout, so that Qt Quick builds for it what it builds
// for a real one on the desktop's bus.
#include <QAccessible>
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QQuickItem>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/log_view/log_view.hpp"
#include "app/scope/scope_series_model.hpp"
#include "app/state/window_page.hpp"
#include "tests/ui/support/main_window_fixture.hpp"
#include "tests/ui/support/scroll_view.hpp"

namespace kelvo {
namespace {

struct Node {
    QAccessible::Role role;
    QString name;
    QObject* object;
    bool invisible;
};

void walk(QAccessibleInterface* node, std::vector<Node>& found, int depth = 0)
{
    if (node == nullptr || depth > 80)
        return;
    found.push_back({node->role(), node->text(QAccessible::Name), node->object(), node->state().invisible != 0});
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), found, depth + 1);
}

// `count` rows for HISTORY: "AT+CMD0" and on.
QStringList commands(int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("AT+CMD%1").arg(i);
    return rows;
}

class AccessibilityTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // As the program starts: the eFuse page switched off, a chip and a port listed.
        state.set_efuse_enabled(false);
        state.set_chip_list(&chips);
        state.set_port_list(&ports);
        // As when a screen reader runs: Qt Quick's controls publish themselves only then.
        set_reader_listening(true);
        ASSERT_NO_FATAL_FAILURE(show_window());
    }
    void TearDown() override { set_reader_listening(false); }

    static void set_reader_listening(bool on)
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
    }

    std::vector<Node> tree() const
    {
        std::vector<Node> found;
        walk(QAccessible::queryAccessibleInterface(window), found);
        return found;
    }
    // The texts a reader finds, shown or in a hidden region (or only those shown).
    std::set<QString> texts(bool showing_only = false) const
    {
        std::set<QString> found;
        for (const Node& n : tree())
            if (n.role == QAccessible::StaticText && !(showing_only && n.invisible))
                found.insert(n.name);
        return found;
    }
    void open_page(const char* tab)
    {
        click(item(tab));
        settle();
    }
    // Shows page `page` (NoPage closes the open one).
    void show_page(WindowPage::Value page)
    {
        const int open = window->property("active_page").toInt();
        if (open != page)
            QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, page == WindowPage::NoPage ? open : page));
        settle();
    }

    QStringListModel chips{QStringList{"Q2"}};
    QStringListModel ports{QStringList{"ttyUSB0"}};
};

// The rules that hold for every element, whatever is open and in either theme.
TEST_F(AccessibilityTest, EveryElementAnswersByItsRole)
{
    for (const char* tab : {static_cast<const char*>(nullptr), "autoTab", "debugTab", "scopeTab"}) {
        if (tab != nullptr)
            open_page(tab);
        for (const bool day : {true, false}) {
            SCOPED_TRACE(std::string(tab == nullptr ? "no page" : tab) + (day ? ", day" : ", night"));
            set_day(day);
            int images = 0, lists = 0, inputs = 0;
            for (const Node& n : tree()) {
                // Buttons publish their caption text, never a button of their own.
                EXPECT_NE(n.role, QAccessible::Button);
                EXPECT_NE(n.role, QAccessible::PushButton);
                auto* shown = qobject_cast<QQuickItem*>(n.object);
                if (n.role == QAccessible::StaticText && shown != nullptr && shown->inherits("QQuickText")) {
                    // The status message answers with status_text, which is what it shows.
                    EXPECT_EQ(n.name, shown->property("text").toString()) << shown->objectName().toStdString();
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(shown);
                    EXPECT_TRUE(a->text(QAccessible::Value).isEmpty()) << n.name.toStdString();
                }
                if (n.role == QAccessible::EditableText) {
                    ++inputs;
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(n.object);
                    ASSERT_NE(a->textInterface(), nullptr);
                    const int length = a->textInterface()->characterCount();
                    EXPECT_EQ(a->textInterface()->text(0, length), n.object->property("text").toString());
                }
                images += n.role == QAccessible::Graphic ? 1 : 0;
                lists += n.role == QAccessible::List ? 1 : 0;
            }
            EXPECT_EQ(images, 1);
            EXPECT_EQ(lists, 2); // the log and the auto log
            EXPECT_GT(inputs, 0);
            // The window's own texts, in every state.
            const std::set<QString> found = texts();
            for (const char* text : {"Ovela Kelvo Tool",
                                     "V3.0.1",
                                     "CHIP",
                                     "Q2",
                                     "EDIT",
                                     "OPTION",
                                     "HELP",
                                     "AUTO",
                                     "DBG",
                                     "SCOPE",
                                     "CMD",
                                     "HISTORY",
                                     "DELETE",
                                     "LOGGING",
                                     "START",
                                     "OPEN DIR",
                                     "SERIAL",
                                     "PORT",
                                     "BAUD",
                                     "DATA BITS",
                                     "PARITY",
                                     "STOP BITS",
                                     "ENCODING",
                                     "OPEN",
                                     "CLOSE ON DOWNLOAD",
                                     "TAG FILTER",
                                     "DISCONNECTED",
                                     "×",
                                     "Register Process",
                                     "Type:",
                                     "RF Path:",
                                     "Address:",
                                     "Value:",
                                     "not hex",
                                     "Read",
                                     "Write",
                                     "Dump",
                                     "Bit Value",
                                     "WiFi Debug",
                                     "DIG_MARGIN",
                                     "EDCCA",
                                     "s",
                                     "Power Save:",
                                     "Enable",
                                     "Disable",
                                     "every",
                                     "CCK FA:",
                                     "OFDM FA:"})
                EXPECT_TRUE(found.count(QString::fromUtf8(text))) << text;
            // The empty CMD field is named by its hint, a text of its own.
            EXPECT_TRUE(found.count("Type a command, press Enter to send, double-click a history entry to resend"));
            // The switched-off eFuse page has no tab to read.
            EXPECT_FALSE(found.count("EFUSE"));
        }
    }
}

// Whatever is open, every element of the window is a text, a text input, an image or a list,
// and none offers an action (what the desktop's bridge offers: an element's own actions and
// the steps of a value). Of the texts a reader can ask for, a text publishes only its label
// and an input only its value (whether it takes typing are states): no element publishes a
// description, a help text or a shortcut, a list and the logo no name. The log's rows are
// their texts, each a text of the list.
TEST_F(AccessibilityTest, ElementsAreTextsInputsImagesOrListsWithNoOtherTextAndNoAction)
{
    LogView view;
    view.tag_filter_for_chip(0);
    state.set_log_rows(view.model());
    view.take_rows({LogRow{"[Core0] ", "12:00:00.000", "boot", 1}}, 0, 1100);
    QStringListModel history(commands(12));
    state.set_history_rows(&history);
    settle();

    const auto showing = [this](const char* name) {
        const std::vector<Node> nodes = tree();
        return std::count_if(nodes.begin(), nodes.end(),
                             [name](const Node& n) { return !n.invisible && n.name == name; });
    };
    const auto right_click_log = [this] {
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, scene_centre(item("logList")));
    };
    int opened = 0;
    struct State {
        const char* what;
        std::function<void()> enter;
        const char* shows; // a text that the state adds, to tell that it is there
    };
    const std::vector<State> states{
        {"the log", [] {}, "boot"},
        {"AUTO page", [this] { open_page("autoTab"); }, "AUTO SCRIPT"},
        {"DEBUG page", [this] { open_page("debugTab"); }, "Register Process"},
        {"SCOPE page", [this] { open_page("scopeTab"); }, "RESET AVG"},
        {"EDIT menu", [this] { click(item("editMenuButton")); }, "HISTORY COMMANDS"},
        {"OPTION menu", [this] { click(item("optionMenuButton")); }, "Global Settings"},
        {"HELP menu", [this] { click(item("helpMenuButton")); }, "Get Script Format"},
        {"log menu", right_click_log, "Copy"},
        {"chip list", [this] { click(item("chipTouchArea")); }, "Q2"},
        {"port list", [this] { click(item("portField")); }, "ttyUSB0"},
        {"settings", [&] { state.set_settings_open_counter(++opened); }, "Row Count:"},
        {"warning", [&] { state.set_close_confirm_counter(++opened); }, "Monitor ongoing, please confirm to abort."},
    };
    // Every text a reader can ask an element for (the debug description is for developers and
    // never reaches it).
    const std::vector<std::pair<QAccessible::Text, const char*>> text_kinds{
        {QAccessible::Name, "name"},      {QAccessible::Description, "description"}, {QAccessible::Value, "value"},
        {QAccessible::Help, "help text"}, {QAccessible::Accelerator, "shortcut"},
    };
    for (const State& st : states) {
        SCOPED_TRACE(st.what);
        const std::string what = st.what;
        const auto before = what == "the log" ? 0 : showing(st.shows);
        st.enter();
        settle();
        ASSERT_GT(showing(st.shows), before) << "not open";

        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
        EXPECT_TRUE(QAccessibleBridgeUtils::effectiveActionNames(root).isEmpty());
        std::function<void(QAccessibleInterface*)> check = [&](QAccessibleInterface* parent) {
            for (int i = 0; i < parent->childCount(); ++i) {
                QAccessibleInterface* a = parent->child(i);
                ASSERT_NE(a, nullptr);
                const std::string where = a->text(QAccessible::Name).toStdString() + " (" +
                                          (a->object() ? a->object()->metaObject()->className() : "-") + ")";
                const QAccessible::Role role = a->role();
                EXPECT_TRUE(role == QAccessible::StaticText || role == QAccessible::EditableText ||
                            role == QAccessible::Graphic || role == QAccessible::List)
                    << where << " has role " << role;
                EXPECT_EQ(QAccessibleBridgeUtils::effectiveActionNames(a).join(",").toStdString(), "") << where;
                for (const auto& [kind, kind_name] : text_kinds) {
                    const bool own = (kind == QAccessible::Name && role == QAccessible::StaticText) ||
                                     (kind == QAccessible::Value && role == QAccessible::EditableText);
                    if (!own) {
                        EXPECT_EQ(a->text(kind).toStdString(), "") << where << " publishes a " << kind_name;
                    }
                }
                check(a);
            }
        };
        check(root);

        // The log's row: its time, its prefix and its line, texts of the list.
        QAccessibleInterface* log = QAccessible::queryAccessibleInterface(item("logCanvas"));
        if (what != "SCOPE page") {
            std::vector<std::pair<QAccessible::Role, std::string>> texts;
            for (int i = 0; i < log->childCount(); ++i)
                texts.emplace_back(log->child(i)->role(), log->child(i)->text(QAccessible::Name).toStdString());
            EXPECT_EQ(texts,
                      (std::vector<std::pair<QAccessible::Role, std::string>>{{QAccessible::StaticText, "12:00:00.000"},
                                                                              {QAccessible::StaticText, "[Core0] "},
                                                                              {QAccessible::StaticText, "boot"}}));
        }
        QTest::keyClick(window, Qt::Key_Escape);
        if (what.ends_with("page"))
            show_page(WindowPage::NoPage);
        settle();
    }
    state.set_history_rows(nullptr);
    state.set_log_rows(nullptr);
    settle();
}

// Each page's texts show while it is open; the scope panel shows only while its page is open.
TEST_F(AccessibilityTest, EachPageReadsItsTexts)
{
    struct Page {
        const char* tab;
        const char* title;
        std::vector<const char*> texts;
    };
    const std::vector<Page> pages{
        {"autoTab",
         "AUTO SCRIPT",
         {"Setting", "Time Interval:", "ms", "Script", "Template", "Browse", "Execute", "Edit", "Clear Auto Log"}},
        {"debugTab", "DEBUG", {"Register Process", "Read", "DIG_MARGIN"}},
        {"scopeTab", "", {"Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "X", "RUN", "RESET AVG", "START LOGGING"}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.tab);
        open_page(page.tab);
        const std::set<QString> found = texts(true);
        for (const char* text : page.texts)
            EXPECT_TRUE(found.count(QString::fromUtf8(text))) << text;
        if (*page.title != '\0') {
            EXPECT_EQ(name_of(item("sidePageTitle")), page.title);
        }
        EXPECT_EQ(found.count("RESET AVG"), std::string(page.tab) == "scopeTab" ? 1u : 0u);
        open_page(page.tab);
    }
}

// Bound captions answer as they show, at once; the status message also while it is not drawn.
TEST_F(AccessibilityTest, BoundCaptionsFollowTheirState)
{
    open_page("scopeTab");
    const auto has = [this](const char* text) { return texts().count(QString::fromUtf8(text)) == 1; };
    EXPECT_TRUE(has("DBG") && has("OPEN") && has("START") && has("RUN") && has("START LOGGING"));

    state.set_dbg_running(true);
    state.set_connected(true);
    state.set_logging(true);
    state.set_scope_running(true);
    state.set_scope_csv_logging(true);
    EXPECT_TRUE(has("DBG (on)"));
    EXPECT_TRUE(has("CLOSE"));
    EXPECT_TRUE(has("CONNECTED"));
    EXPECT_TRUE(has("STOP"));
    EXPECT_TRUE(has("STOP LOGGING"));
    // ("DBG" stays: it is also the tab's caption.)
    EXPECT_FALSE(has("OPEN") || has("RUN") || has("START LOGGING"));

    // "Connected" is a standing state: the line does not draw it, a reader still gets it.
    state.set_status_text("Connected");
    settle();
    EXPECT_EQ(item("statusText")->property("color").value<QColor>().alpha(), 0);
    EXPECT_EQ(name_of(item("statusText")), "Connected");
    state.set_status_text("Open failed: no such port");
    EXPECT_EQ(name_of(item("statusText")), "Open failed: no such port");
    state.set_autoscroll_text("Auto-scroll: OFF");
    EXPECT_TRUE(has("Auto-scroll: OFF"));
}

// The log's context menu reads as its two entries, each of which a reader can press where it
// says the entry lies, as it can the EDIT menu's.
TEST_F(AccessibilityTest, LogMenuEntriesReadAndPressLikeTheEditMenus)
{
    int copies = 0, clears = 0;
    state.handlers().copy_selection = [&] { ++copies; };
    state.handlers().clear_log = [&] { ++clears; };
    const auto open_menu = [this] {
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, scene_centre(item("logList")));
        settle();
    };
    // The showing text named `name`, pressed in the middle of where it says it lies.
    const auto press = [this](const char* name) {
        for (const Node& n : tree()) {
            if (n.role != QAccessible::StaticText || n.invisible || n.name != QLatin1String(name))
                continue;
            const QRect on_screen = QAccessible::queryAccessibleInterface(n.object)->rect();
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(on_screen.center()));
            settle();
            return true;
        }
        return false;
    };
    for (const auto& [entry, count] : {std::pair{"Copy", &copies}, std::pair{"Clear Log", &clears}}) {
        SCOPED_TRACE(entry);
        open_menu();
        ASSERT_TRUE(press(entry)) << "not published";
        EXPECT_EQ(*count, 1);
        EXPECT_EQ(maybe_item("logMenuCopy"), nullptr) << "the menu stays open";
    }
    click(item("editMenuButton"));
    ASSERT_TRUE(press("Clear Log"));
    EXPECT_EQ(clears, 2);
}

// Each showing element is published where it lies on the screen and as large as it is, never
// as large as the element that holds it: an empty text (a scope card without values yet) has
// no width. The window stands away from the screen's corner, where places in the window
// would pass for places on the screen.
TEST_F(AccessibilityTest, EachElementIsPublishedAsLargeAsItIs)
{
    const QPoint corner(137, 89);
    window->setPosition(corner);
    ASSERT_TRUE(eventually([&] { return window->position() == corner; }, 2000))
        << "still " << testing::PrintToString(window->position());
    settle();
    ScopeSeriesModel series;
    ScopeSeriesView fresh;
    fresh.pattern = "saw=";
    fresh.min_text = fresh.max_text = fresh.avg_text = "-";
    ScopeSeriesView shown = fresh;
    shown.pattern = "sine=";
    shown.min_text = shown.window_min_text = "-4";
    shown.max_text = shown.window_max_text = "30";
    series.set_series({fresh, shown});
    state.set_scope_series(&series);
    settle();
    for (const char* tab : {static_cast<const char*>(nullptr), "autoTab", "debugTab", "scopeTab"}) {
        SCOPED_TRACE(tab == nullptr ? "no page" : tab);
        if (tab != nullptr)
            open_page(tab);
        for (const Node& n : tree()) {
            auto* element = qobject_cast<QQuickItem*>(n.object);
            if (element == nullptr || n.invisible)
                continue;
            // Whole pixels as Qt Quick gives them: the size cut, the place rounded.
            const QRect own(corner + element->mapToScene(QPointF(0, 0)).toPoint(),
                            QSize(static_cast<int>(element->width()), static_cast<int>(element->height())));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(element)->rect(), own)
                << element->objectName().toStdString() << " \"" << n.name.toStdString() << "\"";
        }
    }
    // The empty value labels of the card without values are there, with no width.
    const std::vector<Node> nodes = tree();
    int empty_labels = 0;
    for (const Node& n : nodes) {
        const QString name = n.object != nullptr ? n.object->objectName() : QString();
        if ((name == "windowMaxLabel" || name == "windowMinLabel") && n.name.isEmpty()) {
            ++empty_labels;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(n.object)->rect().width(), 0);
        }
    }
    EXPECT_EQ(empty_labels, 2);
    state.set_scope_series(nullptr);
    settle();
}

// Fields that take no typing are published so: disabled ones as disabled, read-only ones as
// read-only, neither as editable; while they take typing, as enabled and not read-only.
TEST_F(AccessibilityTest, FieldsPublishWhetherTheyTakeTyping)
{
    struct Case {
        WindowPage::Value page; // the page that shows it
        const char* field;
        bool disabled;                  // disabled while locked, else read-only
        std::function<void(bool)> lock; // null: always locked
    };
    const std::vector<Case> cases{
        {WindowPage::Debug, "rfPathField", true, nullptr},
        {WindowPage::Debug, "cckFaText", false, nullptr},
        {WindowPage::Debug, "ofdmFaText", false, nullptr},
        {WindowPage::Debug, "faIntervalField", false, [this](bool on) { state.set_dbg_running(on); }},
        {WindowPage::Scope, "scopeXField", true, [this](bool on) { state.set_scope_running(on); }},
        {WindowPage::Scope, "scopeWindowField", true, [this](bool on) { state.set_scope_running(on); }},
        {WindowPage::AutoScript, "intervalField", true, [this](bool on) { state.set_auto_running(on); }},
        {WindowPage::NoPage, "cmdField", false, [](bool) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        show_page(c.page);
        QQuickItem* input = item_in(item(c.field), "textInput");
        for (const bool locked : {true, false}) {
            if (c.lock)
                c.lock(locked);
            else if (!locked)
                continue;
            settle();
            const bool takes_typing = !locked || std::string(c.field) == "cmdField";
            const QAccessible::State s = QAccessible::queryAccessibleInterface(input)->state();
            EXPECT_FALSE(s.invisible);
            EXPECT_EQ(s.disabled != 0, !takes_typing && c.disabled) << "locked " << locked;
            EXPECT_EQ(s.readOnly != 0, !takes_typing) << "locked " << locked;
            EXPECT_FALSE(!takes_typing && s.editable) << "locked " << locked;
        }
    }
}

// A field answers a reader's questions about its text from the input itself: the text, the
// cursor, the selection and where each character stands; and it is its parent's child.
TEST_F(AccessibilityTest, FieldsAnswerForTheirTextAndCursor)
{
    state.set_command_text("ATI");
    settle();
    QQuickItem* input = item_in(item("cmdField"), "textInput");
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(input);
    ASSERT_NE(field, nullptr);
    QAccessibleTextInterface* text = field->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Value), "ATI");
    ASSERT_NE(field->parent(), nullptr);
    EXPECT_GE(field->parent()->indexOfChild(field), 0);

    EXPECT_EQ(text->characterCount(), 3);
    EXPECT_EQ(text->text(1, 3), "TI");
    text->setCursorPosition(2);
    EXPECT_EQ(input->property("cursorPosition").toInt(), 2);
    EXPECT_EQ(text->cursorPosition(), 2);
    text->setSelection(0, 0, 2);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 2));
    EXPECT_EQ(text->selectionCount(), 1);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    const QRect first = text->characterRect(0);
    const QRect second = text->characterRect(1);
    ASSERT_FALSE(second.isNull());
    EXPECT_GT(second.x(), first.x());
    EXPECT_TRUE(field->rect().contains(second.center()));
    EXPECT_EQ(text->offsetAtPoint(second.center() + QPoint(2, 0)), 1);
    EXPECT_EQ(text->offsetAtPoint(field->rect().topLeft() - QPoint(5, 5)), -1);
    state.set_command_text("");
}

// With the scope page open the log behind it is hidden: neither the list nor any of its rows
// is published as showing. Back on the log, its rows are.
TEST_F(AccessibilityTest, HiddenLogPublishesNoRowAsShowing)
{
    LogView view;
    view.tag_filter_for_chip(0);
    state.set_log_rows(view.model());
    view.take_rows({LogRow{"", "", "boot", 0}, LogRow{"", "", "ready", 0}}, 0, 1100);
    settle();
    const auto showing_rows = [this] {
        int rows = 0;
        for (const Node& n : tree())
            rows +=
                n.role == QAccessible::StaticText && !n.invisible && (n.name == "boot" || n.name == "ready") ? 1 : 0;
        return rows;
    };
    EXPECT_EQ(showing_rows(), 2);
    open_page("scopeTab");
    EXPECT_EQ(showing_rows(), 0);
    open_page("scopeTab");
    EXPECT_EQ(showing_rows(), 2);
    state.set_log_rows(nullptr);
    settle();
}

// An element that its scroll view has scrolled wholly out of sight is published off screen,
// not showing, so that a reader does not send the pointer to whatever the window draws there;
// one partly in sight stays showing, and scrolling updates both. Checked for every element of
// HISTORY and of each side page; the pages at the smallest size, where they scroll.
TEST_F(AccessibilityTest, ElementsScrolledOutOfTheirViewAreNotShowing)
{
    QStringListModel history(commands(12));
    state.set_history_rows(&history);
    settle();

    // Every element drawn inside a scroll view of the window (a Flickable) with where it is on
    // screen and the visible area of the views that hold it.
    struct Placed {
        const Node* node;
        QRect at;
        bool in_sight;
    };
    const auto placed = [this](const std::vector<Node>& nodes) {
        std::vector<Placed> out;
        for (const Node& n : nodes) {
            auto* element = qobject_cast<QQuickItem*>(n.object);
            if (element == nullptr || n.invisible)
                continue;
            QRect view;
            for (QQuickItem* up = element->parentItem(); up != nullptr; up = up->parentItem())
                if (up->inherits("QQuickFlickable")) {
                    const QRectF in_scene = window_rect(up);
                    const QRect on_screen(window->mapToGlobal(in_scene.topLeft().toPoint()), in_scene.size().toSize());
                    view = view.isNull() ? on_screen : view.intersected(on_screen);
                }
            if (view.isNull())
                continue;
            const QRect at = QAccessible::queryAccessibleInterface(element)->rect();
            out.push_back({&n, at, at.isEmpty() ? view.contains(at.topLeft()) : view.intersects(at)});
        }
        return out;
    };
    // Each such element shows exactly while some of it lies in sight. Some lie out of sight:
    // a list builds the rows just outside its view a little later, so they are waited for.
    const auto check = [&](const std::string& where) {
        SCOPED_TRACE(where);
        std::vector<Node> nodes;
        const auto some_away = [&] {
            nodes = tree();
            const std::vector<Placed> all = placed(nodes);
            return std::any_of(all.begin(), all.end(), [](const Placed& p) { return !p.in_sight; });
        };
        EXPECT_TRUE(QTest::qWaitFor(some_away, 2000));
        for (const Placed& p : placed(nodes))
            EXPECT_EQ(QAccessible::queryAccessibleInterface(p.node->object)->state().offscreen == 0, p.in_sight)
                << p.node->name.toStdString() << " at " << p.at.x() << "," << p.at.y() << " " << p.at.width() << "x"
                << p.at.height();
    };
    const auto history_row_shows = [this](const char* command) {
        for (const Node& n : tree())
            if (n.name == QLatin1String(command))
                return !n.invisible && QAccessible::queryAccessibleInterface(n.object)->state().offscreen == 0;
        return false;
    };

    check("history at the top");
    EXPECT_TRUE(history_row_shows("AT+CMD0"));
    EXPECT_FALSE(history_row_shows("AT+CMD11"));
    // The list builds the rows below its view a little later too: the last one is waited for.
    QQuickItem* last_row = nullptr;
    const auto last_row_built = [&] {
        for (QQuickItem* text : visual_descendants(item("historyList")))
            if (text->property("text").toString() == "AT+CMD11")
                last_row = text;
        return last_row != nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(last_row_built, 2000)) << "HISTORY never built its last row";
    ASSERT_TRUE(wheel_into_view(window, item("historyList"), last_row));
    check("history at the end");
    EXPECT_FALSE(history_row_shows("AT+CMD0"));
    EXPECT_TRUE(history_row_shows("AT+CMD11"));

    resize(1172, 614);
    for (const char* tab : {"debugTab", "autoTab", "scopeTab"}) {
        open_page(tab);
        check(std::string(tab) + " at the top");
        // To the page's end: what was below comes into sight, what was above goes.
        QQuickItem* view = std::string(tab) == "scopeTab" ? item("scopeSeriesView") : item("sidePageView");
        for (int i = 0; i < 40; ++i)
            wheel_at(window, window_rect(view).center(), -1);
        settle();
        check(std::string(tab) + " at the end");
        open_page(tab);
    }
    state.set_history_rows(nullptr);
    settle();
}

// The rows of the lower panel's lists and of the log read as their texts.
TEST_F(AccessibilityTest, RowsReadTheirTexts)
{
    QStringListModel history(QStringList{"AT+GMR", "ATI"});
    state.set_history_rows(&history);
    settle();
    const std::set<QString> found = texts();
    EXPECT_TRUE(found.count("AT+GMR"));
    EXPECT_TRUE(found.count("ATI"));
    state.set_history_rows(nullptr);
    settle();
}

} // namespace
} // namespace kelvo
