#pragma once
// The curve of one scope series, painted: a line through the series' points and a dot on
// each. Painted in C++ because custom scene-graph geometry draws nothing on the software
// renderer the headless tests use.
//
// QML type `ScopePlot` of module "Kelvo":
//   points: a list model whose rows answer the roles "x" and "y" (numbers in the unit square,
//           x across from the left, y down from the top), e.g. a series row's `points`;
//   color:  the colour of the line and the dots.

#include <QAbstractItemModel>
#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kelvo {

class ScopePlot : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* points READ points WRITE set_points NOTIFY pointsChanged)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY colorChanged)

public:
    explicit ScopePlot(QQuickItem* parent = nullptr);

    QAbstractItemModel* points() const { return points_.data(); }
    void set_points(QAbstractItemModel* model);
    QColor color() const { return color_; }
    void set_color(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void pointsChanged();
    void colorChanged();

private:
    QPointer<QAbstractItemModel> points_;
    QList<QMetaObject::Connection> watching_;
    QColor color_{0xd9, 0x8a, 0x00};
};

} // namespace kelvo
