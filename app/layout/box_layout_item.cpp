/*
 * Applies the box-layout rule to a QML item's children. Each child that counts as a cell is
 * measured along and across the axis. The box's own constraint is published as its implicit size,
 * and each cell is then positioned and sized. Anything that can change a measurement calls
 * invalidate: a child added or removed, a child's implicit size, a nested box's constraints, a
 * loader's item, or the box's own size or margins. Nested boxes report through constraintsChanged,
 * so a change climbs one box at a time.
 */
#include "app/layout/box_layout_item.hpp"

#include <cmath>

namespace kelvo {
namespace {

// A size report that changes with the length it was given (word-wrapped text) settles within
// a few passes; the cap only stops an item whose report never settles from hanging the window.
constexpr int max_passes = 8;

bool takes_no_cell(QQuickItem* child)
{
    // A Repeater puts its delegates beside itself as siblings, and those siblings are the cells.
    if (child->inherits("QQuickRepeater"))
        return true;
    // A Loader stands for its item: without one (inactive, or nothing loaded) it is no cell.
    if (child->inherits("QQuickLoader"))
        return child->property("item").value<QObject*>() == nullptr;
    return false;
}

} // namespace

BoxLayoutItem::BoxLayoutItem(QQuickItem* parent) : QQuickItem(parent) {}

BoxLayoutItem::~BoxLayoutItem()
{
    // The children outlive this part of the box while the base classes tear down; what they
    // report from then on must not reach it.
    complete_ = false;
    for (QQuickItem* child : childItems())
        disconnect(child, nullptr, this, nullptr);
}

// Each item gets its own attached object, parented to the item, so the item owns it.
BoxLayoutAttached* BoxLayoutItem::qmlAttachedProperties(QObject* object) { return new BoxLayoutAttached(object); }

SizeConstraint BoxLayoutItem::cell_constraint(QQuickItem* item, Qt::Orientation axis)
{
    SizeConstraint c;
    if (auto* box = qobject_cast<BoxLayoutItem*>(item)) {
        c = box->constraint(axis);
    } else {
        // Natural size, taken up to the next whole pixel so that text is never cut by a
        // fraction of a pixel.
        const double natural = std::ceil(axis == Qt::Horizontal ? item->implicitWidth() : item->implicitHeight());
        c = {natural, natural, unbounded_length, 0};
    }
    // With create set to false this finds nothing unless QML set some BoxLayout value on the item,
    // and then the natural report stands.
    if (auto* attached = qobject_cast<BoxLayoutAttached*>(qmlAttachedPropertiesObject<BoxLayoutItem>(item, false)))
        c = attached->apply(axis, c);
    return c;
}

void BoxLayoutItem::set_margins(qreal v)
{
    if (left_ == v && top_ == v && right_ == v && bottom_ == v)
        return;
    left_ = top_ = right_ = bottom_ = v;
    Q_EMIT layoutChanged();
    invalidate();
}

BoxSpec BoxLayoutItem::spec() const
{
    // Any alignment other than Start, Center or End is laid out as Stretch.
    const BoxAlignment alignment = alignment_ == Start    ? BoxAlignment::Start
                                   : alignment_ == Center ? BoxAlignment::Centre
                                   : alignment_ == End    ? BoxAlignment::End
                                                          : BoxAlignment::Stretch;
    // A horizontal box takes left and right as its margins along the axis and top and bottom
    // across it; a vertical box swaps the two pairs.
    if (orientation_ == Qt::Horizontal)
        return {left_, right_, top_, bottom_, spacing_, alignment};
    return {top_, bottom_, left_, right_, spacing_, alignment};
}

std::vector<QQuickItem*> BoxLayoutItem::cells() const
{
    std::vector<QQuickItem*> out;
    for (QQuickItem* child : childItems())
        if (!takes_no_cell(child))
            out.push_back(child);
    return out;
}

void BoxLayoutItem::watch(QQuickItem* child)
{
    // A nested box is watched through constraintsChanged rather than its implicit size, because
    // its minimum, maximum or stretch can change while its preferred size stays the same.
    if (auto* box = qobject_cast<BoxLayoutItem*>(child)) {
        connect(box, &BoxLayoutItem::constraintsChanged, this, &BoxLayoutItem::invalidate);
    } else {
        connect(child, &QQuickItem::implicitWidthChanged, this, &BoxLayoutItem::invalidate);
        connect(child, &QQuickItem::implicitHeightChanged, this, &BoxLayoutItem::invalidate);
    }
    // A Loader's item appearing or going changes whether the Loader is a cell at all; the
    // string-based connect is used because the Loader type is only known by name here.
    if (child->inherits("QQuickLoader"))
        connect(child, SIGNAL(itemChanged()), this, SLOT(invalidate()));
}

void BoxLayoutItem::componentComplete()
{
    QQuickItem::componentComplete();
    // Calls to invalidate before this point are dropped, so the first layout sees every binding
    // that QML has already set.
    complete_ = true;
    invalidate();
}

void BoxLayoutItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange) {
        watch(value.item);
        invalidate();
    } else if (change == ItemChildRemovedChange) {
        disconnect(value.item, nullptr, this, nullptr);
        invalidate();
    }
    QQuickItem::itemChange(change, value);
}

