/*
 * Table model holding a fixed set of columns and the current rows. setRows replaces all rows at
 * once inside a model reset, so attached views drop their old indexes. Cells are looked up in
 * ListRows by row number and the column's field name. The model is flat and read-only.
 */
#include "master/master_list_model.h"

namespace ravaru {

MasterListModel::MasterListModel(QVector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

void MasterListModel::setRows(ListRows rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Field names are compared ignoring case and the first match wins; for example, "NEV" finds a
// column whose field is "nev".
int MasterListModel::columnOf(const QString& field) const {
    for (int column = 0; column < m_columns.size(); ++column)
        if (m_columns.at(column).field.compare(field, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

int MasterListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would mean a child level, which this flat table does not have.
    return parent.isValid() ? 0 : m_rows.size();
}

int MasterListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant MasterListModel::data(const QModelIndex& index, int role) const {
    // Only the display role is answered; all other roles get an invalid value.
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= m_columns.size())
        return {};
    const QVariant value = m_rows.value(index.row(), m_columns.at(index.column()).field);
    // Null database values come back as an invalid QVariant, so the view paints an empty cell.
    return value.isNull() ? QVariant() : value;
}

QVariant MasterListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers come from the column titles; everything else falls back to
    // the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags MasterListModel::flags(const QModelIndex& index) const {
    // Items can be selected but not edited; changes go through the edit dialog.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace ravaru
