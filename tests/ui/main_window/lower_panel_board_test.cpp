// The window's lower half with the real controller against the board stand-in: what opening
// the port locks, what the command row sends, the line counter and the auto-scroll switch.
#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include "app/desktop/qml_desktop.hpp"
#include "tests/app/support/controller_harness.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {
namespace {

class LowerPanelBoardTest : public ControllerHarness {
protected:
    void SetUp() override
    {
        AppState::set_qml_instance(&state);
        QmlDesktop::set_qml_instance(&window_desktop);
        window = load_window(engine, QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_NO_FATAL_FAILURE(start());
        controller->attach_window(*window);
        ASSERT_TRUE(tick_until([&] { return state.port_list() != nullptr && state.port_list()->rowCount() == 1; }));
    }
    void TearDown() override
    {
        if (controller)
            controller->shut_down();
    }

    QQuickItem* item(const char* name) const { return item_in(window->contentItem(), name); }
    void click(const char* name) { click_centre(window, item(name)); }
    QString text_of(const char* name) const { return item(name)->property("text").toString(); }
    // Whether a drop-down field showed its list for the last click; closes it again.
    bool opened_list(const char* name)
    {
        click(name);
        QCoreApplication::processEvents();
        auto* popup = item(name)->property("popup").value<QObject*>();
        if (popup == nullptr)
            return false;
        QTest::keyClick(window, Qt::Key_Escape);
        return true;
    }

    QmlDesktop window_desktop;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(LowerPanelBoardTest, OpeningThePortLocksTheLineSettingsButNotTheEncoding)
{
    EXPECT_EQ(text_of("serialCaption"), "SERIAL");
    EXPECT_TRUE(opened_list("portField"));

    click("openButton");
    ASSERT_TRUE(tick_until([&] { return state.connected(); }));
    EXPECT_EQ(text_of("serialCaption"), QStringLiteral("SERIAL  \u2014  LOCKED WHILE OPEN"));
    EXPECT_EQ(text_of("openButton"), "CLOSE");
    EXPECT_EQ(text_of("connectionText"), "CONNECTED");
    for (const char* locked : {"portField", "baudField", "dataBitsField", "parityField", "stopBitsField"}) {
        EXPECT_FALSE(item(locked)->isEnabled()) << locked;
        EXPECT_FALSE(opened_list(locked)) << locked;
    }
    // BAUD cannot be typed into either.
    const QString baud = state.baud_text();
    click_centre(window, item_in(item("baudField"), "ComboValueInput"));
    QTest::keyClick(window, Qt::Key_5);
    EXPECT_EQ(state.baud_text(), baud);

    // ENCODING still opens; a pick switches the decoding at once, the port stays open.
    click("encodingField");
    ASSERT_NE(item("encodingField")->property("popup").value<QObject*>(), nullptr);
    QQuickItem* ascii = nullptr;
    for (QQuickItem* row : visual_descendants(item("popupFrame")))
        if (row->property("row_text").toString() == "ASCII")
            ascii = row;
    ASSERT_NE(ascii, nullptr);
    click_centre(window, ascii);
    EXPECT_EQ(state.encoding_index(), 1);
    EXPECT_TRUE(state.connected());

    click("openButton");
    ASSERT_TRUE(tick_until([&] { return !state.connected(); }));
    EXPECT_EQ(text_of("serialCaption"), "SERIAL");
    EXPECT_TRUE(item("dataBitsField")->isEnabled());
    EXPECT_EQ(text_of("connectionText"), "DISCONNECTED");
}

// An adapter plugged in while the window is up shows in PORT's list by the next once-a-second
// refresh, with nothing asked of the window.
TEST_F(LowerPanelBoardTest, APortPluggedInShowsInThePortListWithinTheRefresh)
{
    ports_present.push_back("/dev/ttyUSB7");
    const QString label = QStringLiteral("/dev/ttyUSB7: Serial Port");
    const auto listed = [&] {
        const QAbstractItemModel* labels = state.port_labels();
        for (int row = 0; labels != nullptr && row < labels->rowCount(); ++row)
            if (labels->index(row, 0).data().toString() == label)
                return true;
        return false;
    };
    EXPECT_FALSE(listed());
    // A second between refreshes, and some room for a tick that comes late.
    ASSERT_TRUE(tick_until(listed, std::chrono::milliseconds(1500)));

    click("portField");
    QStringList shown;
    for (QQuickItem* row : visual_descendants(item("popupFrame")))
        if (row->property("row_text").isValid())
            shown << row->property("row_text").toString();
    EXPECT_TRUE(shown.contains(label)) << shown.join(", ").toStdString();
}

TEST_F(LowerPanelBoardTest, CtrlShiftCSendsNothingWhileCtrlCInterrupts)
{
    click("openButton");
    ASSERT_TRUE(tick_until([&] { return state.connected(); }));
    item("cmdField")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    for (char c : {'A', 'T'})
        QTest::keyClick(window, c);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(board.wait_for_line("AT"));
    EXPECT_EQ(board.received(), "AT\r\n"); // nothing went out before the line
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(board.wait_for_bytes("AT\r\n\x03"));
    // An empty line is sent too.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(board.wait_for_bytes("AT\r\n\x03\r\n"));
}

// A paste that does not fit in CMD is not taken, and the status line says so; the board gets
// the typed command whole, never a cut one.
TEST_F(LowerPanelBoardTest, APasteTooLongForCmdIsToldAndNothingCutIsSent)
{
    click("openButton");
    ASSERT_TRUE(tick_until([&] { return state.connected(); }));
    item("cmdField")->forceActiveFocus();
    for (char c : {'A', 'T', 'I'})
        QTest::keyClick(window, c);
    QGuiApplication::clipboard()->setText(QString(2000000, QLatin1Char('x')));
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(state.status_text(), "Not taken: CMD holds at most 32767 characters");
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(board.wait_for_line("ATI"));
    EXPECT_EQ(board.received(), "ATI\r\n");
}

TEST_F(LowerPanelBoardTest, LineCounterAndAutoScrollFollowTheLog)
{
    state.set_row_count(3); // a small view, so that paused lines are held back
    click("openButton");
    ASSERT_TRUE(tick_until([&] { return state.connected(); }));
    for (const char* line : {"boot", "ready"})
        ASSERT_TRUE(board.send_text_line(0, line));
    ASSERT_TRUE(tick_until([&] { return state.line_count() == 2; }));
    EXPECT_EQ(text_of("lineCount"), "LINES 2/3");

    QQuickItem* caption = item_in(item("autoscrollButton"), "caption");
    const auto shown = [&] { return caption->property("text").toString().toStdString(); };
    EXPECT_EQ(shown(), "Auto-scroll: ON");
    click("autoscrollButton");
    EXPECT_EQ(shown(), "Auto-scroll: paused (click to resume)");
    for (const char* line : {"idle", "late"})
        ASSERT_TRUE(board.send_text_line(0, line));
    ASSERT_TRUE(tick_until([&] { return shown() == "Auto-scroll: paused, 1 new line (click to show)"; }));
    EXPECT_EQ(text_of("lineCount"), "LINES 3/3");
    click("autoscrollButton");
    EXPECT_EQ(shown(), "Auto-scroll: ON");
    ASSERT_TRUE(tick_until([&] { return state.line_count() == 3 && text_of("lineCount") == "LINES 3/3"; }));
}

} // namespace
} // namespace kelvo
