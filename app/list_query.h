#pragma once

#include <QString>
#include <QStringList>

namespace ravaru {

// Which records of the year the direction tabs show.
enum class Direction { Incoming = 0, Outgoing = 1, Other = 2, All = 3 };

// The registry list's SQL text as lines; line 8 is the condition, line 9 the order.
QStringList initialListSql();

// "(ev=<year>)", the direction, the filter condition and the quick-search condition.
QString listCondition(int year, Direction direction, const QString& filter, const QString& quickSearch);

// The quick-search condition of a typed text: every one of the eight searched fields is
// compared in upper case with "%<TEXT>%"; "" for an empty text.
QString quickSearchCondition(const QString& text);

// The field the list is ordered by for a column's field: the identifier orders by sequence
// number, the shortened subject by the subject.
QString sortFieldOfColumn(const QString& columnField);

// The list's text split for execution: the SELECT part, the FROM…WHERE part with its
// condition, and the ORDER BY fields (without ";").
struct ListSqlParts {
    QString select;
    QString fromWhere;
    QString where; // the WHERE line alone
    QString orderBy;
};

// True when the condition or the order needs the type or status table joined to the list.
bool needsJoinedTables(const ListSqlParts& parts);
ListSqlParts splitListSql(const QStringList& lines);

} // namespace ravaru
