#pragma once
// `FocusKeeper` in QML (module "Kelvo" 1.0): keeps the keyboard where the user can see it and
// type. Qt Quick leaves the keys with an item that is hidden (a page that closes, another page
// taking its place), so that what the user types next edits a field nobody sees; and it leaves
// them nowhere once the item that held them is switched off or destroyed, or a popup or dialog
// that held them closes. The keeper answers each of these the moment it happens: the keys go
// back to the item outside every popup that held them last, where it can still take them (a
// dialog closed over it), else to `home` (the command field).
//
// Nothing is moved before the keys were somewhere: a window that starts with no item holding
// them stays so until the user chooses one.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace kelvo {

class FocusKeeper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Where the keys go when there is no better place; its window is the one watched.
    Q_PROPERTY(QQuickItem* home READ home WRITE set_home NOTIFY homeChanged)

public:
    explicit FocusKeeper(QObject* parent = nullptr);

    QQuickItem* home() const { return home_; }
    void set_home(QQuickItem* home);

    // Whether `item` can hold the keys in the user's sight: in a window, shown, switched on and
    // taking them itself. A read-only field can: the user sees it and may select and copy from
    // it.
    static bool can_hold_keys(const QQuickItem* item);

Q_SIGNALS:
    void homeChanged();

private:
    void watch_window(QQuickWindow* window);
    void focus_moved();
    // Looks again once the event that moved or hid the keys has been handled in full: a popup
    // gives them back in its own closing, and the item may only be hidden in passing.
    void look_soon();
    void look();

    QPointer<QQuickItem> home_;
    QPointer<QQuickWindow> window_;
    // The item that holds the keys, and the watch of its being hidden.
    QPointer<QQuickItem> holder_;
    QMetaObject::Connection holder_hidden_;
    QMetaObject::Connection window_focus_;
    QMetaObject::Connection home_window_;
    // The last item outside every popup that held the keys: a closing dialog gives them back
    // to it.
    QPointer<QQuickItem> last_outside_popups_;
    bool look_pending_ = false;
};

} // namespace kelvo
