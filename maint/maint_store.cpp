#include "maint/maint_store.h"

#include "common/app_error.h"
#include "common/connection.h"
#include "common/sql.h"
#include "data/schema.h"
#include "data/store.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace ravaru {

namespace {

void runControl(const QString& statement) {
    QSqlQuery q(Sql(kMaintConnection).database());
    if (!q.exec(statement))
        throw DbError(engineText(q.lastError()));
}

QString heldBySessionText(const DbLocation& location, const QString& what) {
    return QStringLiteral("Az adatbázist egy másik munkamenet használja%2: %1\n"
                          "Zárja le azt a munkamenetet (például egy nyitva hagyott lekérdezést), majd "
                          "próbálja újra.")
        .arg(location.displayName(), what);
}

// The registry programs hold the store through the store lock, but a session that does not
// take it (an administrator's query window with an open transaction) goes unnoticed there: a
// structure change would wait for it and then fail. Such a session is found before the
// first change.
void refuseStoreHeldBySession(const DbLocation& location) {
    QSqlQuery q(Sql(kMaintConnection).database());
    if (location.backend == Backend::Postgres) {
        if (!q.exec(QStringLiteral(
                "SELECT DISTINCT c.relname FROM pg_locks l JOIN pg_class c ON c.oid=l.relation "
                "JOIN pg_stat_activity a ON a.pid=l.pid WHERE l.pid<>pg_backend_pid() AND "
                "a.backend_type='client backend' AND l.database=(SELECT oid FROM pg_database WHERE "
                "datname=current_database()) AND c.relnamespace=current_schema()::regnamespace AND "
                "c.relkind='r' ORDER BY 1")))
            throw DbError(engineText(q.lastError()));
        QStringList tables;
        while (q.next())
            tables.append(q.value(0).toString());
        if (!tables.isEmpty())
            throw StoreInUseError(
                heldBySessionText(location, QStringLiteral(" (%1)").arg(tables.join(QStringLiteral(", ")))));
        return;
    }
    // SQLite: a session with an open transaction holds a lock on the file that an exclusive
    // transaction cannot get; try one without waiting.
    runControl(QStringLiteral("PRAGMA busy_timeout=0"));
    const bool free = q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    const QSqlError error = q.lastError();
    if (free)
        runControl(QStringLiteral("ROLLBACK"));
    runControl(QStringLiteral("PRAGMA busy_timeout=%1").arg(kSqliteBusyTimeoutMs));
    if (!free) {
        if (error.nativeErrorCode() == QLatin1String("5")) // SQLITE_BUSY
            throw StoreInUseError(heldBySessionText(location, QString()));
        throw DbError(engineText(error));
    }
}

// The failures of a statement that the upgrade passes over: what it adds is already there
// (a column, a table, a seed row). Any other failure stops the upgrade.
bool isAlreadyThere(const QSqlError& error, Backend backend) {
    if (backend == Backend::Postgres) {
        static const QStringList codes{QStringLiteral("42701"), QStringLiteral("42P07"),
                                       QStringLiteral("23505")};
        return codes.contains(error.nativeErrorCode());
    }
    const QString text = error.databaseText();
    return text.startsWith(QLatin1String("duplicate column name")) ||
           (text.startsWith(QLatin1String("table ")) && text.endsWith(QLatin1String("already exists"))) ||
           text.startsWith(QLatin1String("UNIQUE constraint failed"));
}

} // namespace

QString missingFolderText() {
    return QStringLiteral("Nem létező adatbázis mappa.");
}

void openMaintenanceStore(const DbLocation& location) {
    if (location.backend == Backend::Sqlite && !QFileInfo(location.storeFile).isFile())
        throw DbError(QStringLiteral("A mappában nincs iktatókönyv-adatbázis: %1").arg(location.storeFile));
    Connection::open(kMaintConnection, location, schema::dateColumns(), StoreLockMode::Exclusive);
    try {
        if (location.backend == Backend::Postgres) {
            // A session outside the registry programs (an administrator's query window)
            // may still hold a table: a structure change then fails instead of waiting.
            runControl(QStringLiteral("SET lock_timeout TO '10s'"));
        }
        refuseStoreHeldBySession(location);
        if (!storeTables(kMaintConnection).contains(QStringLiteral("ravaru")))
            throw DbError(QStringLiteral("%1: ez nem iktatókönyv-adatbázis (nincs benne ravaru tábla), "
                                         "ezért a karbantartó program nem módosítja.")
                              .arg(location.displayName()));
    } catch (...) {
        Connection::close(kMaintConnection);
        throw;
    }
}

void closeMaintenanceStore() {
    Connection::close(kMaintConnection);
}

MaintTransaction::MaintTransaction() {
    QSqlDatabase db = Sql(kMaintConnection).database();
    if (!db.transaction())
        throw DbError(engineText(db.lastError()));
    m_open = true;
}

MaintTransaction::~MaintTransaction() {
    if (m_open)
        Sql(kMaintConnection).database().rollback();
}

void MaintTransaction::commit() {
    QSqlDatabase db = Sql(kMaintConnection).database();
    if (!db.commit())
        throw DbError(engineText(db.lastError()));
    m_open = false;
}

void executeStatement(const QString& localSql) {
    Sql(kMaintConnection).execute(localSql);
}

bool executeUnlessThere(const QString& localSql) {
    const Sql sql(kMaintConnection);
    runControl(QStringLiteral("SAVEPOINT karbantarto"));
    QSqlQuery q(sql.database());
    if (q.exec(sql.translate(localSql))) {
        runControl(QStringLiteral("RELEASE SAVEPOINT karbantarto"));
        return true;
    }
    const QSqlError error = q.lastError();
    runControl(QStringLiteral("ROLLBACK TO SAVEPOINT karbantarto"));
    runControl(QStringLiteral("RELEASE SAVEPOINT karbantarto"));
    if (!isAlreadyThere(error, sql.backend()))
        throw DbError(engineText(error));
    return false;
}

} // namespace ravaru
