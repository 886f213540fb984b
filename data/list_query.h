#pragma once

#include "common/sql_translator.h"

#include <QString>
#include <QStringList>

namespace ravaru {

// Which records of the year the direction tabs show.
enum class Direction { Incoming = 0, Outgoing = 1, Other = 2, All = 3 };

// The registry list's query as a value: what the user chose (year, direction tab, filter,
// quick search, sort column) and the statements that follow from it. The main window keeps
// one; reports and exports that print "the records of the list" take a copy.
struct ListQuery {
    int year = 0;
    Direction direction = Direction::Incoming;
    // The filter dialog's condition: parts each beginning with " and (", on fields of the
    // registry table only; empty when no filter is active.
    QString filter;
    // The quick-search text of filtering mode; empty for none.
    QString quickSearch;
    // The field the list is ordered by; empty for year and sequence number.
    QString sortField;
    // Whether the filter dialog's "Nyomtatásra jelöltek szűrése" box is ticked (already part
    // of `filter`; reports that ask for marked records read it).
    bool markedOnly = false;
    // Whether the store keeps the quick-search column current (data/search_text.h): the
    // statements run then test that one column where it gives the same rows, and name the
    // registry's fields instead of "ravaru.*", so that the rows read have the fields the
    // list shows and no more.
    bool searchColumn = false;

    // The condition after "WHERE": "(ev=<year>)", the direction, the filter, the quick search.
    QString condition() const;
    // The same condition as it is run: the quick search on the search column where it can be.
    QString executedCondition() const;
    // The query's text as the list shows it, nine lines: the select list, the two joins, the
    // WHERE line and the ORDER line.
    QStringList lines() const;
    // The nine lines as one statement.
    QString text() const;

    // The number of rows: without the joined tables when nothing needs them, as they join on
    // unique keys and cannot change the number of rows.
    QString countStatement() const;
    // One page of rows in list order, ties broken by year and sequence number.
    QString pageStatement(Backend backend, int limit, int offset) const;
    // Every row in list order (the statement of a report or an export of the list).
    QString allRowsStatement(Backend backend) const;
    // "FROM … WHERE <condition>" with the joined tables, for statements that add their own
    // columns, conditions and order.
    QString fromWhere() const;
    // The ORDER BY fields with the tie-break: the sort field, then year and sequence number.
    QString orderWithTiebreak(Backend backend) const;
    // The field the quick search locates by: the sort field, the sequence number by default.
    QString locateField() const;
    bool isKeyOrder() const { return sortField.isEmpty(); }
    // True when the order needs the type or status table joined.
    bool needsJoinedTables() const;

    friend bool operator==(const ListQuery&, const ListQuery&) = default;
};

// The quick-search condition of a typed text: every one of the eight searched fields is
// compared in upper case with "%<TEXT>%"; "" for an empty text.
QString quickSearchCondition(const QString& text);

// The field the list is ordered by for a column's field: the identifier orders by sequence
// number, the shortened subject by the subject.
QString sortFieldOfColumn(const QString& columnField);

} // namespace ravaru
