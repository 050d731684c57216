#pragma once
// What a cell of a `BoxLayout` says about itself in QML (`BoxLayout.fixed_width: 80`,
// `BoxLayout.horizontal_stretch: 1`, ...). Every value starts unset (NaN) and then leaves the
// cell's own report alone: a nested box reports its computed constraint, any other item its
// implicit size rounded up to whole pixels, no maximum and stretch 0.

#include <QObject>
#include <QtQml/qqml.h>

#include <limits>

#include "app/layout/box_layout.hpp"

namespace kelvo {

class BoxLayoutAttached : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal minimum_width READ minimum_width WRITE set_minimum_width NOTIFY changed)
    Q_PROPERTY(qreal preferred_width READ preferred_width WRITE set_preferred_width NOTIFY changed)
    Q_PROPERTY(qreal maximum_width READ maximum_width WRITE set_maximum_width NOTIFY changed)
    Q_PROPERTY(qreal horizontal_stretch READ horizontal_stretch WRITE set_horizontal_stretch NOTIFY changed)
    Q_PROPERTY(qreal minimum_height READ minimum_height WRITE set_minimum_height NOTIFY changed)
    Q_PROPERTY(qreal preferred_height READ preferred_height WRITE set_preferred_height NOTIFY changed)
    Q_PROPERTY(qreal maximum_height READ maximum_height WRITE set_maximum_height NOTIFY changed)
    Q_PROPERTY(qreal vertical_stretch READ vertical_stretch WRITE set_vertical_stretch NOTIFY changed)
    // Minimum, preferred and maximum at once; wins over the three single values.
    Q_PROPERTY(qreal fixed_width READ fixed_width WRITE set_fixed_width NOTIFY changed)
    Q_PROPERTY(qreal fixed_height READ fixed_height WRITE set_fixed_height NOTIFY changed)
    QML_ANONYMOUS

public:
    static constexpr qreal unset = std::numeric_limits<qreal>::quiet_NaN();

    explicit BoxLayoutAttached(QObject* item);

    qreal minimum_width() const { return width_.minimum; }
    qreal preferred_width() const { return width_.preferred; }
    qreal maximum_width() const { return width_.maximum; }
    qreal horizontal_stretch() const { return width_.stretch; }
    qreal fixed_width() const { return width_.fixed; }
    qreal minimum_height() const { return height_.minimum; }
    qreal preferred_height() const { return height_.preferred; }
    qreal maximum_height() const { return height_.maximum; }
    qreal vertical_stretch() const { return height_.stretch; }
    qreal fixed_height() const { return height_.fixed; }

    void set_minimum_width(qreal v) { set(width_.minimum, v); }
    void set_preferred_width(qreal v) { set(width_.preferred, v); }
    void set_maximum_width(qreal v) { set(width_.maximum, v); }
    void set_horizontal_stretch(qreal v) { set(width_.stretch, v); }
    void set_fixed_width(qreal v) { set(width_.fixed, v); }
    void set_minimum_height(qreal v) { set(height_.minimum, v); }
    void set_preferred_height(qreal v) { set(height_.preferred, v); }
    void set_maximum_height(qreal v) { set(height_.maximum, v); }
    void set_vertical_stretch(qreal v) { set(height_.stretch, v); }
    void set_fixed_height(qreal v) { set(height_.fixed, v); }

    // `natural` with the values set here laid over it.
    SizeConstraint apply(Qt::Orientation axis, SizeConstraint natural) const;

Q_SIGNALS:
    void changed();

private:
    struct Axis {
        qreal minimum = unset;
        qreal preferred = unset;
        qreal maximum = unset;
        qreal stretch = unset;
        qreal fixed = unset;
    };

    void set(qreal& cell, qreal value);

    Axis width_;
    Axis height_;
};

} // namespace kelvo
