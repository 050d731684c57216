#pragma once
// `BoxLayout` in QML (module "Kelvo" 1.0): places its child items side by side along one axis
// by the box-layout rule of box_layout.hpp and stretches them across it. Unlike Qt Quick's
// Row and RowLayout it keeps hidden children in their cells (only a Loader without an item
// and a Repeater take no cell), shares surplus length by stretch weights, and publishes its
// own constraint, so boxes nest.
//
// Layout runs at once whenever a child's size report, a cell value or the box's own size
// changes, so the box's implicit size is right as soon as a change was made (a dialog reads
// its height to place itself before it is shown).

#include <QQuickItem>
#include <QtQml/qqml.h>

#include <vector>

#include "app/layout/box_layout.hpp"
#include "app/layout/box_layout_attached.hpp"

namespace kelvo {

class BoxLayoutItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BoxLayout)
    QML_ATTACHED(kelvo::BoxLayoutAttached)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE set_orientation NOTIFY layoutChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE set_spacing NOTIFY layoutChanged)
    // All four margins at once; reads back the left one.
    Q_PROPERTY(qreal margins READ left_margin WRITE set_margins NOTIFY layoutChanged)
    Q_PROPERTY(qreal left_margin READ left_margin WRITE set_left_margin NOTIFY layoutChanged)
    Q_PROPERTY(qreal top_margin READ top_margin WRITE set_top_margin NOTIFY layoutChanged)
    Q_PROPERTY(qreal right_margin READ right_margin WRITE set_right_margin NOTIFY layoutChanged)
    Q_PROPERTY(qreal bottom_margin READ bottom_margin WRITE set_bottom_margin NOTIFY layoutChanged)
    Q_PROPERTY(Alignment alignment READ alignment WRITE set_alignment NOTIFY layoutChanged)
    // The box's own constraint, as a parent box sees it.
    Q_PROPERTY(qreal minimum_width READ minimum_width NOTIFY constraintsChanged)
    Q_PROPERTY(qreal preferred_width READ preferred_width NOTIFY constraintsChanged)
    Q_PROPERTY(qreal maximum_width READ maximum_width NOTIFY constraintsChanged)
    Q_PROPERTY(qreal minimum_height READ minimum_height NOTIFY constraintsChanged)
    Q_PROPERTY(qreal preferred_height READ preferred_height NOTIFY constraintsChanged)
    Q_PROPERTY(qreal maximum_height READ maximum_height NOTIFY constraintsChanged)

public:
    enum Alignment { Stretch, Start, Center, End };
    Q_ENUM(Alignment)

    explicit BoxLayoutItem(QQuickItem* parent = nullptr);
    ~BoxLayoutItem() override;

    static BoxLayoutAttached* qmlAttachedProperties(QObject* object);

    // What `item` reports as a cell along `axis`.
    static SizeConstraint cell_constraint(QQuickItem* item, Qt::Orientation axis);

    Qt::Orientation orientation() const { return orientation_; }
    qreal spacing() const { return spacing_; }
    qreal left_margin() const { return left_; }
    qreal top_margin() const { return top_; }
    qreal right_margin() const { return right_; }
    qreal bottom_margin() const { return bottom_; }
    Alignment alignment() const { return alignment_; }
    void set_orientation(Qt::Orientation v) { set(orientation_, v); }
    void set_spacing(qreal v) { set(spacing_, v); }
    void set_margins(qreal v);
    void set_left_margin(qreal v) { set(left_, v); }
    void set_top_margin(qreal v) { set(top_, v); }
    void set_right_margin(qreal v) { set(right_, v); }
    void set_bottom_margin(qreal v) { set(bottom_, v); }
    void set_alignment(Alignment v) { set(alignment_, v); }

    SizeConstraint constraint(Qt::Orientation axis) const { return axis == Qt::Horizontal ? width_ : height_; }
    qreal minimum_width() const { return width_.minimum; }
    qreal preferred_width() const { return width_.preferred; }
    qreal maximum_width() const { return width_.maximum; }
    qreal minimum_height() const { return height_.minimum; }
    qreal preferred_height() const { return height_.preferred; }
    qreal maximum_height() const { return height_.maximum; }

public Q_SLOTS:
    // Something a cell depends on changed: lay out again now.
    void invalidate();

Q_SIGNALS:
    void layoutChanged();
    void constraintsChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;

private:
    template <typename T>
    void set(T& cell, T value)
    {
        if (cell == value)
            return;
        cell = value;
        Q_EMIT layoutChanged();
        invalidate();
    }

    BoxSpec spec() const;
    std::vector<QQuickItem*> cells() const;
    void watch(QQuickItem* child);
    // One pass: the constraints, the implicit size, then every cell's geometry.
    void lay_out_once();

    Qt::Orientation orientation_ = Qt::Horizontal;
    qreal spacing_ = 0;
    qreal left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    Alignment alignment_ = Stretch;

    SizeConstraint width_;
    SizeConstraint height_;
    bool complete_ = false;
    bool laying_out_ = false;
    bool again_ = false;
};

} // namespace kelvo
