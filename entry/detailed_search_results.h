#pragma once

#include "common/connection.h"

#include <QAbstractTableModel>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ravaru {

// The SQL text of a detailed search, three lines: every record, of any year and direction,
// in which one of nine text fields holds the text (letter case aside; % and _ stand for any
// characters), ordered by sequence number.
QStringList detailedSearchSql(const QString& text);

// The hits of the last search as the result grid shows them: identifier (sequence part of 4
// digits), subject shortened to 40 characters, sender. Rows are read from the open query a
// page at a time as the grid scrolls.
class DetailedSearchResults : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DetailedSearchResults(QObject* parent = nullptr);

    // Closes the previous result and runs a new search. A rejected query throws DbError and
    // leaves the result empty.
    void search(const QString& text, const QString& connection = kRavaruConnection);
    void clear();

    // The sequence number of the hit in `row`.
    int sequenceNumber(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Hit {
        int ravaru = 0;
        QString identifier;
        QString subject;
        QString sender;
    };

    QSqlQuery m_query;
    bool m_more = false;
    QVector<Hit> m_hits;
};

} // namespace ravaru
