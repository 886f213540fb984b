#pragma once

#include "users/user_record.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace ravaru {

// The rows of the user list: code, name, and the two rights as yes/no marks (checked or
// unchecked, never editable). The password is not shown.
class UserListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Code, Name, Administrator, MasterData, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setUsers(QVector<UserRecord> users);
    const UserRecord& user(int row) const { return m_users.at(row); }
    QStringList codes() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVector<UserRecord> m_users;
};

} // namespace ravaru
