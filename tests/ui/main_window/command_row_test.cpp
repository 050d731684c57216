// The command row of the real window, headless: its place, and which keys it takes from the
// command field before the field sees them.
#include <QClipboard>
#include <QGuiApplication>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/ui/support/lower_half_fixture.hpp"

namespace kelvo {
namespace {

class CommandRowTest : public LowerHalfFixture {
protected:
    void SetUp() override
    {
        state.handlers().send_command = [this] { sent << state.command_text(); };
        state.handlers().send_ctrl_c = [this] { ++ctrl_c; };
        state.handlers().send_escape = [this] { ++escapes; };
        state.handlers().history_navigate = [this](bool up) { navigated.push_back(up); };
        state.handlers().command_too_long = [this](int limit) { too_long.push_back(limit); };
        show_window();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        field = item("cmdField");
        field->forceActiveFocus();
    }

    QStringList sent;
    int ctrl_c = 0;
    int escapes = 0;
    std::vector<bool> navigated;
    std::vector<int> too_long;
    QQuickItem* field = nullptr;
};

TEST_F(CommandRowTest, CaptionAndFieldStandWhereTheLayoutPutsThem)
{
    for (const QSize size : {QSize(1200, 760), QSize(1172, 614)}) {
        resize(size.width(), size.height());
        const double top = row_top(BodyRow::Command, size.height());
        EXPECT_EQ(window_rect(item("cmdCaption")), QRectF(10, top, 30, 24));
        EXPECT_EQ(window_rect(field), QRectF(48, top, size.width() - 58, 24));
    }
    EXPECT_EQ(item("cmdCaption")->property("horizontalAlignment").toInt(), Qt::AlignRight);
    EXPECT_EQ(name_of(item("cmdCaption")), "CMD");
    EXPECT_EQ(field->property("placeholder_text").toString(),
              "Type a command, press Enter to send, double-click a history entry to resend");
}

TEST_F(CommandRowTest, ControlKeysGoToTheBoardAndTheRestToTheField)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int ctrl_c, escapes;
        std::vector<bool> navigated;
    };
    const Case cases[] = {
        {Qt::Key_C, Qt::ControlModifier, 1, 0, {}},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 0, 0, {}}, // left to the field
        {Qt::Key_Escape, Qt::NoModifier, 0, 1, {}},
        {Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier, 0, 1, {}},
        {Qt::Key_Up, Qt::NoModifier, 0, 0, {true}},
        {Qt::Key_Up, Qt::AltModifier, 0, 0, {true}},
        {Qt::Key_Down, Qt::NoModifier, 0, 0, {false}},
        {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, 0, 0, {false}},
        {Qt::Key_X, Qt::NoModifier, 0, 0, {}},
    };
    for (const Case& c : cases) {
        ctrl_c = escapes = 0;
        navigated.clear();
        QTest::keyClick(window, c.key, c.modifiers);
        EXPECT_EQ(ctrl_c, c.ctrl_c) << c.key << " " << c.modifiers.toInt();
        EXPECT_EQ(escapes, c.escapes) << c.key << " " << c.modifiers.toInt();
        EXPECT_EQ(navigated, c.navigated) << c.key << " " << c.modifiers.toInt();
    }
    // Only the plain X reached the field as text.
    EXPECT_EQ(state.command_text(), "x");
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(CommandRowTest, CtrlCNeverCopiesAndEnterSendsEvenAnEmptyLine)
{
    for (char c : {'A', 'T', 'I'})
        QTest::keyClick(window, c);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier); // select everything
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ctrl_c, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(state.command_text(), "ATI");

    QTest::keyClick(window, Qt::Key_Return);
    state.set_command_text(""); // as the controller does after a send
    QTest::keyClick(window, Qt::Key_Enter);
    EXPECT_EQ(sent, (QStringList{"ATI", ""}));
    // A recall replaces what the field shows at once.
    state.set_command_text("AT+RST");
    EXPECT_EQ(field->property("text").toString(), "AT+RST");
}

// A popup takes the keys while it is open. However it closes (Escape, a chosen entry or row,
// a click outside), the next keys go to the field that had them before it opened.
TEST_F(CommandRowTest, KeysGoBackToTheFieldWhenAPopupCloses)
{
    QStringListModel ports(QStringList{"ttyUSB0", "ttyUSB1"});
    state.set_port_list(&ports);
    state.handlers().clear_log = [] {};
    settle();
    const auto escape = [this] { QTest::keyClick(window, Qt::Key_Escape); };
    // On the caption, which takes no keys itself.
    const auto press_outside = [this] { click(item("cmdCaption")); };
    struct Step {
        const char* what;
        std::function<void()> close;
        const char* opener;
    };
    const std::vector<Step> steps{
        {"EDIT, Escape", escape, "editMenuButton"},
        {"EDIT, Clear Log", [&] { click(item("menuEntryText")); }, "editMenuButton"},
        {"EDIT, a click outside", press_outside, "editMenuButton"},
        {"PORT list, Escape", escape, "portField"},
        {"PORT list, a row", [&] { click(item("rowText")); }, "portField"},
        {"PORT list, a click outside", press_outside, "portField"},
    };
    QString typed;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        click(item(step.opener));
        settle();
        ASSERT_FALSE(field->hasActiveFocus()) << "the popup did not take the keys";
        step.close();
        settle();
        typed += QLatin1Char('x');
        QTest::keyClick(window, Qt::Key_X);
        EXPECT_EQ(state.command_text(), typed);
        EXPECT_TRUE(field->hasActiveFocus());
    }
    state.set_port_list(nullptr);
    settle();
}

// CMD holds at most 32,767 characters. A paste that would make it longer is not taken at all,
// so a command is never sent cut short: the field keeps what it had, the controller is told
// (and says so on the status line), and Enter sends the typed text whole. One that fits is
// taken as pasted.
TEST_F(CommandRowTest, APasteThatDoesNotFitWholeIsNotTaken)
{
    for (const char c : std::string("AT+")) // typed first
        QTest::keyClick(window, c);
    ASSERT_EQ(state.command_text(), "AT+");
    const struct {
        int length;
        bool taken;
    } cases[] = {{2000000, false}, {32765, false}, {32764, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        too_long.clear();
        QGuiApplication::clipboard()->setText(QString(c.length, QLatin1Char('x')));
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        if (c.taken) {
            EXPECT_TRUE(too_long.empty());
            EXPECT_EQ(state.command_text().size(), 3 + c.length);
            EXPECT_EQ(field->property("text").toString(), state.command_text());
        } else {
            EXPECT_EQ(too_long, std::vector<int>{32767});
            EXPECT_EQ(state.command_text(), "AT+");
            EXPECT_EQ(field->property("text").toString(), "AT+");
        }
    }
    // The field still follows the state, and Enter sends what it shows.
    state.set_command_text("ATI");
    EXPECT_EQ(field->property("text").toString(), "ATI");
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"ATI"});
}

} // namespace
} // namespace kelvo
