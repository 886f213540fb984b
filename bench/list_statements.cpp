/*
 * Builds the count statement and the first page of 200 rows from offset 0 for a registry list
 * query, both translated to the backend's dialect. It also folds the white space of SQL text, so
 * statements can be compared regardless of layout.
 */
#include "bench/list_statements.h"

#include "common/sql_translator.h"
#include "data/schema.h"

#include <QRegularExpression>

namespace ravaru::bench {

ListStatements listStatements(Backend backend, int year, Direction direction, const QString& typed) {
    ListQuery query;
    query.year = year;
    query.direction = direction;
    query.quickSearch = typed;
    query.searchColumn = true; // the generated store has the quick-search column
    const SqlDialect dialect{backend, schema::dateColumns()};
    return {translateSql(query.countStatement(), dialect),
            translateSql(query.pageStatement(backend, 200, 0), dialect)};
}

QString normalizedSql(const QString& sql) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString s = sql;
    s.replace(space, QStringLiteral(" "));
    s = s.trimmed();
    // Trailing semicolons are removed and then the text is trimmed again: "SELECT 1 ;" becomes
    // "SELECT 1 " and then "SELECT 1".
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s.trimmed();
}

} // namespace ravaru::bench
