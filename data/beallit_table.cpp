/*
 * Loads the store's settings from the first beallit row, keeping each BeallitRow default when the
 * row, the separator column or its value is absent.
 */
#include "data/beallit_table.h"

#include "common/sql.h"

#include <QSqlRecord>

namespace ravaru {

BeallitRow readBeallit(const Sql& sql) {
    BeallitRow row;
    QSqlQuery q = sql.query(QStringLiteral("SELECT * FROM beallit ORDER BY beallit;"));
    if (!q.next())
        return row;
    const QSqlRecord r = q.record();
    row.vanBelep = r.value(QStringLiteral("vanbelep")).toString() == QLatin1String("I");
    // An older store without the separator column reads as "/".
    const QString separator = r.indexOf(QStringLiteral("elvalaszto")) >= 0
                                  ? r.value(QStringLiteral("elvalaszto")).toString()
                                  : QString();
    // An empty value keeps the default; a longer one is cut to its first character, so "ab" gives
    // "a".
    if (!separator.isEmpty())
        row.elvalaszto = separator.left(1);
    return row;
}

} // namespace ravaru
