// The reusable widgets and the two dialogs, headless: what they show in either theme and what
// a click, a key or a counter change does.
#include <QAccessible>
#include <QImage>
#include <QJSValue>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/settings/settings_texts.hpp"
#include "app/state/app_state.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {
namespace {

// Drives the app's QML widgets and two dialogs headless through a fixture that builds an 800 x 600
// grey window around a QML body, registers one shared AppState for QML, and starts each test in
// the day theme. Tests call show() first, then find items by objectName, click or type with QTest
// on that window, flip state.set_day_theme to recolour, and read back properties or pixels of a
// grabbed frame. Both dialogs open only when an AppState counter goes up. Their handlers in
// state.handlers() are set to lambdas that check and apply settings or count aborts. Closed popups
// go away by deferred deletion, so the counting helpers flush those deletions before searching.
class WidgetsTest : public ::testing::Test {
protected:
    // Both steps run before any show(), so the QML built there binds to this state from its first
    // frame, and every test starts from the same day colours unless it flips them.
    WidgetsTest()
    {
        AppState::set_qml_instance(&state);
        state.set_day_theme(true);
    }

    // Shows `body` (the children of an 800 x 600 window) and waits until it is on screen.
    void show(const char* body)
    {
        // The body is spliced into a Window that carries the four imports. The file URL only gives
        // the component a location; nothing is loaded from disk.
        window = create_window(engine,
                               QByteArray("import QtQuick\nimport QtQuick.Window\nimport Kelvo\nimport Kelvo.Ui\n"
                                          "Window { width: 800; height: 600; visible: true; color: \"#808080\"\n") +
                                   body + "\n}",
                               QUrl(QStringLiteral("file:///widgets_test.qml")));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Keys reach only the active window (on a display there may be no window manager to
        // activate it).
        window->requestActivate();
        // Waiting for activation, and not just exposure, is what lets the later keyClick calls
        // reach the focused item.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Looks up a named item under this test's window, so it needs show() to have run first.
    QQuickItem* item(const char* name) const { return child_in(window.get(), name); }
    // Popups and their items are destroyed later; let that happen before counting.
    static void settle()
    {
        // Sending posted DeferredDelete events runs any pending deleteLater now. processEvents
        // then handles whatever those deletions posted. Without this, a popup that has just closed
        // could still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Settles first, then runs a recursive QObject search by objectName, so only popups still
    // alive are counted.
    QList<QQuickItem*> items(const char* name) const
    {
        settle();
        return window->findChildren<QQuickItem*>(QString::fromLatin1(name));
    }

    // Items by name in the item tree under `root`: list rows are items of their list, not
    // QObject children of anything.
    static QList<QQuickItem*> tree_items(QQuickItem* root, const char* name)
    {
        // A depth-first walk over childItems: each match comes before the matches inside it, so
        // the result is in pre-order.
        QList<QQuickItem*> out;
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == QLatin1String(name))
                out << child;
            out << tree_items(child, name);
        }
        return out;
    }
    static QList<QQuickItem*> list_items(QQuickItem* field, const char* name)
    {
        // The rows live under the popup's frame. A field whose list was never opened has no
        // popupFrame and yields an empty list instead of a null dereference.
        QQuickItem* frame = field->findChild<QQuickItem*>("popupFrame");
        return frame == nullptr ? QList<QQuickItem*>() : tree_items(frame, name);
    }

    // Runs the event loop until `done` holds (lists build their rows at the next frame).
    static bool wait_until(const std::function<bool()>& done)
    {
        // Up to 200 rounds of 10 ms, about 2 s. The final done() reports the state after the last
        // wait, even if the condition only became true then.
        for (int i = 0; i < 200 && !done(); ++i)
            QTest::qWait(10);
        return done();
    }

    void click(QQuickItem* target, QPointF at = {-1, -1})
    {
        // A negative x marks the default, the centre: a 120 x 24 target is clicked at (60, 12) in
        // its own coordinates, then mapped to the scene for QTest.
        if (at.x() < 0)
            at = {target->width() / 2, target->height() / 2};
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, target->mapToScene(at).toPoint());
    }
    void click_at(QPoint scene_point) { QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, scene_point); }
    // Reads a QColor-valued property, "color" unless another name is given; an unset property
    // gives an invalid QColor.
    static QColor colour(QObject* o, const char* property = "color") { return o->property(property).value<QColor>(); }

    // What the controller's settings_accepted does: check, apply, answer.
    void install_settings_handler()
    {
        // Matches the controller's contract: a non-empty returned string refuses the settings and
        // is shown in the dialog, and an empty QString accepts them. accepted_calls counts every
        // call, refused or not.
        state.handlers().settings_accepted = [this](const QString& row, const QString& size, bool timestamps,
                                                    bool day) {
            ++accepted_calls;
            auto checked = check_settings_texts(row.toStdString(), size.toStdString());
            // check_settings_texts yields either a Failure or SettingsDialogValues. On failure
            // none of the four state setters run, so a refusal leaves AppState as it was.
            if (auto* failure = std::get_if<Failure>(&checked))
                return QString::fromStdString(failure->text);
            const auto values = std::get<SettingsDialogValues>(checked);
            state.set_row_count(values.row_count);
            state.set_log_size(values.log_size_kb);
            state.set_show_timestamps(timestamps);
            state.set_day_theme(day);
            return QString();
        };
    }

    // Members are destroyed in reverse order: the window goes first, then the engine, then state.
    // QML objects are therefore gone before the AppState they bind to.
    AppState state;
    QQmlEngine engine;
    // Null until show() succeeds.
    std::unique_ptr<QQuickWindow> window;
    int accepted_calls = 0;
};

// ---- Drop-down field and its list ----

