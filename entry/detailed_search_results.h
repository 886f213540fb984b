#pragma once

#include "common/connection.h"

#include <QAbstractTableModel>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <utility>

namespace ravaru {

// The SQL text of a detailed search, three lines: every record, of any year and direction,
// in which one of nine text fields holds the text (letter case aside; % and _ stand for any
// characters), ordered by sequence number.
QStringList detailedSearchSql(const QString& text);

// The condition the detailed search runs: the nine fields of the text above, or, where the
// store keeps the quick search's column of folded fields (data/search_text.h) and the text
// allows it, that column and the one field it lacks; the same records either way.
QString detailedSearchCondition(const QString& text, bool searchColumn);

// The hits of the last search as the result grid shows them: identifier (sequence part of 4
// digits), subject shortened to 40 characters, sender. Rows are read a page at a time as the
// grid scrolls, each page after the last hit in the order of sequence number and year, so a
// page costs the same wherever it is and the first shows before the rest is looked for.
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

    // Reads the next page; throws DbError.
    void readPage();

    QString m_connection;
    QString m_condition;
    std::optional<std::pair<int, int>> m_last; // sequence number and year of the last hit read
    bool m_more = false;
    QVector<Hit> m_hits;
};

} // namespace ravaru
