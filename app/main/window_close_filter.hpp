#pragma once
// Routes the window's close request (title bar, window manager, Alt+F4) through one place
// that may save the settings and refuse the close.

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <functional>

namespace kelvo {

class WindowCloseFilter : public QObject {
public:
    WindowCloseFilter(QWindow& window, std::function<bool()> may_close) : may_close_(std::move(may_close))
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
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> may_close_;
};

} // namespace kelvo