TEST_F(WidgetsTest, ThemeFlipRecoloursAnOpenList)
{
    // current_index 1 makes "B" the current row, the one whose marker is visible and which reads
    // brighter by night.
    show(R"(ComboField { objectName: "combo"; x: 20; y: 20; width: 120; model: ["A", "B", "C"]; current_index: 1 })");
    QQuickItem* combo = item("combo");
    click(combo);
    QObject* popup = combo->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    // The frame colour is checked right after opening, before the rows exist.
    QQuickItem* frame = child_in(combo, "popupFrame");
    EXPECT_EQ(colour(frame), QColor("#F7FBF8"));
    // Rows are built at the next frame, so the test waits for all three before reading them.
    ASSERT_TRUE(wait_until([&] { return list_items(combo, "rowText").size() == 3; }));
    QList<QQuickItem*> texts = list_items(combo, "rowText");
    // Each row has a marker, but only the current row's is visible. The visible one is kept.
    QQuickItem* marker = nullptr;
    for (QQuickItem* m : list_items(combo, "marker"))
        if (m->isVisible())
            marker = m;
    ASSERT_NE(marker, nullptr);

    // Flipping the theme while the list is open must leave it open and recolour what is already
    // shown.
    state.set_day_theme(false);
    EXPECT_TRUE(popup->property("opened").toBool());
    EXPECT_EQ(colour(frame), QColor("#07110B"));
    EXPECT_EQ(colour(frame->property("border").value<QObject*>()), QColor("#2C5A40"));
    EXPECT_EQ(colour(marker), QColor("#39FF7A"));
    // By night the current row reads brighter than the others.
    for (QQuickItem* text : texts) {
        const bool current = text->property("text").toString() == "B";
        EXPECT_EQ(colour(text), QColor(current ? "#C8FFDC" : "#5CCC8C"))
            << text->property("text").toString().toStdString();
    }
}

TEST_F(WidgetsTest, ListHeightFollowsTheRowsUpTo300)
{
    // Each row is 22 px tall and the frame adds 6. Thirteen rows give 13 * 22 + 6 = 292. Fourteen
    // would need 314, so the list stops at 300 and scrolls. An empty list is the bare 6 px frame,
    // and one row gives 28.
    show(R"(
ComboField { objectName: "short"; x: 20; y: 20; width: 100; model: Array.from({length: 13}, (_, i) => "r" + i) }
ComboField { objectName: "long"; x: 200; y: 20; width: 100; model: Array.from({length: 14}, (_, i) => "r" + i) }
ComboField { objectName: "empty"; x: 400; y: 300; width: 200; drop_up: true }
ComboField { objectName: "port"; x: 400; y: 20; width: 120; popup_width: 320; model: ["/dev/ttyUSB0"] })");
    // Expected popup height, width and y relative to the field, and whether the scroll bar shows.
    // In these cases the width is 150 for the 100 px fields, the field's own 200, or popup_width
    // when it is set.
    struct Case {
        const char* field;
        double height, width, y;
        bool scrolls;
    };
    // y is 24 when the list drops down. The drop_up field's 6 px list sits above it at -8.
    for (const Case& c : {Case{"short", 292, 150, 24, false}, Case{"long", 300, 150, 24, true},
                          Case{"empty", 6, 200, -8, false}, Case{"port", 28, 320, 24, false}}) {
        SCOPED_TRACE(c.field);
        QQuickItem* field = item(c.field);
        field->setProperty("enabled", true);
        // open_list is invoked directly, so each case opens without a pointer click.
        QMetaObject::invokeMethod(field, "open_list");
        QObject* popup = field->property("popup").value<QObject*>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->property("height").toDouble(), c.height);
        EXPECT_EQ(popup->property("width").toDouble(), c.width);
        EXPECT_EQ(popup->property("y").toDouble(), c.y);
        // The frame is expected to be exactly as tall as the popup.
        EXPECT_EQ(child_in(field, "popupFrame")->height(), c.height);
        QQuickItem* bar = child_in(field, "popupScrollBar");
        // The scroll bar's visibility settles only after layout, hence the wait.
        EXPECT_TRUE(wait_until([&] { return bar->isVisible() == c.scrolls; }));
        // Each list is closed before the next case, so only one is open at a time.
        QMetaObject::invokeMethod(popup, "close");
    }
}

TEST_F(WidgetsTest, PickingReportsEveryChoiceAndClosesTheList)
{
    // picks is replaced with a new array on each pick. Assigning a new array is what makes the QML
    // property report a change.
    show(R"(
property var picks: []
ComboField { objectName: "baud"; x: 20; y: 20; width: 100; editable: true; model: ["9600", "115200"]; current_index: 1
             edit_text: "1234"; onPicked: (i) => picks = picks.concat([i]) }
ComboField { objectName: "plain"; x: 300; y: 20; width: 100; model: ["x"]; current_index: 5 })");
    QQuickItem* baud = item("baud");
    // A typed value outside the list stays until a row is picked.
    EXPECT_EQ(baud->property("edit_text").toString(), "1234");
    // The editable field opens from its caret only.
    click(baud, {20, 11});
    EXPECT_EQ(baud->property("popup").value<QObject*>(), nullptr);
    // width - 8 lands in the caret area at the field's right edge, which does open the list.
    click(baud, {baud->width() - 8, 11});
    ASSERT_NE(baud->property("popup").value<QObject*>(), nullptr);
    ASSERT_TRUE(wait_until([&] { return list_items(baud, "rowText").size() == 2; }));
    QList<QQuickItem*> rows = list_items(baud, "rowText");
    ASSERT_EQ(rows.size(), 2);
    // Row order in the item tree is not assumed. The row reading "115200" is index 1, the current
    // one.
    QQuickItem* current_row = rows[0]->property("text").toString() == "115200" ? rows[0] : rows[1];
    click(current_row);
    EXPECT_EQ(baud->property("popup").value<QObject*>(), nullptr);
    // Picking copies the row's text over the typed "1234".
    EXPECT_EQ(baud->property("edit_text").toString(), "115200");
    EXPECT_EQ(baud->property("current_index").toInt(), 1);
    // Picking the current row again still reports it.
    EXPECT_EQ(window->property("picks").toList(), QVariantList{1});

    // Out of range: "----" in the empty-value colour; switched off: no list at all.
    QQuickItem* plain = item("plain");
    // The value's visible text item is reached through this item's "item" property.
    QQuickItem* value = child_in(plain, "ComboValueText")->property("item").value<QQuickItem*>();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->property("text").toString(), "----");
    EXPECT_EQ(colour(value), QColor("#868B92"));
    // Disabled, the field opens no list on a click, and the value keeps the same empty-value
    // colour.
    plain->setProperty("enabled", false);
    click(plain);
    EXPECT_EQ(plain->property("popup").value<QObject*>(), nullptr);
    EXPECT_EQ(colour(value), QColor("#868B92"));
}

