#pragma once

#include "master/list_description.h"
#include "master/list_rows.h"

#include <QAbstractTableModel>

namespace ravaru {

// The rows of a list window in the columns of its description; read-only.
class MasterListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    MasterListModel(QVector<ListColumn> columns, QObject* parent = nullptr);

    void setRows(ListRows rows);
    const ListRows& rows() const { return m_rows; }
    const QVector<ListColumn>& columns() const { return m_columns; }
    // Column showing the field; -1 when none does.
    int columnOf(const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVector<ListColumn> m_columns;
    ListRows m_rows;
};

} // namespace ravaru
