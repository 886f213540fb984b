/*
 * Serves the user list as a read-only table of four columns. setUsers swaps in the whole row
 * vector inside a model reset, so attached views drop their rows and read them again. data gives
 * text for the code and name and check marks for the two rights, and codes returns the codes in
 * row order.
 */
#include "users/user_list_model.h"

namespace ravaru {

void UserListModel::setUsers(QVector<UserRecord> users) {
    // The reset around the swap keeps views from reading a row index meant for the old vector.
    beginResetModel();
    m_users = std::move(users);
    endResetModel();
}

QStringList UserListModel::codes() const {
    QStringList out;
    out.reserve(m_users.size());
    for (const UserRecord& user : m_users)
        out.append(user.felhasznalo);
    return out;
}

int UserListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent is a cell, which has no child rows.
    return parent.isValid() ? 0 : static_cast<int>(m_users.size());
}

int UserListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UserListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_users.size())
        return {};
    const UserRecord& user = m_users.at(index.row());
    switch (index.column()) {
    case Code:
        return role == Qt::DisplayRole ? QVariant(user.felhasznalo) : QVariant();
    case Name:
        return role == Qt::DisplayRole ? QVariant(user.felhasznaloNev) : QVariant();
    case Administrator:
    case MasterData: {
        // The rights columns answer only the check-state role, so no text appears beside the mark.
        if (role != Qt::CheckStateRole)
            return {};
        const bool on = index.column() == Administrator ? user.rendszergazda : user.torzsSzerkeszt;
        return on ? Qt::Checked : Qt::Unchecked;
    }
    default:
        return {};
    }
}

QVariant UserListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Code:
        return QStringLiteral("kód");
    case Name:
        return QStringLiteral("felhasználó");
    case Administrator:
        return QStringLiteral("rendszergazda");
    case MasterData:
        return QStringLiteral("törzs.szerkeszt");
    default:
        return {};
    }
}

Qt::ItemFlags UserListModel::flags(const QModelIndex& index) const {
    // Without the checkable or editable flags, a click cannot toggle the marks.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace ravaru
