#include "maint/store_integrity.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/store.h"
#include "maint/maint_store.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ravaru {

namespace {

QString firstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// For statements whose failure means a broken check rather than damage.
void runControl(QSqlQuery& q, const QString& statement) {
    if (!q.exec(statement))
        throw DbError(engineText(q.lastError()));
}

void checkSqliteTables() {
    for (const QString& table : storeTables(kMaintConnection)) {
        QSqlQuery q(Sql(kMaintConnection).database());
        q.setForwardOnly(true);
        // A page that cannot be read at all stops the check itself with the engine's error.
        if (!q.exec(QStringLiteral("PRAGMA integrity_check(\"%1\")").arg(table)))
            throw DbError(damagedTableText(table, q.lastError().databaseText()));
        // Only the first row is read: "ok" when the table is sound, otherwise the first problem
        // found. An empty result passes.
        if (q.next() && q.value(0).toString() != QLatin1String("ok"))
            throw DbError(damagedTableText(table, q.value(0).toString()));
    }
}

// SQLSTATE class XX: the engine found damaged data or a damaged index.
bool isDamage(const QSqlError& error) {
    return error.nativeErrorCode().startsWith(QLatin1String("XX"));
}

void checkPostgresIndexesInTransaction(QSqlQuery& q) {
    // If CREATE EXTENSION fails, the transaction is left aborted, and the caller's ROLLBACK clears
    // it.
    runControl(q, QStringLiteral("SAVEPOINT integritas"));
    if (!q.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS amcheck"))) {
        qInfo("Az indexek ellenőrzése kimarad (amcheck nem hozható létre): %s",
              qPrintable(firstLine(q.lastError().databaseText())));
        return;
    }
    QList<QPair<QString, qint64>> indexes; // table, index oid
    // Sorted by table, then by index oid, so the same damaged table is named first on every run.
    runControl(q,
               QStringLiteral("SELECT t.relname, i.indexrelid::bigint FROM pg_index i "
                              "JOIN pg_class t ON t.oid=i.indrelid JOIN pg_class ix ON ix.oid=i.indexrelid "
                              "JOIN pg_am am ON am.oid=ix.relam WHERE am.amname='btree' AND "
                              "t.relkind='r' AND t.relnamespace=current_schema()::regnamespace "
                              "ORDER BY 1, 2"));
    while (q.next())
        indexes.append({q.value(0).toString(), q.value(1).toLongLong()});
    QString damage;
    QString damagedTable;
    for (const auto& [table, index] : indexes) {
        // Each check gets its own savepoint, which is released when the index passes.
        runControl(q, QStringLiteral("SAVEPOINT index_ellenorzes"));
        if (q.exec(QStringLiteral("SELECT bt_index_check(%1::oid::regclass)").arg(index))) {
            runControl(q, QStringLiteral("RELEASE SAVEPOINT index_ellenorzes"));
            continue;
        }
        const QSqlError error = q.lastError();
        // Every failure ends the loop, since an aborted transaction refuses further checks.
        if (isDamage(error)) {
            damagedTable = table;
            damage = error.databaseText();
            break;
        }
        // Not allowed to run the check (a user without the right to it): nothing to learn.
        qInfo("Az indexek ellenőrzése kimarad: %s", qPrintable(firstLine(error.databaseText())));
        break;
    }
    if (!damagedTable.isEmpty())
        throw DbError(damagedTableText(damagedTable, damage));
}

void checkPostgresIndexes() {
    QSqlQuery q(Sql(kMaintConnection).database());
    q.setForwardOnly(true);
    runControl(q, QStringLiteral("BEGIN"));
    try {
        checkPostgresIndexesInTransaction(q);
    } catch (...) {
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    // The extension was created for the check only.
    runControl(q, QStringLiteral("ROLLBACK"));
}

} // namespace

QString damagedTableText(const QString& table, const QString& engineReport) {
    QString detail = firstLine(engineReport);
    // Trailing dots are stripped because the message adds its own, so "corrupted." does not become
    // "corrupted..".
    while (detail.endsWith(QLatin1Char('.')))
        detail.chop(1);
    return QStringLiteral("Az adatbázis sérült, a(z) %1 tábla hibás: %2. A művelet nem indult el.")
        .arg(table, detail);
}

void checkStoreIntegrity() {
    // Any backend other than SQLite takes the PostgreSQL path.
    if (Sql(kMaintConnection).backend() == Backend::Sqlite)
        checkSqliteTables();
    else
        checkPostgresIndexes();
}

} // namespace ravaru
