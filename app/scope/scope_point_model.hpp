#pragma once
// The plotted points of one scope series, in the unit square, for the sample dots. Built
// once per view refresh and never changed: each refresh hands the window a new model, so a
// row can tell new points from old ones by the model alone.

#include <QAbstractListModel>

#include <vector>

#include "core/scope/scope_series_view.hpp"

namespace kelvo {

class ScopePointModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { XRole = Qt::UserRole + 1, YRole };

    explicit ScopePointModel(std::vector<ScopePoint> points, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<ScopePoint>& points() const { return points_; }

private:
    std::vector<ScopePoint> points_;
};

} // namespace kelvo
