#pragma once

#include "data/list_query.h"
#include "data/record_counter.h"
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
// shows them. Opening reads the first page at once; when it is full, the rows are counted on
// a connection of their own beside the window (RecordCounter) and the list grows to the count
// when it arrives. Reopening abandons a count still running.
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

    // The rows are being counted: rowCount() is the rows read so far until countChanged().
    bool isCounting() const;
    // Waits for the count running and applies it (for what needs the whole list at once).
    void waitForCount();

    // A page of rows that cannot be read (the session ended, the store locked or damaged) never
    // throws out of the methods the views call: the engine's text is shown once, the rows of
    // pages not yet read stay empty, and no page is read again until the list is reopened.
    bool readFailed() const { return m_readFailed; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The whole row: every field of the list query; an empty record outside the list or when
    // its page cannot be read.
    QSqlRecord record(int row) const;
    DisplayFields displayFields(int row) const;

    // A record found in the store, and the row it has in list order. The row is counted in the
    // store as it is now, while the list shows the rows as they were read: when another
    // workstation has added or deleted records since, the row may show another record (see
    // rowShows). The searches below throw DbError.
    struct Hit {
        int row = -1; // -1: no record
        RecordKey key;
    };
    // The record with this key. A key without a year names the record of that sequence number
    // that comes first in the list.
    Hit findKey(const RecordKey& key) const;
    int rowOfKey(const RecordKey& key) const { return findKey(key).row; }
    // First record, in list order, whose field matches the text: a text field by its beginning
    // without regard to letter case, a number or date field by equal value. No record when none
    // matches or the text cannot be compared with the field.
    Hit locate(const QString& field, const QString& text) const;
    // Whether the list shows the record of the key in that row. Throws DbError when the row's
    // page cannot be read.
    bool rowShows(int row, const RecordKey& key) const;

signals:
    // The count of the last open has arrived (or failed) and rowCount() is final.
    void countChanged();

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

    Page readPage(int pageNumber) const;
    // The row, its page read when needed; throws DbError when the page cannot be read.
    const Row* row(int index, const Page** page = nullptr) const;
    // The same for the views: a failure is reported once and gives no row.
    const Row* rowForView(int index, const Page** page = nullptr) const;
    void reportReadFailure(const QString& message) const;
    QVariant value(const Row& row, const QString& field) const;
    QString orderWithTiebreak() const;
    bool storeKeepsSearchColumn() const;
    // Rows before the record in list order, given its sort-field value, year and number.
    int rowsBefore(const QVariant& sortValue, const QVariant& ev, const QVariant& ravaru) const;
    Hit hitOf(const QVariant& sortValue, const QVariant& ev, const QVariant& ravaru) const;
    void applyCount(int rows);
    void keepPage(int pageNumber, Page page) const;

    ListQuery m_query;
    bool m_open = false;
    int m_rows = 0;
    mutable bool m_readFailed = false;
    mutable QHash<int, Page> m_pages;
    mutable QHash<QString, int> m_fieldIndex; // position of each field in the rows
    mutable QList<int> m_pageOrder;           // least recently used first
    mutable QString m_searchColumnStore;      // the store m_searchColumn was asked of
    mutable bool m_searchColumn = false;
    RecordCounter* m_counter = nullptr;
};

} // namespace ravaru
