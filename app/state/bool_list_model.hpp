#pragma once
// A list of flags for QML rows that each show one yes/no state (history selection, register
// bits). Each row answers the role "value". Changes go out as row and data notifications,
// so views update the rows that changed instead of rebuilding.

#include <QAbstractListModel>
#include <QList>

namespace kelvo {

class BoolListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole + 1 };

    explicit BoolListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = ValueRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<bool>& values() const { return values_; }
    // Makes the list equal to `values`: rows that differ report a data change, rows beyond
    // the old length are inserted, rows beyond the new length removed.
    void set_values(const QList<bool>& values);

    // False for a row that does not exist.
    bool value(int row) const;
    // Ignored for a row that does not exist.
    void set_value(int row, bool value);

private:
    QList<bool> values_;
};

} // namespace kelvo
