#pragma once
// The TAG FILTER list: one row per text channel of the selected chip, with its check mark.

#include <QAbstractListModel>

#include <vector>

namespace kelvo {

struct TagFilterEntry {
    QString name;
    bool enabled = true;
};

class TagFilterModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NameRole = Qt::UserRole + 1, EnabledRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void set_entries(std::vector<TagFilterEntry> entries); // one reset
    void set_enabled(int row, bool enabled);               // one row-changed
    const std::vector<TagFilterEntry>& entries() const { return entries_; }

private:
    std::vector<TagFilterEntry> entries_;
};

} // namespace kelvo
