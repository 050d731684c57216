#include "app/layout/box_layout_attached.hpp"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

#include "app/layout/box_layout_item.hpp"

namespace kelvo {
namespace {

// QML may say `Infinity` for "no maximum"; the rule counts in finite lengths.
double finite_length(qreal v) { return std::min(static_cast<double>(v), unbounded_length); }

} // namespace

BoxLayoutAttached::BoxLayoutAttached(QObject* item) : QObject(item) {}

void BoxLayoutAttached::set(qreal& cell, qreal value)
{
    if (cell == value || (std::isnan(cell) && std::isnan(value)))
        return;
    cell = value;
    Q_EMIT changed();
    // The box that holds the item lays out again; an item outside a box ignores the values.
    if (auto* item = qobject_cast<QQuickItem*>(parent()))
        if (auto* box = qobject_cast<BoxLayoutItem*>(item->parentItem()))
            box->invalidate();
}

SizeConstraint BoxLayoutAttached::apply(Qt::Orientation axis, SizeConstraint natural) const
{
    const Axis& a = axis == Qt::Horizontal ? width_ : height_;
    if (!std::isnan(a.fixed)) {
        const double fixed = finite_length(std::max(a.fixed, 0.0));
        natural.minimum = natural.preferred = natural.maximum = fixed;
    } else {
        if (!std::isnan(a.minimum))
            natural.minimum = finite_length(std::max(a.minimum, 0.0));
        if (!std::isnan(a.preferred))
            natural.preferred = finite_length(std::max(a.preferred, 0.0));
        if (!std::isnan(a.maximum))
            natural.maximum = finite_length(std::max(a.maximum, 0.0));
    }
    if (!std::isnan(a.stretch))
        natural.stretch = std::max(a.stretch, 0.0);
    return natural;
}

} // namespace kelvo
