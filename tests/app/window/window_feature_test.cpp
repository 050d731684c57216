// The window frame alone, with a bare window: its title, and its close request, which saves the
// settings every time and is refused while the scope runs unless the program was told to end.
#include "app/window/window_feature.hpp"

#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

#include "tests/app/support/fake_context.hpp"

namespace kelvo {
namespace {

class WindowFeatureTest : public ::testing::Test, protected FakeContext {
protected:
    WindowFeatureTest() { frame.install_handlers(); }

    int closings = 0;
    WindowFeature frame{context, [this] { ++closings; }};
};

TEST_F(WindowFeatureTest, EveryRequestSavesAndOneWhileTheScopeRunsIsRefused)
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

// The program told to end: the close is granted without the question, and the event loop ends
// even while another window (a dialog of the window system) is still shown.
TEST_F(WindowFeatureTest, CloseWithoutAskingEndsTheLoopWhileTheScopeRuns)
{
    auto window = std::make_unique<QWindow>();
    frame.attach(*window);
    window->show();
    QWindow dialog;
    dialog.show();
    state.set_scope_running(true);

    QTimer::singleShot(0, window.get(), [this] { frame.close_without_asking(); });
    // Only a guard against a loop that never ends.
    QTimer::singleShot(60000, window.get(), [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(state.close_confirm_counter(), 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(closings, 1);
}

TEST_F(WindowFeatureTest, TitleBarWithoutAWindowDoesNothingAndAGoneWindowMayClose)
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

// The title names the chip in use and, while a port is open, the port.
TEST_F(WindowFeatureTest, TitleNamesTheChipAndTheOpenPort)
{
    ports_present = {"/dev/ttyUSB0"};
    ports.show_ports();
    const QString idle = "Ovela Kelvo Tool \u2014 QZ4460Y";
    const QString connected = "Ovela Kelvo Tool \u2014 QZ4460Y \u2014 /dev/ttyUSB0 Connected";
    chip = 9; // QZ4460Y
    frame.on_chip_changed(chip);
    EXPECT_EQ(state.window_title(), idle);
    const struct {
        SerialEvent event;
        QString title;
    } cases[] = {
        {event::Status{"Connected /dev/ttyUSB0 @ 115200", true}, connected},
        {event::Reconnecting{true}, connected}, // the port stays open while it is reopened
        {event::Info{"Port lost (gone); reconnecting..."}, connected},
        {event::Status{"Disconnected", false}, idle},
    };
    for (const auto& c : cases) {
        frame.on_event(c.event);
        EXPECT_EQ(state.window_title(), c.title);
    }
    // A chip chosen while connected: the new chip, and still the port.
    state.set_connected(true);
    chip = 4;
    frame.on_chip_changed(chip);
    EXPECT_EQ(state.window_title(), "Ovela Kelvo Tool \u2014 QZ4410Nx \u2014 /dev/ttyUSB0 Connected");
    state.set_connected(false);
    chip = 0;
    frame.on_chip_changed(chip);
    EXPECT_EQ(state.window_title(), "Ovela Kelvo Tool \u2014 Generic");
}

} // namespace
} // namespace kelvo
