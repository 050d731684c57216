#include "app/desktop/focus_keeper.hpp"

namespace kelvo {
namespace {

// Whether `item` stands in a popup or a dialog of the window (they draw in its overlay).
bool inside_popup(const QQuickItem* item)
{
    for (; item != nullptr; item = item->parentItem())
        if (item->inherits("QQuickPopupItem"))
            return true;
    return false;
}

} // namespace

FocusKeeper::FocusKeeper(QObject* parent) : QObject(parent) {}

void FocusKeeper::set_home(QQuickItem* home)
{
    if (home_ == home)
        return;
    disconnect(home_window_);
    home_ = home;
    if (home != nullptr)
        home_window_ = connect(home, &QQuickItem::windowChanged, this, &FocusKeeper::watch_window);
    watch_window(home == nullptr ? nullptr : home->window());
    Q_EMIT homeChanged();
}

bool FocusKeeper::can_hold_keys(const QQuickItem* item)
{
    if (item == nullptr || item->window() == nullptr || item == item->window()->contentItem())
        return false;
    if (!item->isVisible() || !item->isEnabled())
        return false;
    // A focus scope keeps the keys that an item inside it lost (a Loader whose item went, say),
    // where no key does anything; one that takes them itself (the log, a popup) does hold them.
    return !item->isFocusScope() || item->activeFocusOnTab() || inside_popup(item);
}

void FocusKeeper::watch_window(QQuickWindow* window)
{
    if (window_ == window)
        return;
    disconnect(window_focus_);
    window_ = window;
    if (window != nullptr) {
        window_focus_ = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::focus_moved);
        focus_moved();
    }
}

void FocusKeeper::focus_moved()
{
    QQuickItem* item = window_ == nullptr ? nullptr : window_->activeFocusItem();
    if (!can_hold_keys(item)) {
        // The keys left an item for nowhere: it was switched off or destroyed, or a popup
        // that held them closed. Before any item held them there is nothing to give back.
        if (holder_ != nullptr || last_outside_popups_ != nullptr)
            look_soon();
        return;
    }
    if (item != holder_) {
        disconnect(holder_hidden_);
        holder_ = item;
        // Qt Quick takes the keys from an item that is switched off or destroyed, which the
        // window tells of as any move; it keeps them with one that is hidden, and tells of that
        // here only.
        holder_hidden_ = connect(item, &QQuickItem::visibleChanged, this, &FocusKeeper::look_soon);
    }
    if (!inside_popup(item))
        last_outside_popups_ = item;
}

void FocusKeeper::look_soon()
{
    if (look_pending_)
        return;
    look_pending_ = true;
    QMetaObject::invokeMethod(this, &FocusKeeper::look, Qt::QueuedConnection);
}

void FocusKeeper::look()
{
    look_pending_ = false;
    if (window_ == nullptr || can_hold_keys(window_->activeFocusItem()))
        return;
    if (can_hold_keys(last_outside_popups_))
        last_outside_popups_->forceActiveFocus(Qt::OtherFocusReason);
    else if (home_ != nullptr && home_->isVisible() && home_->isEnabled())
        home_->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace kelvo
