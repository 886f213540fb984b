#pragma once

#include "common/sql_translator.h"

#include <QString>

namespace ravaru {

// Text columns in Hungarian order (common/hungarian_collation.h): the statements that create
// tables and add columns declare every CHAR(n) column in the connection's text collation, so
// that ORDER BY, comparisons, GROUP BY and the indexes over it follow it.

// The collation of a connection's text columns: "hungarian" on SQLite, "hu-HU-x-icu" (quoted)
// on a PostgreSQL server that has ICU; empty for a server without it, whose columns keep the
// database's own order.
QString textCollation(const QString& connectionName);

// translateSql, with CHAR(n) declared in `textCollation` (none when empty).
QString translateSql(const QString& sql, const SqlDialect& dialect, const QString& textCollation);

} // namespace ravaru