// ---- Panel button and indicator lamp ----

// Colour distance per channel, for gradients whose sampled rows fall between their stops.
bool near(QColor a, QColor b, int tolerance)
{
    // Absolute difference per channel, with alpha ignored. For example, #102030 and #121F30 are
    // near at tolerance 2.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
// Linear blend per channel, rounded to the nearest integer: at 0 it gives top, at 1 bottom. A red
// of 248 over 213 at 12.5 / 24 gives 248 - 35 * 0.5208 = 229.77, rounded to 230. Alpha is left at
// opaque.
QColor mix(QColor top, QColor bottom, double at)
{
    auto channel = [at](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * at)); };
    return {channel(top.red(), bottom.red()), channel(top.green(), bottom.green()), channel(top.blue(), bottom.blue())};
}

TEST_F(WidgetsTest, PanelButtonLooksByStateInBothThemes)
{
    show(R"(
PanelButton { objectName: "normal"; x: 20; y: 20; width: 100; height: 24; text: "Write" }
PanelButton { objectName: "hovered"; x: 20; y: 60; width: 100; height: 24; text: "Write" }
PanelButton { objectName: "down"; x: 20; y: 100; width: 100; height: 24; text: "Write"; active: true }
PanelButton { objectName: "disabled"; x: 20; y: 140; width: 100; height: 24; text: "Dump"; enabled: false }
PanelButton { objectName: "accented"; x: 20; y: 180; width: 100; height: 24; text: "Read"; accent: true; active: true }
PanelButton { objectName: "accent off"; x: 20; y: 220; width: 100; height: 24; text: "Read"; accent: true; enabled: false })");
    // Expected gradient stops, highlight line, caption colour, border colour and blur for one
    // button in one theme.
    struct Look {
        const char* button;
        bool day;
        const char* top;
        const char* bottom;
        const char* highlight;
        const char* caption;
        const char* border;
        double blur;
    };
    const std::vector<Look> looks{
        {"normal", true, "#F8F9FA", "#D5D8DC", "#FFFFFF", "#2A2D31", "#9AA0A7", 2},
        {"hovered", true, "#FFFFFF", "#E6E8EB", "#FFFFFF", "#2A2D31", "#9AA0A7", 2},
        {"down", true, "#C4C8CD", "#D8DBDF", "#B9BDC2", "#1F2226", "#9AA0A7", 0},
        {"disabled", true, "#E6E8EB", "#E2E4E7", "#F0F1F3", "#9AA0A7", "#9AA0A7", 2},
        {"accented", true, "#C4C8CD", "#D8DBDF", "#B9BDC2", "#1F2226", "#008000", 6},
        // Switched off, an accented button looks like any switched-off one.
        {"accent off", true, "#E6E8EB", "#E2E4E7", "#F0F1F3", "#9AA0A7", "#9AA0A7", 2},
        {"normal", false, "#5A5E64", "#3E4146", "#7A7E85", "#E4E6E9", "#1C1D20", 2},
        {"hovered", false, "#666A71", "#46494E", "#7A7E85", "#E4E6E9", "#1C1D20", 2},
        {"down", false, "#2F3236", "#42454A", "#26282B", "#F2F4F6", "#1C1D20", 0},
        {"disabled", false, "#46494E", "#393B3F", "#5A5D62", "#8A8E95", "#1C1D20", 2},
        {"accented", false, "#2F3236", "#42454A", "#26282B", "#F2F4F6", "#3FBF78", 6},
        {"accent off", false, "#46494E", "#393B3F", "#5A5D62", "#8A8E95", "#1C1D20", 2},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(std::string(look.button) + (look.day ? " day" : " night"));
        // The theme is set per case, so day and night rows can be checked against the same six
        // buttons.
        state.set_day_theme(look.day);
        QQuickItem* button = item(look.button);
        // The pointer first visits the button. For every case but "hovered" it then moves to a
        // spot away from all buttons, and the wait below confirms the hover state before the frame
        // is grabbed.
        QTest::mouseMove(window.get(), button->mapToScene({50, 12}).toPoint());
        if (qstrcmp(look.button, "hovered") != 0)
            QTest::mouseMove(window.get(), {700, 500});
        ASSERT_TRUE(
            wait_until([&] { return button->property("hovered").toBool() == (qstrcmp(look.button, "hovered") == 0); }));
        // The grabbed frame is the rendered result, so these checks cover painting and not just
        // property values.
        const QImage shot = window->grabWindow();
        const QPoint at = button->mapToScene({0, 0}).toPoint();
        // Row 1 is the highlight line, inset 3 px; row 12 lies halfway down the gradient.
        EXPECT_EQ(shot.pixelColor(at + QPoint(50, 1)), QColor(look.highlight));
        EXPECT_NE(shot.pixelColor(at + QPoint(2, 1)), QColor(look.highlight)) << "the highlight starts 3 px in";
        // Pixel row 12 is compared with the blend at 12.5 / 24, the pixel's centre over the 24 px
        // height. A tolerance of 3 absorbs the gradient's own rounding.
        EXPECT_TRUE(near(shot.pixelColor(at + QPoint(6, 12)), mix(QColor(look.top), QColor(look.bottom), 12.5 / 24), 3))
            << shot.pixelColor(at + QPoint(6, 12)).name().toStdString();
        // Column 0 on the middle row is the border.
        EXPECT_EQ(shot.pixelColor(at + QPoint(0, 12)), QColor(look.border));
        QQuickItem* caption = item_in(button, "caption");
        EXPECT_EQ(colour(caption), QColor(look.caption));
        // The caption's font family differs between day and night.
        EXPECT_EQ(caption->property("font").value<QFont>().family(), look.day ? "Segoe UI" : "Segoe UI Semibold");
        // The blur is read from the button's first child item: 0 when pressed, 6 for an active
        // accented button, and 2 for the rest of the table.
        EXPECT_EQ(required(button->childItems().value(0), "child item", place_of(button))->property("blur").toDouble(),
                  look.blur);
    }
}

