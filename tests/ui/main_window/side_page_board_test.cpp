// The DEBUG and AUTO SCRIPT pages at work: the real window and controller against the board
// stand-in, driven by clicks and keys as a user drives them.
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/controller/controller.hpp"
#include "tests/app/support/controller_harness.hpp"
#include "tests/support/fake_board.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/ui/support/main_window_fixture.hpp"
#include "tests/ui/support/scroll_view.hpp"
#include "tests/ui/support/board_controller.hpp"

namespace kelvo {
namespace {

class SidePageBoardTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        state.set_day_theme(true);
        ASSERT_NO_FATAL_FAILURE(show_window());
        ASSERT_NO_FATAL_FAILURE(start_on_board(state, desktop, dir.path(), board.path(), *window, controller, "Board"));
        state.port_open_clicked();
        ASSERT_TRUE(wait_until([&] { return state.connected(); }));
    }
    void TearDown() override
    {
        // `controller` is still null if SetUp stopped before start_on_board filled it, so
        // shut_down runs only on a controller that was made.
        if (controller)
            controller->shut_down();
    }

    // Runs the event loop (and so the controller's poll) until `done` holds.
    static bool wait_until(const std::function<bool()>& done)
    {
        // At most 500 waits of 10 ms, about five seconds. The last call to `done` reports the
        // state at the end, so a condition that turns true on the final pass still counts.
        for (int i = 0; i < 500 && !done(); ++i)
            QTest::qWait(10);
        return done();
    }

    void open(const char* tab)
    {
        click(item(tab));
        settle();
    }
    // Wheels the side page until `target` is in view, then clicks it.
    void press(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(wheel_into_view(window, item("sidePageView"), target));
        click(target);
        settle();
    }
    // Replaces a field's text by typing, as a user does.
    void type_into(const char* field, const char* text)
    {
        // Clicks the field's inner textInput, then Ctrl+A and Delete clear any old text before
        // each character is typed as its own key.
        QQuickItem* input = item_in(item(field), "textInput");
        press(input);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Delete);
        for (const char* c = text; *c != '\0'; ++c)
            QTest::keyClick(window, *c);
    }
    QString digit(int bit) const
    {
        // Cells are named from the most significant end: bitCell0 shows bit 31 and bitCell31 shows
        // bit 0. For example, bit 4 lives in bitCell27.
        return item_in(item(QByteArray("bitCell" + QByteArray::number(31 - bit))), "bitDigit")
            ->property("text")
            .toString();
    }
    QString shown_bits() const
    {
        QString out;
        // Built from bit 31 down, so the string reads in the same order as the hex value.
        for (int bit = 31; bit >= 0; --bit)
            out += digit(bit);
        return out;
    }
    bool board_got(const char* line) { return board.wait_for_line(line); }

    TempDir dir;
    FakeBoard board;
    std::unique_ptr<Controller> controller;
};

TEST_F(SidePageBoardTest, MacReadShowsTheValueAndExactlyItsBits)
{
    open("debugTab");
    type_into("regAddressField", "40");
    press(item("readButton"));
    ASSERT_TRUE(board_got("AT+WLDBG=rmac 0x40"));
    EXPECT_EQ(item_in(item("regValueField"), "placeholder")->property("text").toString(), "reading...");
    // The reply 0x12 is shown as eight hex digits, 00000012, with bits 4 and 1 set in the cells.
    ASSERT_TRUE(board.send_text_line(0, "MAC_REG(0x40)= 12"));
    ASSERT_TRUE(wait_until([&] { return !state.reg_reading(); }));
    EXPECT_EQ(item("regValueField")->property("text").toString(), "00000012");
    EXPECT_EQ(shown_bits(), QString(27, '0') + "10010"); // bits 4 and 1

    // One click on a bit flips it in the value.
    press(item_in(item("bitCell31"), "bitBox"));
    // bitCell31 is bit 0, so one click turns 0x12 into 0x13. bitCell0 below is bit 31, which turns
    // the value into 0x80000013.
    EXPECT_EQ(item("regValueField")->property("text").toString(), "00000013");
    EXPECT_EQ(digit(0), "1");
    press(item_in(item("bitCell0"), "bitBox"));
    EXPECT_EQ(item("regValueField")->property("text").toString(), "80000013");
}

