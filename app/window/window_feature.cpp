#include "app/window/window_feature.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "app/window/window_title.hpp"

namespace kelvo {

WindowFeature::WindowFeature(ControllerContext& context, std::function<void()> closing)
    : context_(context), closing_(std::move(closing))
{
}

void WindowFeature::attach(QWindow& window)
{
    window_ = &window;
    attached_ = true;
    filter_ = std::make_unique<WindowCloseFilter>(
        window, [this] { return on_close_requested(); }, [this] { on_frame_changed(); });
    on_frame_changed();
}

void WindowFeature::on_chip_changed(ChipId) { show_title(context_.state.connected()); }

void WindowFeature::on_event(const SerialEvent& event)
{
    if (const auto* status = std::get_if<event::Status>(&event))
        show_title(status->connected);
}

void WindowFeature::show_title(bool connected)
{
    context_.state.set_window_title(
        format_window_title(context_.current_chip(), connected, context_.selected_port_name()));
}

void WindowFeature::install_handlers()
{
    AppState::Handlers& h = context_.state.handlers();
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
}

bool WindowFeature::on_close_requested()
{
    if (attached_ && window_ == nullptr)
        return true;
    AppState& s = context_.state;
    // Saved on every request, also one that is then refused. A failed save does not stop
    // the close.
    context_.save_settings();
    if (s.scope_running() && !question_answered_) {
        // Opens the WARNING popup; the window stays.
        s.set_close_confirm_counter(s.close_confirm_counter() + 1);
        return false;
    }
    if (closing_)
        closing_();
    return true;
}

void WindowFeature::close_without_asking()
{
    question_answered_ = true;
    (void)on_close_requested(); // granted now
    if (window_ != nullptr)
        window_->hide();
    // exit(), not quit(): quit() first sends every window a close request, which would save
    // the settings once more. Unlike hide_window, also while another window is still shown.
    QCoreApplication::exit(0);
}

void WindowFeature::hide_window()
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

void WindowFeature::on_frame_changed()
{
    if (window_ == nullptr)
        return;
    const bool maximised = window_->windowStates().testFlag(Qt::WindowMaximized);
    // The window draws its outline only while it is not maximised.
    context_.state.set_window_cover_off(maximised);
    // A maximised window on X11 may stick out over the monitor's left edge by its frame; the
    // window's layout leaves that much free. Wayland reports no such overhang.
    float margin = 0;
    if (maximised && QGuiApplication::platformName() == QLatin1String("xcb"))
        if (const QScreen* screen = window_->screen())
            margin = static_cast<float>(std::max(0, screen->geometry().left() - window_->frameGeometry().left()));
    context_.state.set_frame_margin(margin);
}

} // namespace kelvo
