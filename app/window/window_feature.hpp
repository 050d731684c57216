#pragma once
// The window's own title bar (move, minimise, maximise, close), its title, which names the
// chip and, while a port is open, the port, its close request, which saves the settings and
// may refuse the close while the scope runs, and the outline and margin that follow its
// maximised state. Acts on the main window once one is attached; until then (tests without a
// window) the title-bar callbacks do nothing.

#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>

#include "app/feature/controller_feature.hpp"
#include "app/window/window_close_filter.hpp"

namespace kelvo {

class WindowFeature : public ControllerFeature {
public:
    // `closing` runs when a close request is granted, before the window goes.
    WindowFeature(ControllerContext& context, std::function<void()> closing);

    // The title names the chip in use and, while connected, the port.
    void on_chip_changed(ChipId) override;
    void on_event(const SerialEvent& event) override;
    // title_bar_drag, minimize_clicked, maximize_clicked, close_clicked.
    void install_handlers() override;

    // The main window: its close requests go through on_close_requested, and its resizes keep
    // window_cover_off and frame_margin.
    void attach(QWindow& window);
    // Saves the settings and tells whether the window may close: not while the scope runs
    // (the WARNING popup opens instead).
    bool on_close_requested();
    // A close request granted as if its WARNING popup had been answered OK (the program was
    // told to end): saves the settings, lets every feature end as on a granted close (the
    // scope stops and writes its CSV), hides the window and ends the event loop with status 0,
    // also while a dialog of the window system is still open.
    void close_without_asking();
    // Hides the main window, which ends the event loop (the scope's abort after the WARNING
    // popup's OK). Does nothing once the window is gone.
    void hide_window();

private:
    void on_frame_changed();
    void show_title(bool connected);

    ControllerContext& context_;
    std::function<void()> closing_;
    // Weak, so that the handlers do nothing once the window is gone.
    QPointer<QWindow> window_;
    bool attached_ = false;
    // The close question counts as answered OK: the program ends.
    bool question_answered_ = false;
    std::unique_ptr<WindowCloseFilter> filter_;
};

} // namespace kelvo