TEST_F(SidePageBoardTest, WifiDebugButtonsSendTheirCommands)
{
    open("debugTab");
    type_into("digMarginField", "3c");
    press(item("digMarginButton"));
    EXPECT_TRUE(board_got("AT+WLDBG=dbg dig_th 0x3c"));

    // Choosing a mode sends nothing; the EDCCA button sends the choice.
    press(item("edccaField"));
    QQuickItem* nine = nullptr;
    // Searches every drawn item for a row whose text is "9". If there are several, the last one
    // found is kept.
    for (QQuickItem* it : visual_descendants(window->contentItem()))
        if (it->objectName() == QLatin1String("rowText") && it->property("text").toString() == "9")
            nine = it;
    ASSERT_NE(nine, nullptr);
    click(nine);
    settle();
    // The test expects the row "9" to be the third choice, index 2.
    EXPECT_EQ(state.edcca_index(), 2);
    press(item("edccaButton"));
    EXPECT_TRUE(board_got("AT+WLDBG=dbg edcca 9"));
    // Nothing starting with "edcca 0" may have reached the board, so choosing a mode must not have
    // sent a command.
    EXPECT_EQ(board.received().find("edcca 0"), std::string::npos);

    type_into("dbgMarginField", "ff");
    press(item("dbgButton"));
    EXPECT_TRUE(board_got("AT+WLDBG=dbg fw_dbg 0xff"));
    QQuickItem* dbg = item("dbgButton");
    EXPECT_EQ(dbg->property("text").toString(), "DBG (on)");
    // The lamp's `item` property is set only while DBG is on and is null again once it is switched
    // off.
    EXPECT_NE(item_in(dbg, "lamp")->property("item").value<QQuickItem*>(), nullptr);
    press(dbg);
    EXPECT_EQ(dbg->property("text").toString(), "DBG");
    EXPECT_EQ(item_in(dbg, "lamp")->property("item").value<QQuickItem*>(), nullptr);

    press(item("powerSaveEnableButton"));
    EXPECT_TRUE(board_got("AT+WLDBG=ps 1"));
    press(item("powerSaveDisableButton"));
    EXPECT_TRUE(board_got("AT+WLDBG=ps 0"));
}

TEST_F(SidePageBoardTest, ScriptRunsFromTheAutoPageAndItsLogRowsAppear)
{
    {
        // Written in binary mode so the lines end in a bare newline. The inner scope closes the
        // file before the script runs.
        std::ofstream script(dir.file("example_script.txt"), std::ios::binary);
        script << "pass_pattern=OK\nATI\n";
    }
    // The board answers OK only to ATI, which is what the script's pass_pattern looks for.
    board.on_line([](const std::string& line) -> std::optional<std::string> {
        if (line == "ATI")
            return "OK";
        return std::nullopt;
    });
    open("autoTab");
    QQuickItem* run = item("runButton");
    EXPECT_EQ(run->property("text").toString(), "Execute");
    press(run);
    ASSERT_TRUE(board_got("ATI"));
    // The run is over once the log holds its three rows: the run, the pass and the end.
    ASSERT_TRUE(wait_until([&] { return !state.auto_running() && state.auto_log()->rowCount() == 3; }));
    // The list makes its rows when it next lays out, which a loaded machine may delay.
    const QStringList expected{"run example_script.txt", "pass", "done"};
    QStringList rows;
    // The rows are sorted by height on screen because drawing order need not follow list order.
    // mid(14) drops a stamp such as "12:00:00.000" and its two spaces, 12 + 2 characters. The
    // wait's own result is ignored, and the EXPECT_EQ after it reports any mismatch.
    wait_until([&] {
        QList<QQuickItem*> shown;
        for (QQuickItem* it : visual_descendants(item("autoLogList")))
            if (it->property("display").isValid())
                shown << it;
        std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        rows.clear();
        for (QQuickItem* row : shown)
            rows << row->property("text").toString().mid(14); // after the time stamp
        return rows == expected;
    });
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(run->property("text").toString(), "Execute");

    press(item("clearAutoLogButton"));
    // Clearing empties the model itself, not just the rows on screen.
    EXPECT_EQ(state.auto_log()->rowCount(), 0);
}

} // namespace
} // namespace kelvo
