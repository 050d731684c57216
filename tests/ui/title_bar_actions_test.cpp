// What the title bar's actions and the window system's close request do to the whole window,
// carried out by the real controller: the close, with the question while the scope runs and
// the settings it saves; maximise and restore, with the outline; minimise.
#include <QCloseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/controller/controller.hpp"
#include "app/desktop/qml_desktop.hpp"
#include "tests/app/support/controller_harness.hpp"
#include "tests/ui/support/qml_window.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState::set_qml_instance(&state);
        QmlDesktop::set_qml_instance(&desktop);
        window = load_window(engine, QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        ControllerEnvironment env = environment_in(dir.path());
        env.list_ports = [] { return std::vector<PortEntry>{}; };
        ASSERT_NO_FATAL_FAILURE(start_controller(state, desktop, {}, env, controller));
        controller->attach_window(*window);
    }
    void TearDown() override
    {
        if (controller)
            controller->shut_down();
    }

    static bool wait_until(const std::function<bool()>& done)
    {
        for (int i = 0; i < 200 && !done(); ++i)
            QTest::qWait(10);
        return done();
    }
    bool settings_saved() const { return std::filesystem::exists(dir.file("Setting.json")); }
    QQuickItem* warning_ok() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QQuickItem* panel = window->findChild<QQuickItem*>(QStringLiteral("warningPanel"));
        return panel == nullptr ? nullptr : find_item(panel, "okButton");
    }
    void click(QQuickItem* target) { click_centre(window, target); }
    QQuickItem* outline() const { return find_item(window->contentItem(), "windowOutline"); }

    TempDir dir;
    AppState state;
    QmlDesktop desktop;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    std::unique_ptr<Controller> controller;
};

TEST_F(TitleBarTest, CloseWhileTheScopeRunsAsksFirst)
{
    state.set_scope_running(true);
    state.close_clicked();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(state.close_confirm_counter(), 1);
    EXPECT_TRUE(settings_saved());
    // The window system's own close request takes the same path.
    QCloseEvent request;
    QCoreApplication::sendEvent(window, &request);
    EXPECT_FALSE(request.isAccepted());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(state.close_confirm_counter(), 2);
    ASSERT_NE(warning_ok(), nullptr);

    // Escape leaves the scope running and the window open.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(warning_ok(), nullptr);
    EXPECT_TRUE(state.scope_running());
    EXPECT_TRUE(window->isVisible());

    // OK aborts the monitor, which hides the window and so ends the program.
    state.close_clicked();
    ASSERT_NE(warning_ok(), nullptr);
    click(warning_ok());
    EXPECT_FALSE(state.scope_running());
    EXPECT_FALSE(window->isVisible());
}

// OK ends the program as the real event loop runs it: no further close request, so the
// settings stay as the close request that asked wrote them.
TEST_F(TitleBarTest, OkInTheWarningEndsTheProgramWithoutSavingAgain)
{
    state.set_scope_running(true);
    state.close_clicked();
    ASSERT_TRUE(settings_saved());
    const std::string written = read_file(dir.file("Setting.json"));
    // What one more save would write.
    state.set_baud_text(state.baud_text() == "9600" ? "19200" : "9600");
    ASSERT_NE(warning_ok(), nullptr);

    QTimer::singleShot(0, window, [this] { click(warning_ok()); });
    // Only a guard against a loop that never ends.
    QTimer::singleShot(60000, window, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QGuiApplication::exec(), 0);
    EXPECT_FALSE(state.scope_running());
    EXPECT_FALSE(window->isVisible());
    // Then the program's end: the worker stops and the window goes.
    controller->shut_down();
    delete window;
    window = nullptr;
    EXPECT_EQ(read_file(dir.file("Setting.json")), written);
}

TEST_F(TitleBarTest, CloseWhileIdleClosesAndSaves)
{
    state.close_clicked();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(state.close_confirm_counter(), 0);
    EXPECT_TRUE(settings_saved());
}

TEST_F(TitleBarTest, MaximiseTogglesAndTheOutlineFollows)
{
    EXPECT_FALSE(state.window_cover_off());
    state.maximize_clicked();
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(wait_until([&] { return state.window_cover_off(); }));
    EXPECT_TRUE(wait_until([&] { return outline() == nullptr; }));
    state.maximize_clicked();
    EXPECT_FALSE(window->windowStates().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(wait_until([&] { return !state.window_cover_off(); }));
    EXPECT_NE(outline(), nullptr);
    EXPECT_EQ(state.frame_margin(), 0.0F);

    state.minimize_clicked();
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowMinimized));
    // Offscreen there is no window system to move the window; the request is ignored.
    state.title_bar_drag();
}

// The move waits for the pointer to travel, so a double click on the title bar arrives and
// maximises the window; another one restores it.
TEST_F(TitleBarTest, DoubleClickOnTheTitleBarMaximisesAndRestores)
{
    const auto double_click_title = [&] {
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier,
                           scene_centre(item_in(window->contentItem(), "productTitle")));
    };
    double_click_title();
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(wait_until([&] { return state.window_cover_off(); }));
    double_click_title();
    EXPECT_FALSE(window->windowStates().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(wait_until([&] { return !state.window_cover_off(); }));
}

TEST_F(TitleBarTest, TitleBarButtonsRaiseTheCallbacks)
{
    int minimised = 0, maximised = 0;
    state.handlers().minimize_clicked = [&] { ++minimised; };
    state.handlers().maximize_clicked = [&] { ++maximised; };
    click(child_in(window, "minimizeButton"));
    click(child_in(window, "maximizeButton"));
    EXPECT_EQ(minimised, 1);
    EXPECT_EQ(maximised, 1);
    state.set_scope_running(true);
    click(child_in(window, "closeButton"));
    EXPECT_EQ(state.close_confirm_counter(), 1);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace kelvo