TEST_F(WidgetsTest, PanelButtonClicksOnReleaseInsideWhileEnabled)
{
    show(R"(
property int clicks: 0
PanelButton { objectName: "button"; x: 20; y: 20; width: 100; height: 24; text: "Write"; onClicked: clicks++ })");
    QQuickItem* button = item("button");
    const QPoint inside = button->mapToScene({50, 12}).toPoint();
    // Pressing inside shows the pressed look at once.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(button->property("down").toBool());
    // Dragging out and releasing outside gives no click and clears the pressed look.
    QTest::mouseMove(window.get(), {400, 300});
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, {400, 300});
    EXPECT_EQ(window->property("clicks").toInt(), 0);
    EXPECT_FALSE(button->property("down").toBool());
    click(button);
    EXPECT_EQ(window->property("clicks").toInt(), 1);
    // Switched off it neither clicks nor looks pressed.
    button->setProperty("enabled", false);
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_FALSE(button->property("down").toBool());
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(window->property("clicks").toInt(), 1);
}

TEST_F(WidgetsTest, LampAndCaptionStayCentredInTheirRow)
{
    show(R"(
PanelButton { objectName: "tab"; x: 20; y: 20; width: 120; height: 26; text: "AUTO"; lamp: true; lamp_lit: false }
PanelButton { objectName: "port"; x: 20; y: 60; width: 156; height: 50; text: "OPEN"; lamp: true; lamp_colour: Theme.lamp_red; lamp_lit: false }
PanelButton { objectName: "plain"; x: 20; y: 120; width: 100; height: 24; text: "Write" }
PanelButton { objectName: "natural"; x: 20; y: 160; text: "A LONGER CAPTION"; lamp: true })");
    struct Case {
        const char* button;
        double height;
        bool lamp;
    };
    // For each button the caption, and the lamp if there is one, must be centred as one group.
    for (const Case& c : {Case{"tab", 26, true}, Case{"port", 50, true}, Case{"plain", 24, false}}) {
        SCOPED_TRACE(c.button);
        QQuickItem* button = item(c.button);
        QQuickItem* caption = item_in(button, "caption");
        // The caption width is rounded up, and 13 is the 7 px lamp plus the 6 px gap. A 120 px tab
        // with a 40 px caption gives a group of 53 starting at 33.5, with the caption at 46.5.
        const double caption_width = std::ceil(caption->implicitWidth());
        const double group = caption_width + (c.lamp ? 13 : 0);
        const double start = (button->width() - group) / 2;
        EXPECT_EQ(caption->mapToItem(button, {0, 0}).x(), start + (c.lamp ? 13 : 0));
        // The caption spans the whole button height.
        EXPECT_EQ(caption->height(), c.height);
        // Unlike item_in, this lookup is checked for null, because a button without a lamp has no
        // body.
        QQuickItem* body = find_item(button, "body");
        if (!c.lamp) {
            EXPECT_EQ(body, nullptr);
            continue;
        }
        ASSERT_NE(body, nullptr);
        // The 7 x 7 lamp sits at the group's start, centred vertically: in the 50 px port button
        // its top is at 21.5.
        EXPECT_EQ(body->mapRectToItem(button, {0, 0, 7, 7}), QRectF(start, (c.height - 7) / 2, 7, 7));
    }
    // The natural width: 9 free on either side, the lamp 7 and 6 apart from the caption.
    QQuickItem* natural = item("natural");
    EXPECT_EQ(natural->implicitWidth(), std::ceil(item_in(natural, "caption")->implicitWidth()) + 31);

    // An unlit red lamp shows red at value / 1.7, by day and by night.
    for (const auto& [day, dark] : {std::pair{true, "#871D1A"}, std::pair{false, "#962C2C"}}) {
        state.set_day_theme(day);
        // The body is looked up again after each theme change before its pixel is sampled.
        QQuickItem* body = item_in(item("port"), "body");
        const QImage shot = window->grabWindow();
        // The renderer puts the disc on whole pixels; (4, 4) is clear of its rim and its spot.
        const QPointF at = body->mapToScene({0, 0});
        // The rounded scene position plus (4, 4) falls inside the disc.
        EXPECT_EQ(shot.pixelColor(qRound(at.x()) + 4, qRound(at.y()) + 4), QColor(dark)) << day;
        EXPECT_EQ(body->property("border").value<QObject*>()->property("color").value<QColor>(),
                  QColor(day ? "#5A5F66" : "#111214"));
    }
}

