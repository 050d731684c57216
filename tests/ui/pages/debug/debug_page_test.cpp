// The DEBUG page alone, headless: what it shows of AppState and which callbacks its clicks
// and keys raise.
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/state/app_state.hpp"
#include "app/state/bool_list_model.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {
namespace {

class DebugPageTest : public ::testing::Test {
protected:
    DebugPageTest()
    {
        // The models are filled and attached before the window is created, so the page is built
        // with them already in place.
        AppState::set_qml_instance(&state);
        types.setStringList({"WiFi MAC", "WiFi BB", "WiFi RF"});
        edcca.setStringList({"0", "1", "9"});
        // 32 cleared bits give the cells bitCell0 to bitCell31.
        bits.set_values(QList<bool>(32, false));
        state.set_reg_type_list(&types);
        state.set_edcca_list(&edcca);
        state.set_reg_bits(&bits);

        // The inline source is given a qrc URL as its location. The tests check window before
        // using it, since creation may fail.
        window = create_window(engine,
                               "import QtQuick\nimport QtQuick.Window\nimport Kelvo.Ui\n"
                               "Window { width: 420; height: 640; DebugPage { width: 400; height: implicitHeight } }",
                               QUrl(QStringLiteral("qrc:/test/DebugPageHost.qml")));
    }

    // Kept out of the constructor so a test can install handlers first.
    // ShowsTheCountersReadOnlyAndTheAddressLabel never calls it and checks bindings on an unshown
    // window.
    void show()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The item named `name` in the item tree, which also holds the rows a Repeater made; the
    // test fails, naming it, when there is none.
    QQuickItem* item(QAnyStringView name) { return item_in(window->contentItem(), name); }

    void click(QQuickItem* target, QPointF at)
    {
        // For items under the content item, scene coordinates equal window coordinates, so the
        // mapped point goes straight to mouseClick.
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, target->mapToScene(at).toPoint());
    }
    void click(QQuickItem* target) { click(target, QPointF(target->width() / 2, target->height() / 2)); }

    AppState state;
    QStringListModel types, edcca;
    BoolListModel bits;
    QQmlEngine engine;
    // Declared last, so the window is destroyed first, before the engine, the models and the state
    // it binds to.
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(DebugPageTest, ButtonsRaiseTheirCallbacks)
{
    QStringList raised;
    std::vector<bool> power;
    AppState::Handlers& h = state.handlers();
    h.read_register = [&] { raised << "read"; };
    h.write_register = [&] { raised << "write"; };
    h.dump_registers = [&] { raised << "dump"; };
    h.set_dig_margin = [&] { raised << "dig"; };
    h.set_edcca = [&] { raised << "edcca"; };
    h.set_dbg_margin = [&] { raised << "dbg"; };
    // Both power-save buttons share one bool callback: Enable must send true and Disable false, in
    // click order.
    h.set_power_save = [&](bool on) { power.push_back(on); };
    ASSERT_TRUE(window);
    show();
    // With the label reading Offset:, Dump raises its callback; switching to Address: further down
    // makes Dump inert.
    state.set_reg_address_label("Offset:");
    for (const char* name : {"readButton", "writeButton", "dumpButton", "digMarginButton", "edccaButton", "dbgButton"})
        click(item(name));
    click(item("powerSaveEnableButton"));
    click(item("powerSaveDisableButton"));
    EXPECT_EQ(raised, (QStringList{"read", "write", "dump", "dig", "edcca", "dbg"}));
    EXPECT_EQ(power, (std::vector<bool>{true, false}));

    // Read waits while a read is pending; Dump is not offered for System registers.
    raised.clear();
    // A pending read keeps Read from raising read_register.
    state.set_reg_reading(true);
    state.set_reg_address_label("Address:");
    click(item("readButton"));
    click(item("dumpButton"));
    EXPECT_TRUE(raised.isEmpty());

    // The running DBG state changes the caption and makes the margin field read-only.
    state.set_dbg_running(true);
    EXPECT_EQ(item("dbgButton")->property("text").toString(), "DBG (on)");
    EXPECT_TRUE(item("dbgMarginField")->property("read_only").toBool());
}

TEST_F(DebugPageTest, BitCellClickRaisesItsIndexAndCellsFollowTheModel)
{
    std::vector<int> clicked;
    state.handlers().register_bit_clicked = [&](int cell) { clicked.push_back(cell); };
    ASSERT_TRUE(window);
    show();
    for (int cell : {0, 5, 31}) {
        QQuickItem* target = item(QStringLiteral("bitCell%1").arg(cell));
        click(target, QPointF(target->width() / 2, target->height() - 6)); // on the box, under its number
    }
    EXPECT_EQ(clicked, (std::vector<int>{0, 5, 31}));
    // The click only raised the handler, and the cell stays clear. Once the model changes, the
    // cell follows it with no wait.
    EXPECT_FALSE(item("bitCell5")->property("is_set").toBool());
    bits.set_value(5, true);
    EXPECT_TRUE(item("bitCell5")->property("is_set").toBool());
}

TEST_F(DebugPageTest, FieldsWriteTheirTextAndEnterReads)
{
    int reads = 0;
    QStringList edited;
    state.handlers().read_register = [&] { ++reads; };
    state.handlers().register_value_edited = [&](const QString& text) { edited << text; };
    ASSERT_TRUE(window);
    show();
    item("regAddressField")->forceActiveFocus();
    // Backspace drops the last digit and 4 takes its place, giving 00000004. Return then raises
    // read_register once.
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    QTest::keyClick(window.get(), '4');
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(state.reg_address_text(), "00000004");
    EXPECT_EQ(reads, 1);

    item("regValueField")->forceActiveFocus();
    QTest::keyClick(window.get(), 'f');
    QTest::keyClick(window.get(), 'g');
    // Each keystroke reports the whole current text, and the non-hex g is accepted. The warning
    // shows only when the state marks the value invalid.
    EXPECT_EQ(edited, (QStringList{"f", "fg"}));
    EXPECT_EQ(state.reg_value_text(), "fg");
    EXPECT_FALSE(item("regValueWarning")->isVisible());
    state.set_reg_value_invalid(true);
    EXPECT_TRUE(item("regValueWarning")->isVisible());
    EXPECT_EQ(item("regValueWarning")->property("text").toString(), "not hex");

    // An empty value with a read pending shows the reading placeholder.
    state.set_reg_value_text("");
    state.set_reg_reading(true);
    EXPECT_EQ(item("regValueField")->property("placeholder_text").toString(), "reading...");
}

TEST_F(DebugPageTest, ShowsTheCountersReadOnlyAndTheAddressLabel)
{
    ASSERT_TRUE(window);
    // Set without showing the window: the bindings hold in an unshown window.
    state.set_cck_fa_text("11");
    state.set_ofdm_fa_text("-");
    EXPECT_EQ(item("cckFaText")->property("text").toString(), "11");
    EXPECT_EQ(item("ofdmFaText")->property("text").toString(), "-");
    // The read-outs are fields the user cannot edit.
    EXPECT_TRUE(item("cckFaText")->property("read_only").toBool());
    EXPECT_TRUE(item("ofdmFaText")->property("read_only").toBool());
    state.set_reg_address_label("Offset:");
    EXPECT_EQ(item("regAddressLabel")->property("text").toString(), "Offset:");
}

} // namespace
} // namespace kelvo
