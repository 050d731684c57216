#include "app/scope/scope_plot.hpp"

#include <QPainter>
#include <QPolygonF>
#include <QtQml/qqml.h>

namespace kelvo {

ScopePlot::ScopePlot(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ScopePlot::set_points(QAbstractItemModel* model)
{
    if (points_ == model)
        return;
    for (const QMetaObject::Connection& c : watching_)
        disconnect(c);
    watching_.clear();
    points_ = model;
    if (model != nullptr) {
        // Any change of the rows repaints; a model that goes away reads as no points.
        const auto repaint = [this] { update(); };
        watching_ << connect(model, &QAbstractItemModel::modelReset, this, repaint)
                  << connect(model, &QAbstractItemModel::dataChanged, this, repaint)
                  << connect(model, &QAbstractItemModel::rowsInserted, this, repaint)
                  << connect(model, &QAbstractItemModel::rowsRemoved, this, repaint)
                  << connect(model, &QAbstractItemModel::layoutChanged, this, repaint)
                  << connect(model, &QObject::destroyed, this, repaint);
    }
    Q_EMIT pointsChanged();
    update();
}

void ScopePlot::set_color(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    Q_EMIT colorChanged();
    update();
}

void ScopePlot::paint(QPainter* painter)
{
    QAbstractItemModel* model = points_.data();
    if (model == nullptr)
        return;
    const QHash<int, QByteArray> roles = model->roleNames();
    const int x_role = roles.key(QByteArrayLiteral("x"), -1);
    const int y_role = roles.key(QByteArrayLiteral("y"), -1);
    if (x_role < 0 || y_role < 0)
        return;

    const int rows = model->rowCount();
    QPolygonF line;
    line.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex at = model->index(row, 0);
        line << QPointF(at.data(x_role).toDouble() * width(), at.data(y_role).toDouble() * height());
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color_, 1.5));
    painter->drawPolyline(line);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    for (const QPointF& p : line)
        painter->drawEllipse(p, 2.0, 2.0);
}

} // namespace kelvo
