#pragma once
// The main window's event hook. Routes the window's close request (title bar, window manager,
// Alt+F4) through one place that may save the settings and refuse the close, and tells about
// every resize and change of the window state, after which the maximised state is read.

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <functional>

namespace kelvo {

class WindowCloseFilter : public QObject {
public:
    WindowCloseFilter(QWindow& window, std::function<bool()> may_close, std::function<void()> frame_changed = {})
        : may_close_(std::move(may_close)), frame_changed_(std::move(frame_changed))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && !may_close_()) {
            event->ignore();
            return true;
        }
        // Seen before the window handles them, and always passed on.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) && frame_changed_)
            frame_changed_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> may_close_;
    std::function<void()> frame_changed_;
};

} // namespace kelvo
