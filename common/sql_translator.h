#pragma once

#include "common/db_location.h"

#include <QDate>
#include <QSet>
#include <QString>

namespace ravaru {

// What the translation needs to know about the store: its backend and the names of its
// date columns (lower case), so that a date literal such as '03/15/2024' compared with,
// assigned to or inserted into a date column becomes the backend's date text.
struct SqlDialect {
    Backend backend = Backend::Sqlite;
    QSet<QString> dateColumns;
};

// Translates one statement of the registry's SQL dialect for the backend. It works on
// tokens: string literals, quoted names and comments pass through untouched except for
// the rewrites below.
//  - CHAR(n) in CREATE/ALTER TABLE: a text column that refuses longer values;
//  - AUTOINC: the backend's automatic key;
//  - date literals month/day/year in a date context: ISO dates;
//  - an empty text assigned or inserted: NULL (no stored text is ever empty);
//  - PostgreSQL: LIKE without an escape character, NULLs first in ascending order as in SQLite.
QString translateSql(const QString& sql, const SqlDialect& dialect);

// '03/15/2024' (without quotes) as a date, or an invalid date.
QDate parseSqlDateLiteral(const QString& text);

} // namespace ravaru