// ---- Text field ----

TEST_F(WidgetsTest, UndoIsSwallowedOnceTheProgramSetTheText)
{
    show(R"(
property string preset: "preset"
TextField { objectName: "set"; x: 20; y: 20; width: 200; text: preset }
TextField { objectName: "typed"; x: 20; y: 60; width: 200; placeholder_text: "type here" }
ComboField { objectName: "combo"; x: 20; y: 100; width: 200; editable: true; edit_text: preset })");
    // The text field, and the editable drop-down's value, each holding the program's text.
    for (QQuickItem* set : {item("set"), item_in(item("combo"), "ComboValueInput")->childItems().value(0)}) {
        // For the combo, the editable value is the first child of its ComboValueInput.
        ASSERT_NE(set, nullptr);
        set->forceActiveFocus();
        // End, then X, appends a typed character to the program-set text, giving the input
        // something it could undo.
        QTest::keyClick(window.get(), Qt::Key_End);
        QTest::keyClick(window.get(), Qt::Key_X);
        EXPECT_EQ(set->property("text").toString(), "presetx");
        // Each on its own: an undo that a redo then takes back would look the same.
        for (Qt::KeyboardModifiers mods :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Y}) {
                QTest::keyClick(window.get(), key, mods);
                // Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and Ctrl+Shift+Y each leave "presetx" as it was.
                EXPECT_EQ(set->property("text").toString(), "presetx") << set->objectName().toStdString();
            }
        }
    }

    // Only ever typed: the input's own undo works, and the placeholder comes and goes.
    QQuickItem* typed = item("typed");
    QQuickItem* placeholder = child_in(typed, "placeholder");
    // The placeholder shows while the field is empty.
    EXPECT_TRUE(placeholder->isVisible());
    typed->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_A);
    EXPECT_FALSE(placeholder->isVisible());
    // Here Ctrl+Z removes the typed "A" and the placeholder returns.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(typed->property("text").toString(), "");
    EXPECT_TRUE(placeholder->isVisible());
}

TEST_F(WidgetsTest, TextFieldColoursFollowItsState)
{
    show(R"(
TextField { objectName: "ro"; x: 20; y: 20; width: 200; text: "abc"; read_only: true }
TextField { objectName: "off"; x: 20; y: 60; width: 200; text: "abc"; enabled: false })");
    QQuickItem* ro_input = child_in(item("ro"), "textInput");
    QQuickItem* off_input = child_in(item("off"), "textInput");
    // Read-only and disabled fields each get their own text colour.
    EXPECT_EQ(colour(ro_input), QColor("#868B92"));
    EXPECT_EQ(colour(off_input), QColor("#A7ACB2"));
    item("ro")->forceActiveFocus();
    // A key sent to the focused read-only field changes no text and does not switch the field into
    // editing.
    QTest::keyClick(window.get(), Qt::Key_Q);
    EXPECT_EQ(item("ro")->property("text").toString(), "abc");
    EXPECT_FALSE(item("ro")->property("editing").toBool());
}

