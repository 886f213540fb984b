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

bool executeIgnoringError(const QString& localSql) {
    runControl(QStringLiteral("SAVEPOINT karbantarto"));
    try {
        executeStatement(localSql);
    } catch (const DbError&) {
        runControl(QStringLiteral("ROLLBACK TO SAVEPOINT karbantarto"));
        runControl(QStringLiteral("RELEASE SAVEPOINT karbantarto"));
        return false;
    }
    runControl(QStringLiteral("RELEASE SAVEPOINT karbantarto"));
    return true;
}

} // namespace ravaru
