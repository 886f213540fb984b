#include "common/connection.h"

#include "common/app_error.h"
#include "common/group_share.h"
#include "common/hungarian_collation.h"
#include "common/private_connection.h"
#include "common/text_collation_sql.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <map>
#include <sqlite3.h>

namespace ravaru {

namespace {

QHash<QString, SqlDialect>& dialects() {
    static QHash<QString, SqlDialect> map;
    return map;
}

// The collation of each open connection's text columns.
QHash<QString, QString>& collations() {
    static QHash<QString, QString> map;
    return map;
}

// What each open connection was opened with, to open it again after the server lost it.
struct Opening {
    DbLocation location;
    QSet<QString> dateColumns;
    StoreLockMode lockMode = StoreLockMode::Shared;
};

std::map<QString, Opening>& openings() {
    static std::map<QString, Opening> map;
    return map;
}

// The file locks of the open SQLite connections, by connection name.
std::map<QString, std::unique_ptr<StoreFileLock>>& fileLocks() {
    static std::map<QString, std::unique_ptr<StoreFileLock>> map;
    return map;
}

// SQLite's own busy handler sleeps the longer the longer it has waited, up to 100 ms at a time:
// while other workstations keep writing, one that has waited a while wakes too seldom to find
// the file free, and after the busy timeout its statement fails with "database is locked"
// although the others got through hundreds of times. Trying again every millisecond until the
// same timeout keeps every waiting workstation in the race.
int waitWhileBusy(void*, int attempt) {
    if (attempt >= kSqliteBusyTimeoutMs)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

void prepareSqlite(QSqlDatabase& db, const DbLocation& location) {
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3* raw = *static_cast<sqlite3* const*>(handle.data());
        if (raw) {
            sqlite3_busy_handler(raw, &waitWhileBusy, nullptr);
        }
    }
    // journal_mode is the first statement that reads the file, so a file that is not a
    // database is detected here.
    // The page cache holds the folded search texts of a year (a few megabytes on a large
    // registry), so that a keystroke of the quick search reads them from memory; SQLite
    // empties it whenever another connection has changed the file.
    for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA foreign_keys=OFF",
                               "PRAGMA case_sensitive_like=ON", "PRAGMA cache_size=-32768"}) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(pragma)))
            throw DbError(QStringLiteral("%1: %2").arg(location.storeFile, engineText(q.lastError())));
    }
}

void preparePostgres(QSqlDatabase& db) {
    for (const char* setting : {"SET DateStyle TO 'ISO, MDY'", "SET client_min_messages TO WARNING"}) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(setting)))
            throw DbError(engineText(q.lastError()));
    }
}

// The collation that text columns are declared with: Hungarian order on SQLite always, on
// PostgreSQL where the server has the ICU collation (a server built without ICU keeps the
// database's own order).
QString collationOfTextColumns(QSqlDatabase& db, Backend backend) {
    if (backend == Backend::Sqlite)
        return QString::fromLatin1(kSqliteCollation);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname=? AND collencoding IN (-1, "
                             "pg_char_to_encoding('UTF8'))"));
    q.addBindValue(QString::fromLatin1(kPostgresCollation));
    return q.exec() && q.next()
               ? QLatin1Char('"') + QString::fromLatin1(kPostgresCollation) + QLatin1Char('"')
               : QString();
}

} // namespace

QString engineText(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QSqlDatabase openPrivateConnection(const QString& name, const DbLocation& location) {
    QSqlDatabase db;
    if (location.backend == Backend::Sqlite) {
        installSqliteFunctions();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(location.storeFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyTimeoutMs));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setPassword(location.password);
        db.setDatabaseName(location.database);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!db.open()) {
        const QString text = engineText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(text);
    }
    try {
        if (location.backend == Backend::Sqlite) {
            prepareSqlite(db, location);
            shareWithFolderGroup(location.storeFile);
        } else {
            preparePostgres(db);
        }
    } catch (...) {
        db = QSqlDatabase();
        closePrivateConnection(name);
        throw;
    }
    return db;
}

void closePrivateConnection(const QString& name) {
    if (!QSqlDatabase::contains(name))
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

DbLocation openedLocation(const QString& name) {
    const auto it = openings().find(name);
    return it == openings().end() ? DbLocation() : it->second.location;
}

QSqlDatabase Connection::open(const QString& name, const DbLocation& location,
                              const QSet<QString>& dateColumns, StoreLockMode lockMode) {
    close(name);
    if (!location.exists())
        throw DbError(QStringLiteral("Nem létező adatbázis mappa: %1").arg(location.text));
    std::unique_ptr<StoreFileLock> fileLock;
    if (location.backend == Backend::Sqlite)
        fileLock = StoreFileLock::acquire(location, lockMode);

    QSqlDatabase db = openPrivateConnection(name, location);
    if (location.backend == Backend::Postgres) {
        try {
            lockServerSession(db, location, lockMode);
        } catch (...) {
            db = QSqlDatabase();
            closePrivateConnection(name);
            throw;
        }
    }
    dialects().insert(name, SqlDialect{location.backend, dateColumns});
    collations().insert(name, collationOfTextColumns(db, location.backend));
    openings()[name] = Opening{location, dateColumns, lockMode};
    if (fileLock)
        fileLocks()[name] = std::move(fileLock);
    return db;
}

void Connection::close(const QString& name) {
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && dialect(name).backend == Backend::Postgres)
            unlockServerSession(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    dialects().remove(name);
    collations().remove(name);
    fileLocks().erase(name);
    openings().erase(name);
}

bool Connection::isOpen(const QString& name) {
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

bool Connection::isLost(const QString& name) {
    return openings().count(name) > 0 && !isOpen(name);
}

void Connection::reopen(const QString& name) {
    const auto it = openings().find(name);
    if (it == openings().end())
        throw DbError(QStringLiteral("Az adatbázis-kapcsolat nincs megnyitva (%1).").arg(name));
    const Opening opening = it->second; // open() forgets it when it closes the old connection
    open(name, opening.location, opening.dateColumns, opening.lockMode);
}

const SqlDialect& Connection::dialect(const QString& name) {
    static const SqlDialect none;
    auto it = dialects().constFind(name);
    return it == dialects().constEnd() ? none : *it;
}

QString textCollation(const QString& connectionName) {
    return collations().value(connectionName);
}

} // namespace ravaru
