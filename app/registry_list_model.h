#pragma once

#include "data/list_query.h"
#include "data/record_key.h"
#include "data/record_rules.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace ravaru {

// The registry list: the rows of the list query, fetched a page at a time as the view
// shows them, with the number of rows counted apart. Reopening costs a count and the
// visible page, whatever the size of the year.
class RegistryListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { IssuedRole = Qt::UserRole + 1, OutgoingRole, ReminderRole, MarkRole };

    struct Column {
        QString field; // empty for the reminder picture
        QString title;
    };
    static const QList<Column>& columns();

    explicit RegistryListModel(QObject* parent = nullptr);

    // The query of the rows shown (of the last open).
    const ListQuery& query() const { return m_query; }

    // Runs the query; throws DbError (the list then stays closed).
    void open(const ListQuery& query);
    // Runs the query of the last open again.
    void reopen() { open(m_query); }
    void close();
    bool isOpen() const { return m_open; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The whole row: every field of the list query; an empty record outside the list.
    QSqlRecord record(int row) const;
    DisplayFields displayFields(int row) const;

    // Row of the record with this key, or -1. A key without a year names the record of that
    // sequence number that comes first in the list.
    int rowOfKey(const RecordKey& key) const;
    // First row, in list order, whose field matches the text: a text field by its beginning
    // without regard to letter case, a number or date field by equal value. -1 when none
    // matches or the text cannot be compared with the field.
    int locate(const QString& field, const QString& text) const;

private:
    struct Row {
        QVariantList values; // in the order of the page's field set
        DisplayFields display;
    };
    struct Page {
        QSqlRecord fields; // one field set for every row of the page
        QList<Row> rows;
    };
    static constexpr int kPageSize = 200;
    static constexpr int kMaxPages = 60;

    const Row* row(int index, const Page** page = nullptr) const;
    QVariant value(const Row& row, const QString& field) const;
    QString orderWithTiebreak() const;
    // Rows before the record in list order, given its sort-field value, year and number.
    int rowsBefore(const QVariant& sortValue, const QVariant& ev, const QVariant& ravaru) const;

    ListQuery m_query;
    bool m_open = false;
    int m_rows = 0;
    mutable QHash<int, Page> m_pages;
    mutable QHash<QString, int> m_fieldIndex; // position of each field in the rows
    mutable QList<int> m_pageOrder;           // least recently used first
};

} // namespace ravaru
