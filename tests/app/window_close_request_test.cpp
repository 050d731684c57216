// The window frame's close request alone, with a bare window: it saves the settings every time
// and is refused while the scope runs.
#include "app/window/window_frame.hpp"

#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

#include "tests/app/support/fake_context.hpp"

namespace kelvo {
namespace {

class WindowCloseRequestTest : public ::testing::Test, protected FakeContext {
protected:
    WindowCloseRequestTest() { frame.install_handlers(); }

    int closings = 0;
    WindowFrame frame{context, [this] { ++closings; }};
};

TEST_F(WindowCloseRequestTest, EveryRequestSavesAndOneWhileTheScopeRunsIsRefused)
{
    auto window = std::make_unique<QWindow>();
    frame.attach(*window);
    window->show();
    state.set_scope_running(true);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(state.close_confirm_counter(), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(closings, 0);

    state.set_scope_running(false);
    state.close_clicked();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(state.close_confirm_counter(), 1);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(closings, 1);
}

TEST_F(WindowCloseRequestTest, TitleBarWithoutAWindowDoesNothingAndAGoneWindowMayClose)
{
    state.title_bar_drag();
    state.minimize_clicked();
    state.maximize_clicked();
    state.close_clicked();
    EXPECT_EQ(saves, 0);
    // A request that comes while no window is attached is still answered.
    EXPECT_TRUE(frame.on_close_requested());
    EXPECT_EQ(saves, 1);

    // Once the attached window is gone, a request is granted without saving.
    auto window = std::make_unique<QWindow>();
    frame.attach(*window);
    window.reset();
    EXPECT_TRUE(frame.on_close_requested());
    EXPECT_EQ(saves, 1);
    state.maximize_clicked();
    frame.hide_window();
}

} // namespace
} // namespace kelvo
