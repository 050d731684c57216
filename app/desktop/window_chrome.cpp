#include "app/desktop/window_chrome.hpp"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlContext>
#include <QQmlFile>

#include "app/desktop/screen_reader.hpp"

namespace kelvo {

WindowChrome::WindowChrome(QObject* parent) : QObject(parent) { install_item_accessibility(); }

void WindowChrome::set_window(QWindow* window)
{
    if (window_ == window)
        return;
    window_ = window;
    apply_icon();
    Q_EMIT windowChanged();
}

void WindowChrome::set_icon(const QUrl& icon)
{
    if (icon_ == icon)
        return;
    icon_ = icon;
    apply_icon();
    Q_EMIT iconChanged();
}

void WindowChrome::set_default_font(const QFont& font)
{
    if (default_font_ == font)
        return;
    default_font_ = font;
    // The application's font is what a text starts from when it is made.
    QGuiApplication::setFont(font);
    Q_EMIT default_fontChanged();
}

bool WindowChrome::start_resize(int edges)
{
    Q_EMIT resize_requested(edges);
    // A window system that cannot or will not resize is not reported: the window keeps its size.
    return window_ != nullptr && window_->startSystemResize(Qt::Edges(edges));
}

void WindowChrome::apply_icon()
{
    if (window_ == nullptr || icon_.isEmpty())
        return;
    // A relative address is relative to the QML file that gives it.
    const QQmlContext* context = qmlContext(this);
    const QUrl url = context != nullptr ? context->resolvedUrl(icon_) : icon_;
    window_->setIcon(QIcon(QQmlFile::urlToLocalFileOrQrc(url)));
}

} // namespace kelvo
