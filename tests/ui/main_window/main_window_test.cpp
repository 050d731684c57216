// The first main window, headless: what a user sees and what a click or a key does.
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

#include "app/desktop/qml_desktop.hpp"
#include "app/state/app_state.hpp"
#include "app/state/window_page.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        AppState::set_qml_instance(&state);
        QmlDesktop::set_qml_instance(&desktop);
        window = load_window(engine, QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
    }

    QQuickItem* item(const char* name) { return child_in(window, name); }

    void click(QQuickItem* target) { click_centre(window, target); }

    AppState state;
    QmlDesktop desktop;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(MainWindowTest, ShowsTheStateItIsGiven)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "Ovela Kelvo Tool");
    EXPECT_TRUE(state.dark_mode_row_visible());
    state.set_window_title("Ovela Kelvo Tool \u2014 QZ4400W");
    EXPECT_EQ(window->title(), "Ovela Kelvo Tool \u2014 QZ4400W");
    state.set_status_text("<b>not bold</b>");
    EXPECT_EQ(item("statusText")->property("text").toString(), "<b>not bold</b>");
    EXPECT_EQ(item("statusText")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(item("connectionText")->property("text").toString(), "DISCONNECTED");
    EXPECT_EQ(item("lineCount")->property("text").toString(), "LINES 0/1100");
}

// The controller thins the scope's curves to the columns the window reports, and has no width
// of its own to fall back on: the window reports them while the scope has never been open.
TEST_F(MainWindowTest, TellsTheScopesPlotWidthBeforeTheScopeOpens)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(state.layout_mode(), LayoutMode::LogPanel);
    // A card's screen across a window of its starting width, 1200.
    EXPECT_EQ(state.scope_plot_columns(), 1148);
}

TEST_F(MainWindowTest, OpenButtonFollowsTheConnection)
{
    int opened = 0, closed = 0;
    state.handlers().port_open_clicked = [&] { ++opened; };
    state.handlers().port_close_clicked = [&] { ++closed; };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* button = item("openButton");
    EXPECT_EQ(button->property("text").toString(), "OPEN");
    click(button);
    EXPECT_EQ(opened, 1);
    state.set_connected(true);
    EXPECT_EQ(button->property("text").toString(), "CLOSE");
    click(button);
    EXPECT_EQ(closed, 1);
}

TEST_F(MainWindowTest, LoggingButtonsRaiseTheirCallbacks)
{
    int toggled = 0, dirs = 0;
    state.handlers().toggle_logging = [&] { ++toggled; };
    state.handlers().open_log_dir = [&] { ++dirs; };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    click(item("loggingButton"));
    click(item("openDirButton"));
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(dirs, 1);
    state.set_logging(true);
    EXPECT_EQ(item("loggingButton")->property("text").toString(), "STOP");
}

TEST_F(MainWindowTest, CmdFieldSendsOnEnterAndForwardsControlKeys)
{
    QStringList sent;
    int ctrl_c = 0, escapes = 0;
    state.handlers().send_command = [&] { sent << state.command_text(); };
    state.handlers().send_ctrl_c = [&] { ++ctrl_c; };
    state.handlers().send_escape = [&] { ++escapes; };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* cmd = item("cmdField");
    cmd->forceActiveFocus();
    for (char c : {'A', 'T', 'I'})
        QTest::keyClick(window, c);
    EXPECT_EQ(state.command_text(), "ATI");
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(sent, QStringList{"ATI"});
    EXPECT_EQ(ctrl_c, 1);
    EXPECT_EQ(escapes, 1);
    state.set_command_text("");
    EXPECT_EQ(cmd->property("text").toString(), "");
}

// QML warnings of the window's own files, collected while a test runs.
QStringList qml_warnings;
void collect_qml_warnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && message.contains(QLatin1String("qrc:/Kelvo")))
        qml_warnings << message;
}

TEST_F(MainWindowTest, PageTabsOpenAndCloseTheirPages)
{
    qml_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect_qml_warnings);
    // Put back however the test ends (a failed lookup stops it anywhere), so that the tests
    // after it in the run keep their messages.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* side = item("modePanel");
    EXPECT_EQ(side->width(), 0);

    click(item("debugTab"));
    EXPECT_EQ(side->width(), 348);
    EXPECT_EQ(state.layout_mode(), LayoutMode::LogPanel);
    EXPECT_EQ(state.layout_mode_b(), WindowPage::Debug);
    EXPECT_NE(window->findChild<QQuickItem*>("regAddressField"), nullptr);

    click(item("autoTab"));
    EXPECT_EQ(state.layout_mode_b(), WindowPage::AutoScript);
    EXPECT_EQ(side->width(), 348);

    click(item("scopeTab")); // the scope takes the log's place; the lower panel stays
    EXPECT_EQ(state.layout_mode(), LayoutMode::ScopePanel);
    EXPECT_EQ(side->width(), 0);
    EXPECT_FALSE(item("logView")->isVisible());
    EXPECT_TRUE(item("historyPanel")->isVisible());
    EXPECT_TRUE(item("scopePage")->isVisible());

    click(item("scopeTab")); // a second click closes the page: the log is back
    EXPECT_EQ(state.layout_mode(), LayoutMode::LogPanel);
    EXPECT_FALSE(item("scopePage")->isVisible());
    EXPECT_TRUE(qml_warnings.isEmpty()) << qml_warnings.join('\n').toStdString();
}

} // namespace
} // namespace kelvo