void BoxLayoutItem::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry)
{
    QQuickItem::geometryChange(new_geometry, old_geometry);
    // A move alone leaves the cells' placement relative to the box unchanged.
    if (new_geometry.size() != old_geometry.size())
        invalidate();
}

void BoxLayoutItem::invalidate()
{
    if (!complete_)
        return;
    // Sizing a child can change its implicit size and call back in here; the call is only noted,
    // and the loop below runs another pass.
    if (laying_out_) {
        again_ = true;
        return;
    }
    laying_out_ = true;
    int passes = 0;
    do {
        again_ = false;
        lay_out_once();
    } while (again_ && ++passes < max_passes);
    laying_out_ = false;
}

void BoxLayoutItem::lay_out_once()
{
    const std::vector<QQuickItem*> items = cells();
    const Qt::Orientation along = orientation_;
    const Qt::Orientation across = along == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    std::vector<SizeConstraint> along_cells;
    std::vector<SizeConstraint> across_cells;
    along_cells.reserve(items.size());
    across_cells.reserve(items.size());
    for (QQuickItem* item : items) {
        along_cells.push_back(cell_constraint(item, along));
        across_cells.push_back(cell_constraint(item, across));
    }

    const BoxSpec box = spec();
    const SizeConstraint own_along = box_constraint_along(along_cells, box);
    const SizeConstraint own_across = box_constraint_across(across_cells, box);
    const SizeConstraint& new_width = along == Qt::Horizontal ? own_along : own_across;
    const SizeConstraint& new_height = along == Qt::Horizontal ? own_across : own_along;
    // Emitting only on a real change stops a parent box from laying out again for nothing.
    if (!(new_width == width_) || !(new_height == height_)) {
        width_ = new_width;
        height_ = new_height;
        setImplicitSize(width_.preferred, height_.preferred);
        Q_EMIT constraintsChanged();
    }

    // Uses the size the box was given, which may differ from the implicit size just set when a
    // parent sized it.
    const double length = along == Qt::Horizontal ? width() : height();
    const double across_length = along == Qt::Horizontal ? height() : width();
    const std::vector<CellPlacement> placed = place_along(along_cells, box, length);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CellPlacement a = placed[i];
        const CellPlacement b = place_across(across_cells[i], box, across_length);
        if (along == Qt::Horizontal) {
            items[i]->setPosition({a.position, b.position});
            items[i]->setSize({a.length, b.length});
        } else {
            items[i]->setPosition({b.position, a.position});
            items[i]->setSize({b.length, a.length});
        }
    }
}

} // namespace kelvo
