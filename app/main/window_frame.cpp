// The window's own title bar (move, minimise, maximise, close) and its close request, which
// saves the settings and may refuse the close while the scope runs.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "app/main/controller.hpp"
#include "app/scope/scope_monitor.hpp"

namespace kelvo {

void Controller::attach_window(QWindow& window)
{
    window_ = &window;
    window_attached_ = true;
    window_filter_ = std::make_unique<WindowCloseFilter>(
        window, [this] { return on_close_requested(); }, [this] { on_window_frame_changed(); });
    on_window_frame_changed();
}

void Controller::install_window_frame_handlers()
{
    AppState::Handlers& h = state_.handlers();
    // A window system that refuses a move, minimise or maximise is not reported.
    h.title_bar_drag = [this] {
        if (window_ != nullptr)
            window_->startSystemMove();
    };
    h.minimize_clicked = [this] {
        if (window_ != nullptr)
            window_->setWindowStates(window_->windowStates() | Qt::WindowMinimized);
    };
    h.maximize_clicked = [this] {
        if (window_ != nullptr)
            window_->setWindowStates(window_->windowStates() ^ Qt::WindowMaximized);
    };
    // Exactly what the window manager's close control does: a close request, which
    // on_close_requested answers.
    h.close_clicked = [this] {
        if (window_ != nullptr)
            window_->close();
    };

    // The scope's abort (OK in the WARNING popup) ends the program by hiding the window.
    if (scope_ != nullptr)
        scope_->set_hide_window([this] { hide_window(); });
}

bool Controller::on_close_requested()
{
    if (window_attached_ && window_ == nullptr)
        return true;
    // Saved on every request, also one that is then refused. A failed save does not stop
    // the close.
    save_current_settings();
    if (state_.scope_running()) {
        // Opens the WARNING popup; the window stays.
        state_.set_close_confirm_counter(state_.close_confirm_counter() + 1);
        return false;
    }
    if (scope_ != nullptr)
        scope_->close_csv();
    return true;
}

void Controller::hide_window()
{
    if (window_ == nullptr)
        return;
    window_->hide();
    // Hiding is not closing, so Qt's quit-on-last-window-closed does not see it. exit(), not
    // quit(): quit() first sends every window a close request, which would save the
    // settings once more after the close request that opened the WARNING popup.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (std::none_of(windows.begin(), windows.end(), [](const QWindow* w) { return w->isVisible(); }))
        QCoreApplication::exit(0);
}

void Controller::on_window_frame_changed()
{
    if (window_ == nullptr)
        return;
    const bool maximised = window_->windowStates().testFlag(Qt::WindowMaximized);
    // The window draws its outline only while it is not maximised.
    state_.set_window_cover_off(maximised);
    // A maximised window on X11 may stick out over the monitor's left edge by its frame; the
    // window's layout leaves that much free. Wayland reports no such overhang.
    float margin = 0;
    if (maximised && QGuiApplication::platformName() == QLatin1String("xcb"))
        if (const QScreen* screen = window_->screen())
            margin = static_cast<float>(std::max(0, screen->geometry().left() - window_->frameGeometry().left()));
    state_.set_frame_margin(margin);
}

} // namespace kelvo
