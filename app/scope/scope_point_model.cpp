/*
 * Serves a fixed vector of unit-square points as a flat list model whose rows answer the roles "x"
 * and "y". The vector is moved in at construction and nothing here changes it afterwards.
 */
#include "app/scope/scope_point_model.hpp"

namespace kelvo {

ScopePointModel::ScopePointModel(std::vector<ScopePoint> points, QObject* parent)
    : QAbstractListModel(parent), points_(std::move(points))
{
}

int ScopePointModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(points_.size());
}

QVariant ScopePointModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range or child indexes give an empty QVariant, so the row index below is always in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ScopePoint& p = points_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case XRole: return p.x;
    case YRole: return p.y;
    default: return {};
    }
}

QHash<int, QByteArray> ScopePointModel::roleNames() const
{
    return {{XRole, QByteArrayLiteral("x")}, {YRole, QByteArrayLiteral("y")}};
}

} // namespace kelvo
