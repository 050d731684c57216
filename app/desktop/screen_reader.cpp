#include "app/desktop/screen_reader.hpp"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace kelvo {
namespace {

// Qt Quick's own answer for an item, which says off screen only for what lies outside the
// window, told besides what a scroll view has scrolled away. The window's elements are read,
// never worked through a reader: Qt Quick would offer to focus every text and to step every
// value, so neither is offered.
class ItemAccessible : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleQuickItem::state();
        s.offscreen = s.offscreen || scrolled_out(item());
        return s;
    }
    // Where the item lies and as large as it is. Qt Quick gives an item of no width or no
    // height (an empty text) the size of the item that holds it, so an empty label would be
    // published over everything beside it.
    QRect rect() const override
    {
        const QQuickItem* shown = item();
        if (shown->window() == nullptr || !shown->isVisible() || qFuzzyIsNull(shown->opacity()))
            return {};
        const QPointF in_scene = shown->mapToScene(QPointF(0, 0));
        return {shown->window()->mapToGlobal(in_scene.toPoint()),
                QSize(static_cast<int>(shown->width()), static_cast<int>(shown->height()))};
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface || t == QAccessible::ValueInterface)
            return nullptr;
        return QAccessibleQuickItem::interface_cast(t);
    }
};

// A text input as a screen reader sees it; see the header.
class FieldAccessible : public QAccessibleObject, public QAccessibleTextInterface {
public:
    FieldAccessible(QQuickItem* input, QObject* attached) : QAccessibleObject(input), attached_(attached) {}

    QWindow* window() const override { return input()->window(); }
    QAccessibleInterface* parent() const override { return accessible_parent_of(input()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override
    {
        return attached_ ? static_cast<QAccessible::Role>(attached_->property("role").toInt())
                         : QAccessible::EditableText;
    }
    // The input's text, and nothing else: what names a field is a text of its own beside it
    // (its caption, or its placeholder while it is empty), which a reader would otherwise
    // hear twice.
    QString text(QAccessible::Text t) const override { return t == QAccessible::Value ? value() : QString(); }
    QAccessible::State state() const override
    {
        const QQuickItem* item = input();
        QAccessible::State s;
        s.invisible = item->window() == nullptr || !item->window()->isVisible() || !item->isVisible() ||
                      qFuzzyIsNull(item->opacity());
        s.offscreen = scrolled_out(item);
        s.focusable = true;
        s.focused = item->hasActiveFocus();
        s.disabled = !item->isEnabled();
        s.readOnly = s.disabled || item->property("readOnly").toBool();
        s.editable = !s.readOnly;
        return s;
    }
    QRect rect() const override { return on_screen(QRectF(0, 0, input()->width(), input()->height())); }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

    // The text and the cursor, through the input's own properties and methods.
    QString text(int start, int end) const override { return value().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(value().size()); }
    int cursorPosition() const override { return input()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override { input()->setProperty("cursorPosition", position); }
    int selectionCount() const override { return selection_start() == selection_end() ? 0 : 1; }
    void selection(int index, int* start, int* end) const override
    {
        *start = index == 0 ? selection_start() : 0;
        *end = index == 0 ? selection_end() : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { QMetaObject::invokeMethod(input(), "deselect"); }
    void setSelection(int, int start, int end) override
    {
        QMetaObject::invokeMethod(input(), "select", Q_ARG(int, start), Q_ARG(int, end));
    }
    QRect characterRect(int offset) const override
    {
        QRectF at;
        if (!QMetaObject::invokeMethod(input(), "positionToRectangle", Q_RETURN_ARG(QRectF, at), Q_ARG(int, offset)))
            return {};
        return on_screen(at);
    }
    // The character whose cell holds the point: the last one that starts at or left of it.
    // (The input's own positionAt() is callable from QML only.)
    int offsetAtPoint(const QPoint& point) const override
    {
        if (!rect().contains(point))
            return -1;
        int offset = -1;
        for (int i = 0; i < characterCount(); ++i) {
            const QRect at = characterRect(i);
            if (at.isNull() || at.x() > point.x())
                break;
            offset = i;
        }
        return offset;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QQuickItem* input() const { return static_cast<QQuickItem*>(object()); }
    QString value() const { return input()->property("text").toString(); }
    int selection_start() const { return input()->property("selectionStart").toInt(); }
    int selection_end() const { return input()->property("selectionEnd").toInt(); }
    QRect on_screen(const QRectF& in_item) const
    {
        const QQuickItem* item = input();
        if (item->window() == nullptr || !item->isVisible())
            return {};
        const QRectF in_scene = item->mapRectToScene(in_item);
        return {item->window()->mapToGlobal(in_scene.topLeft().toPoint()), in_scene.size().toSize()};
    }

    QPointer<QObject> attached_;
};

QAccessibleInterface* item_factory(const QString& class_name, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item == nullptr)
        return nullptr;
    if (item->inherits("QQuickTextInput")) {
        QObject* attached = accessible_attached(item);
        if (attached != nullptr)
            return new FieldAccessible(item, attached);
    }
    // Asked for each class from the item's own up to QQuickItem, where Qt Quick's factory
    // answers: an item that screen readers see gets Qt's answer with the scroll views' say.
    if (class_name == QLatin1String("QQuickItem") && QQuickItemPrivate::get(item)->isAccessible)
        return new ItemAccessible(item);
    return nullptr;
}

} // namespace

QObject* accessible_attached(const QObject* item)
{
    for (QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

void install_item_accessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&item_factory);
        return true;
    }();
    (void)installed;
}

bool scrolled_out(const QQuickItem* item)
{
    QSizeF size(item->width(), item->height());
    if (size.isEmpty())
        size = QSizeF(item->implicitWidth(), item->implicitHeight());
    const QRectF at = item->mapRectToScene(QRectF(QPointF(), size));
    for (const QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
        if (!up->clip())
            continue;
        const QRectF shown = up->mapRectToScene(up->clipRect());
        if (at.isEmpty() ? !shown.contains(at.topLeft()) : !shown.intersects(at))
            return true;
    }
    return false;
}

QAccessibleInterface* accessible_parent_of(const QQuickItem* item)
{
    QQuickWindow* window = item->window();
    for (QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
        if (window != nullptr && up == window->contentItem())
            break;
        if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(up))
            return found;
    }
    return window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

} // namespace kelvo
