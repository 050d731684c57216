/*
 * Serves the entries to QML as a flat list with name and enabled roles. set_entries replaces the
 * whole list with one model reset. set_enabled changes a single row and signals only that row's
 * EnabledRole.
 */
#include "app/log_view/tag_filter_model.hpp"

namespace kelvo {

int TagFilterModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant TagFilterModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= entries_.size())
        return {};
    const TagFilterEntry& e = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole:
    // Views asking for the display text get the name too.
    case Qt::DisplayRole: return e.name;
    case EnabledRole: return e.enabled;
    default: return {};
    }
}

QHash<int, QByteArray> TagFilterModel::roleNames() const { return {{NameRole, "name"}, {EnabledRole, "enabled"}}; }

void TagFilterModel::set_entries(std::vector<TagFilterEntry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

void TagFilterModel::set_enabled(int row, bool enabled)
{
    // Rows out of range are ignored and signal nothing.
    if (row < 0 || static_cast<std::size_t>(row) >= entries_.size())
        return;
    entries_[static_cast<std::size_t>(row)].enabled = enabled;
    emit dataChanged(index(row), index(row), {EnabledRole});
}

} // namespace kelvo
