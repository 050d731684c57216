#pragma once
// What the window tells screen readers beyond what Qt Quick tells them itself.
//
// Qt Quick calls an item off screen only when it lies outside the window, so the rows and
// fields that a scroll view has scrolled away would be published as showing, over whatever
// the window draws there: a reader that moves the pointer to one clicks another element. Every
// item that screen readers see here is also off screen while it lies wholly outside what an
// element above it that clips (a scroll view) shows; one partly inside stays showing.
//
// Qt Quick publishes every text input as enabled and editable, whatever its item says, and
// the Accessible properties of QML have no way to say otherwise: a reader would offer typing
// into a field that takes none. With the factory installed here, an input answers with its
// text and its cursor as Qt Quick's own answer does, and says besides whether it is disabled
// and whether it is read-only (a disabled input is read-only too): editable only while it
// takes typing. It has no name or description of its own: the text beside it names it.
//
// The window's elements are there to be read: none offers a reader an action, though Qt Quick
// offers to focus each text and to step each value.

class QAccessibleInterface;
class QObject;
class QQuickItem;

namespace kelvo {

// Makes every item that screen readers see answer as above. Installed once, after Qt Quick's
// own factory, so that it is asked first.
void install_item_accessibility();

// Whether `item` lies wholly outside what an element above it that clips shows.
bool scrolled_out(const QQuickItem* item);

// The Accessible attached object QML gave `item`, or none.
QObject* accessible_attached(const QObject* item);

// The nearest item above `item` that screen readers see, or its window, as Qt Quick gives
// every item of a window its parent.
QAccessibleInterface* accessible_parent_of(const QQuickItem* item);

} // namespace kelvo
