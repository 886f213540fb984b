#include "data/store.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/schema.h"
#include "data/search_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace ravaru {

QStringList storeTables(const QString& connectionName) {
    const Sql sql(connectionName);
    QStringList names;
    const QString list =
        sql.backend() == Backend::Sqlite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                             "'sqlite_%'")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                             "table_schema=current_schema() AND table_type='BASE TABLE'");
    QSqlQuery q(sql.database());
    if (!q.exec(list))
        throw DbError(engineText(q.lastError()));
    while (q.next())
        names.append(q.value(0).toString().toLower());
    return names;
}

namespace {

// The key of the PostgreSQL lock under which a new store is created: the letters of "Ravaru"
// followed by a 1. It is apart from the key by which the programs hold the store.
constexpr qint64 kCreationLockKey = 0x52617661727501;

void runOrThrow(QSqlDatabase& db, const QString& statement) {
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DbError(engineText(q.lastError()));
}

// Starts the transaction that creates a store. Workstations that open a new store at the same
// moment queue here, one after the other: SQLite takes the file's write lock at once, and
// PostgreSQL waits for a lock of the database's own that is released with the transaction.
void beginCreation(QSqlDatabase& db, Backend backend) {
    if (backend == Backend::Sqlite) {
        runOrThrow(db, QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    if (!db.transaction())
        throw DbError(engineText(db.lastError()));
    try {
        runOrThrow(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kCreationLockKey));
    } catch (...) {
        db.rollback();
        throw;
    }
}

// The files a failed first opening of an SQLite folder leaves behind: an empty or half-written
// store, its journal and the lock file. They are removed while no other program has the folder
// open (the exclusive store lock tells), so a store that another workstation is creating at the
// same moment stays; `createdFolder` is removed too when it is empty then.
void removeUnfinishedStore(const DbLocation& location, bool createdFolder) {
    try {
        const auto lock = StoreFileLock::acquire(location, StoreLockMode::Exclusive);
        QFile::remove(location.storeFile);
        QFile::remove(location.storeFile + QStringLiteral("-journal"));
        QFile::remove(location.folder + QLatin1Char('/') + StoreFileLock::lockFileName());
    } catch (const DbError&) {
        return; // held by another program, or the folder admits nothing
    }
    if (createdFolder)
        QDir().rmdir(location.folder);
}

QString namingTheStore(const DbLocation& location, const QString& message) {
    if (message.contains(location.displayName()))
        return message;
    return QStringLiteral("%1: %2").arg(location.displayName(), message);
}

QSqlDatabase openStoreIn(const QString& connectionName, const DbLocation& location) {
    Connection::open(connectionName, location, schema::dateColumns());
    try {
        QStringList tables = storeTables(connectionName);
        if (tables.isEmpty()) {
            createCompleteStore(connectionName);
            tables = storeTables(connectionName);
        }
        if (!tables.contains(QStringLiteral("ravaru")))
            throw DbError(QStringLiteral("%1: ez nem iktatókönyv-adatbázis (nincs benne ravaru tábla), "
                                         "ezért a program nem nyitja meg és nem módosítja.")
                              .arg(location.displayName()));
    } catch (...) {
        Connection::close(connectionName);
        throw;
    }
    return QSqlDatabase::database(connectionName, false);
}

QSqlDatabase openStore(const QString& connectionName, const DbLocation& location, bool createdFolder) {
    const bool newFile =
        location.backend == Backend::Sqlite && location.exists() && !QFileInfo::exists(location.storeFile);
    try {
        return openStoreIn(connectionName, location);
    } catch (const StoreInUseError&) {
        throw; // names the store already, and nothing was created
    } catch (const DbError& e) {
        if (newFile)
            removeUnfinishedStore(location, createdFolder);
        throw DbError(namingTheStore(location, e.message()));
    }
}

} // namespace

void createCompleteStore(const QString& connectionName) {
    const Sql sql(connectionName);
    QSqlDatabase db = sql.database();
    beginCreation(db, sql.backend());
    try {
        // Another workstation may have created the store while this one waited.
        if (storeTables(connectionName).isEmpty()) {
            for (const schema::Table& table : schema::tables()) {
                sql.execute(schema::createTableSql(table));
                for (const QString& statement : schema::createIndexSql(table, sql.backend()))
                    sql.execute(statement);
                for (const QString& statement : table.seedStatements)
                    sql.execute(statement);
            }
        }
        installSearchText(connectionName);
        installTrigramIndex(connectionName);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QString text = engineText(db.lastError());
        db.rollback();
        throw DbError(text);
    }
}

QSqlDatabase openStore(const QString& connectionName, const DbLocation& location) {
    return openStore(connectionName, location, false);
}

void ensureStore(const DbLocation& location) {
    bool createdFolder = false;
    if (location.backend == Backend::Sqlite && !location.folder.isEmpty() &&
        !QFileInfo::exists(location.folder)) {
        if (!QDir().mkpath(location.folder))
            throw DbError(QStringLiteral("Unable to write to %1").arg(location.folder));
        createdFolder = true;
    }
    const QString name = QStringLiteral("ensure-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    openStore(name, location, createdFolder);
    Connection::close(name);
}

} // namespace ravaru

namespace ravaru {

QStringList storeColumns(const QString& connectionName, const QString& table) {
    const QSqlRecord record = Sql(connectionName).database().record(table.toLower());
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i).toLower());
    return names;
}

} // namespace ravaru
