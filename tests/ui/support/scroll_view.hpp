#pragma once
// Scrolling a view of the window with the wheel, as a user reaches what lies outside it.

#include <QCoreApplication>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace kelvo {

// One wheel turn of `notches` (positive: towards the top) at `at` in window coordinates.
inline void wheel_at(QQuickWindow* window, QPointF at, int notches)
{
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
    QCoreApplication::processEvents();
}

inline QRectF scene_rect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Wheels `view` at its left edge, just inside it, until `target` lies wholly in the view;
// false when it never does, or when either is missing.
inline bool wheel_into_view(QQuickWindow* window, const QQuickItem* view, const QQuickItem* target)
{
    if (view == nullptr || target == nullptr) {
        ADD_FAILURE() << "wheel_into_view: no " << (view == nullptr ? "view" : "target") << " to scroll";
        return false;
    }
    for (int i = 0; i < 40; ++i) {
        const QRectF shown = scene_rect(view);
        const QRectF at = scene_rect(target);
        if (shown.contains(at))
            return true;
        wheel_at(window, QPointF(shown.left() + 1, shown.center().y()), at.top() < shown.top() ? 1 : -1);
    }
    return false;
}

} // namespace kelvo
