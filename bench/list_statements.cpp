#include "bench/list_statements.h"

#include "common/sql_text.h"
#include "common/sql_translator.h"
#include "data/schema.h"

#include <QRegularExpression>

namespace ravaru::bench {

ListStatements listStatements(Backend backend, int year, Direction direction, const QString& typed) {
    QStringList sql = initialListSql();
    setCondition(sql, listCondition(year, direction, {}, quickSearchCondition(typed)));
    const ListSqlParts parts = splitListSql(sql);
    const SqlDialect dialect{backend, schema::dateColumns()};
    return {translateSql(QStringLiteral("SELECT COUNT(*)\n") + parts.fromWhere + QLatin1Char(';'), dialect),
            translateSql(parts.select + QLatin1Char('\n') + parts.fromWhere + QStringLiteral("\nORDER BY ") +
                             parts.orderBy + QStringLiteral(" LIMIT 200 OFFSET 0;"),
                         dialect)};
}

QString normalizedSql(const QString& sql) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString s = sql;
    s.replace(space, QStringLiteral(" "));
    s = s.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s.trimmed();
}

} // namespace ravaru::bench