// The bevelled frame of a text field and a drop-down field, its face and border by state,
// and the drop-down's caret, in both themes: a face dims where the field takes no input, the
// border turns green while a text field takes the keys or the pointer is over a drop-down,
// and the caret, a triangle 8 wide and 5 high, is green while the drop-down is enabled.
TEST_F(WidgetsTest, FieldFramesFacesAndCaretsByStateInBothThemes)
{
    show(R"(
TextField { objectName: "editable"; x: 20; y: 20; width: 200; text: "abc" }
TextField { objectName: "editing"; x: 20; y: 60; width: 200; text: "abc" }
TextField { objectName: "read only"; x: 20; y: 100; width: 200; text: "abc"; read_only: true }
TextField { objectName: "off"; x: 20; y: 140; width: 200; text: "abc"; enabled: false }
ComboField { objectName: "drop-down"; x: 300; y: 20; width: 120; model: ["x"] }
ComboField { objectName: "hovered"; x: 300; y: 60; width: 120; model: ["x"] }
ComboField { objectName: "drop-down off"; x: 300; y: 100; width: 120; model: ["x"]; enabled: false })");
    // Only "editing" holds focus, given to its inner input, which is what turns its border green.
    child_in(item("editing"), "textInput")->forceActiveFocus();
    struct Look {
        const char* field;
        bool day;
        const char* face;
        const char* border;
        // Expected face and border colours; caret is the expected caret colour, or null for a text
        // field.
        const char* caret; // none for a text field
    };
    const Look looks[] = {
        {"editable", true, "#F4F9F5", "#8FA596", nullptr},
        {"editing", true, "#F4F9F5", "#008000", nullptr},
        {"read only", true, "#E4E9E6", "#8FA596", nullptr},
        {"off", true, "#E4E9E6", "#8FA596", nullptr},
        {"drop-down", true, "#F4F9F5", "#8FA596", "#008000"},
        {"hovered", true, "#F4F9F5", "#008000", "#008000"},
        {"drop-down off", true, "#E4E9E6", "#8FA596", "#9CBFA9"},
        {"editable", false, "#0E1A12", "#050806", nullptr},
        {"editing", false, "#0E1A12", "#3FBF78", nullptr},
        {"read only", false, "#0A120D", "#050806", nullptr},
        {"off", false, "#0A120D", "#050806", nullptr},
        {"drop-down", false, "#0E1A12", "#050806", "#3FBF78"},
        {"hovered", false, "#0E1A12", "#3FBF78", "#3FBF78"},
        {"drop-down off", false, "#0A120D", "#050806", "#2C5A40"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(std::string(look.field) + (look.day ? " day" : " night"));
        state.set_day_theme(look.day);
        QQuickItem* field = item(look.field);
        const bool hover = qstrcmp(look.field, "hovered") == 0;
        // The pointer rests over "hovered" only and stays well away from every other field.
        QTest::mouseMove(window.get(), hover ? field->mapToScene({30, 11}).toPoint() : QPoint(700, 500));
        if (look.caret != nullptr) {
            // Hover is waited on only for drop-downs, since only their border follows the pointer.
            ASSERT_TRUE(wait_until([&] { return field->property("hovered").toBool() == hover; }));
        }
        const QImage shot = window->grabWindow();
        const QPoint at = field->mapToScene({0, 0}).toPoint();
        // Every sample is taken on the field's middle row.
        const int middle = static_cast<int>(field->height()) / 2;
        // The face starts 1 px in, behind its 1 px border; the text starts 7 px further.
        EXPECT_EQ(shot.pixelColor(at + QPoint(1, middle)), QColor(look.border));
        EXPECT_EQ(shot.pixelColor(at + QPoint(4, middle)), QColor(look.face));
        // width - 2 mirrors column 1 on the right edge, which must also show the border.
        EXPECT_EQ(shot.pixelColor(at + QPoint(static_cast<int>(field->width()) - 2, middle)), QColor(look.border));
        if (look.caret == nullptr)
            continue;
        // The caret area is the last 9 px before the 6 px inset, the caret at 0.5, 7.5 in it:
        // filled across its top, down to its tip in the middle, nothing beside the tip.
        const QPoint caret = at + QPoint(static_cast<int>(field->width()) - 1 - 6 - 9, 1 + 7);
        // A tolerance of 8 allows for anti-aliasing on the triangle's sloped sides.
        EXPECT_TRUE(near(shot.pixelColor(caret + QPoint(4, 2)), QColor(look.caret), 8))
            << shot.pixelColor(caret + QPoint(4, 2)).name().toStdString();
        for (const QPoint across : {QPoint(2, 1), QPoint(6, 1)})
            EXPECT_TRUE(near(shot.pixelColor(caret + across), QColor(look.caret), 8))
                << across.x() << ": " << shot.pixelColor(caret + across).name().toStdString();
        // (4, 5) is the tip row in the middle, which must still be painted and so must not match
        // the face.
        EXPECT_FALSE(near(shot.pixelColor(caret + QPoint(4, 5)), QColor(look.face), 8))
            << "the tip reaches down 5 px: " << shot.pixelColor(caret + QPoint(4, 5)).name().toStdString();
        EXPECT_EQ(shot.pixelColor(caret + QPoint(1, 5)), QColor(look.face)) << "nothing beside the tip";
    }
}

// ---- Wheel ----

// What a wheel turn or a touchpad swipe scrolls, the same rule for every scroller: the
// device's own pixels when it gives any, on both axes, else three of the scroller's lines a
// notch (120 eighths of a degree). The log and its bars count rows of 19, the lists and
// pages of the standard scroll views steps of 20.
TEST_F(WidgetsTest, AWheelTurnIsTheDevicesPixelsElseThreeLinesANotch)
{
    // WheelTurn is held as a QML value, so its script functions can be called from C++.
    show("property QtObject turn: WheelTurn");
    QObject* turn = window->property("turn").value<QObject*>();
    ASSERT_NE(turn, nullptr);
    // The function is taken from the script wrapper so it can be called with explicit arguments.
    const QJSValue pixels = engine.toScriptValue(turn).property("pixels");
    struct Case {
        const char* what;
        QPoint pixels;
        QPoint angle;
        double line;
        QPointF scrolled;
    };
    // Worked numbers: -120 eighths is one notch, three lines of 19, so -57. An angle of 15 is an
    // eighth of a notch, 3 * 19 / 8 = 7.125. Pixels on either axis replace the whole angle,
    // including the other axis.
    const Case cases[] = {
        {"a notch down over the log", {0, 0}, {0, -120}, 19, {0, -57}},
        {"a notch down over a list", {0, 0}, {0, -120}, 20, {0, -60}},
        {"two notches sideways and one up", {0, 0}, {-240, 120}, 20, {-120, 60}},
        {"an eighth of a notch", {0, 0}, {0, 15}, 19, {0, 7.125}},
        {"no turn at all", {0, 0}, {0, 0}, 19, {0, 0}},
        {"a touchpad's pixels", {0, -7}, {0, -120}, 19, {0, -7}},
        {"pixels on one axis are the whole turn", {5, 0}, {0, -120}, 20, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Arguments in order: pixel delta, angle delta, line height.
        const QJSValueList turned{engine.toScriptValue(QPointF(c.pixels)), engine.toScriptValue(QPointF(c.angle)),
                                  QJSValue(c.line)};
        const QPointF scrolled = pixels.call(turned).toVariant().toPointF();
        // Exact comparison is used: every expected value, 7.125 included, is exact in binary.
        EXPECT_EQ(scrolled.x(), c.scrolled.x());
        EXPECT_EQ(scrolled.y(), c.scrolled.y());
    }

    // The standard scroll views: with Shift, a turn with no sideways part goes sideways.
    const QJSValue view_pixels = engine.toScriptValue(turn).property("view_pixels");
    struct ShiftCase {
        const char* what;
        QPoint pixels;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        QPointF scrolled;
    };
    // Views use lines of 20. With Shift, only a turn whose x part is zero moves to the x axis, and
    // the y sign carries over. (120, -120) keeps both parts, giving (60, -60).
    const ShiftCase shift_cases[] = {
        {"a notch down", {0, 0}, {0, -120}, Qt::NoModifier, {0, -60}},
        {"a notch down with Shift", {0, 0}, {0, -120}, Qt::ShiftModifier, {-60, 0}},
        {"a swipe down with Shift", {0, -7}, {0, -120}, Qt::ShiftModifier, {-7, 0}},
        {"a sideways notch with Shift", {0, 0}, {120, -120}, Qt::ShiftModifier, {60, -60}},
    };
    for (const ShiftCase& c : shift_cases) {
        SCOPED_TRACE(c.what);
        const QJSValueList turned{engine.toScriptValue(QPointF(c.pixels)), engine.toScriptValue(QPointF(c.angle)),
                                  QJSValue(static_cast<int>(c.modifiers.toInt()))};
        const QPointF scrolled = view_pixels.call(turned).toVariant().toPointF();
        EXPECT_EQ(scrolled.x(), c.scrolled.x());
        EXPECT_EQ(scrolled.y(), c.scrolled.y());
    }
}

// ---- Settings dialog ----

class SettingsDialogTest : public WidgetsTest {
protected:
    // Row count and log size are set before show(), so the first dialog reads 1100 and 0. The
    // handler is installed before any OK can be pressed.
    void SetUp() override
    {
        state.set_row_count(1100);
        state.set_log_size(0);
        install_settings_handler();
        show(R"(DialogLayer { anchors.fill: parent })");
    }
    // Each increment asks the DialogLayer for a dialog. A second increment while one is open still
    // leaves a single, fresh one.
    void open() { state.set_settings_open_counter(state.settings_open_counter() + 1); }
    QList<QQuickItem*> open_cards() const { return items("settingsCard"); }
    // The open dialog's card; the test fails when none is open.
    QQuickItem* card() const
    {
        return required(open_cards().value(0), element_named("settingsCard"), place_of(window.get()));
    }
    void type_row_count(const QString& text)
    {
        // Ctrl+A selects the field's text, so the typed characters replace it. Each QChar is sent
        // as a Latin-1 key, which covers the digits and letters used here.
        QQuickItem* field = item_in(card(), "rowCountField");
        field->forceActiveFocus();
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        for (QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    void press(const char* button) { click(item_in(card(), button)); }
};

TEST_F(SettingsDialogTest, RefusedRowCountKeepsTheDialogOpenUntilCorrected)
{
    open();
    ASSERT_EQ(open_cards().size(), 1);
    // The height before any note is kept, so the growth a refusal causes can be measured.
    const double closed_height = card()->height();
    // Centred across the window, a third of the free height above it.
    EXPECT_EQ(card()->mapToScene({0, 0}).x(), (800 - 270) / 2.0);
    EXPECT_NEAR(card()->mapToScene({0, 0}).y(), (600 - closed_height) / 3.0, 1e-9);
    EXPECT_EQ(item_in(card(), "rowCountField")->property("text").toString(), "1100");
    // No note exists before a refusal.
    EXPECT_EQ(item("SettingsNoteText")->property("item").value<QObject*>(), nullptr);

    // Zero is refused by check_settings_texts, so the dialog must stay open with the refusal text.
    type_row_count("0");
    press("okButton");
    // Settling lets any deferred deletion finish before the cards are counted.
    settle();
    ASSERT_EQ(open_cards().size(), 1);
    QQuickItem* note = item("SettingsNoteText")->property("item").value<QQuickItem*>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->property("text").toString(), "Row Count must be a whole number of at least 1");
    EXPECT_EQ(colour(note), QColor("#E5322D"));
    // The note adds 6 px of spacing plus its own height rounded up.
    EXPECT_EQ(card()->height(), closed_height + 6 + std::ceil(note->implicitHeight()));
    // The refused value never reaches AppState.
    EXPECT_EQ(state.row_count(), 1100);

    // A valid count is accepted: the dialog closes and the value is applied.
    type_row_count("500");
    press("okButton");
    EXPECT_TRUE(open_cards().isEmpty());
    EXPECT_EQ(state.row_count(), 500);
}

TEST_F(SettingsDialogTest, TwoOpeningsLeaveOneFreshDialog)
{
    open();
    // The typed 42 must not survive the second opening.
    type_row_count("42");
    open();
    ASSERT_EQ(open_cards().size(), 1);
    EXPECT_EQ(item_in(card(), "rowCountField")->property("text").toString(), "1100");

    // Cancel after a refusal: closed, nothing applied, the next opening starts from AppState.
    type_row_count("x");
    press("okButton");
    // Cancel closes the dialog even while it shows a refusal.
    press("cancelButton");
    EXPECT_TRUE(open_cards().isEmpty());
    open();
    EXPECT_EQ(item_in(card(), "rowCountField")->property("text").toString(), "1100");
    EXPECT_EQ(item("SettingsNoteText")->property("item").value<QObject*>(), nullptr);
}

TEST_F(SettingsDialogTest, EscapeOrAClickOutsideChangesNothing)
{
    open();
    // Toggling the check changes only the dialog's copy, never AppState.
    click(item_in(card(), "timestampCheck"));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(open_cards().isEmpty());
    open();
    // The point (5, 5) lies outside the card, so the click lands on the layer around it.
    click_at({5, 5});
    EXPECT_TRUE(open_cards().isEmpty());
    EXPECT_EQ(accepted_calls, 0);
    // Neither way out called the handler, so show_timestamps still reads true.
    EXPECT_TRUE(state.show_timestamps());
}

TEST_F(SettingsDialogTest, NightThemeOpensWithDarkModeOnAndKeepsIt)
{
    state.set_day_theme(false);
    // The Dark Mode row is shown only when AppState asks for it.
    state.set_dark_mode_row_visible(true);
    open();
    QQuickItem* row = item("DarkModeRow")->property("item").value<QQuickItem*>();
    ASSERT_NE(row, nullptr);
    // By night the Dark Mode check opens already ticked.
    EXPECT_TRUE(child_in(row, "darkModeCheck")->property("checked").toBool());
    EXPECT_EQ(colour(card()), QColor("#3E4146"));
    // OK passes day = false back through the handler, so the night theme is kept.
    press("okButton");
    EXPECT_EQ(accepted_calls, 1);
    EXPECT_FALSE(state.day_theme());

    // Without the row the dialog has three rows and no Dark Mode row; the Cancel button
    // never holds a lamp, OK always one.
    state.set_dark_mode_row_visible(false);
    open();
    EXPECT_EQ(item("DarkModeRow")->property("item").value<QObject*>(), nullptr);
    // The lamp is reached through an "item" property, which is null for Cancel.
    EXPECT_EQ(child_in(item_in(card(), "cancelButton"), "lamp")->property("item").value<QObject*>(), nullptr);
    EXPECT_NE(child_in(item_in(card(), "okButton"), "lamp")->property("item").value<QObject*>(), nullptr);
}

TEST_F(SettingsDialogTest, PublishesItsTextsToScreenReaders)
{
    open();
    QStringList names;
    // Collects the accessible names of every visual descendant that reports the static-text role
    // and a non-empty name.
    for (QQuickItem* text : visual_descendants(card())) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(text);
        if (a != nullptr && a->role() == QAccessible::StaticText && !a->text(QAccessible::Name).isEmpty())
            names << a->text(QAccessible::Name);
    }
    for (const char* expected : {"Global Settings", "Row Count:", "Log Size:", "KB", "Timestamp:", "Cancel", "OK"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected;
}

// ---- WARNING popup ----

class ConfirmPopupTest : public WidgetsTest {
protected:
    void SetUp() override
    {
        // The abort handler only counts, so each test can tell whether OK reached the controller.
        state.handlers().abort_monitor = [this] { ++aborts; };
        show(R"(DialogLayer { anchors.fill: parent })");
    }
    // Each increment asks for the popup again. Two asks in a row still give one panel.
    void ask() { state.set_close_confirm_counter(state.close_confirm_counter() + 1); }
    QList<QQuickItem*> panels() const { return items("warningPanel"); }
    // The open popup's panel; the test fails when none is open.
    QQuickItem* open_panel() const
    {
        return required(panels().value(0), element_named("warningPanel"), place_of(window.get()));
    }
    int aborts = 0;
};

TEST_F(ConfirmPopupTest, OnlyOkAborts)
{
    ask();
    ask();
    ASSERT_EQ(panels().size(), 1);
    QQuickItem* panel = panels()[0];
    // The panel is 320 px wide, so its x is (800 - 320) / 2 = 240 and its y is a third of the free
    // height.
    EXPECT_EQ(panel->width(), 320);
    EXPECT_EQ(panel->mapToScene({0, 0}).x(), (800 - 320) / 2.0);
    EXPECT_NEAR(panel->mapToScene({0, 0}).y(), (600 - panel->height()) / 3.0, 1e-9);
    EXPECT_EQ(item_in(panel, "warningMessage")->property("text").toString(),
              "Monitor ongoing, please confirm to abort.");
    // OK keeps the 50 px minimum; both buttons end at the right margin, 6 apart.
    QQuickItem* ok = item_in(panel, "okButton");
    QQuickItem* cancel = item_in(panel, "cancelButton");
    EXPECT_EQ(ok->width(), 50);
    // OK's right edge is at 320 - 14 = 306 of the panel.
    EXPECT_EQ(ok->mapToItem(panel, {ok->width(), 0}).x(), 320 - 14);
    // Cancel's right edge plus 6 meets OK's left edge.
    EXPECT_EQ(cancel->mapToItem(panel, {cancel->width() + 6, 0}).x(), ok->mapToItem(panel, {0, 0}).x());

    // A click inside the popup but off the buttons does nothing.
    click(panel, {5, 5});
    EXPECT_EQ(panels().size(), 1);
    // Escape closes the popup without aborting.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(panels().isEmpty());
    ask();
    // A click outside the panel closes it without aborting.
    click_at({5, 5});
    EXPECT_TRUE(panels().isEmpty());
    ask();
    // A fresh panel is looked up after each ask, since the earlier one was destroyed.
    click(item_in(open_panel(), "cancelButton"));
    EXPECT_TRUE(panels().isEmpty());
    EXPECT_EQ(aborts, 0);

    ask();
    // Only OK calls abort_monitor, exactly once, and closes the popup.
    click(item_in(open_panel(), "okButton"));
    EXPECT_TRUE(panels().isEmpty());
    EXPECT_EQ(aborts, 1);
}

TEST_F(ConfirmPopupTest, ThemeFlipRecoloursTheOpenPopup)
{
    ask();
    QQuickItem* panel = panels().value(0);
    ASSERT_NE(panel, nullptr);
    QQuickItem* title = item_in(panel, "warningTitle");
    EXPECT_EQ(colour(title), QColor("#F29A12"));
    EXPECT_EQ(colour(panel), QColor("#D5D8DC"));
    // Flipping the theme while the popup is open recolours both the title and the panel in place.
    state.set_day_theme(false);
    EXPECT_EQ(colour(title), QColor("#FFB547"));
    EXPECT_EQ(colour(panel), QColor("#3E4146"));
}

} // namespace
} // namespace kelvo
