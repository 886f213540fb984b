/*
 * Builds and restores ZIP archives of a store, either a SQLite file in a folder or a PostgreSQL
 * server database. Archiving a folder store copies its other files plus a one-moment snapshot of
 * the store file, checked for damage. Archiving a server store dumps every base table to a .tsv
 * file inside one read-only snapshot transaction. Restoring tells the kinds apart by whether the
 * extracted archive holds the store file, which is copied back with the folder's other files; dump
 * files are loaded into the server table by table in one transaction.
 */
#include "tools/archive/archive_store.h"

#include "common/app_error.h"
#include "common/connection.h"
#include "common/hungarian_collation.h"
#include "common/sql.h"
#include "common/store_lock.h"
#include "data/schema.h"
#include "tools/archive/table_dump.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <sqlite3.h>

#include <memory>

namespace ravaru {

namespace {

// Files beside the SQLite store that belong to the live file only.
QStringList liveOnlyFiles(const DbLocation& location) {
    // Archiving a folder skips these files, because the store file goes into the archive only as a
    // snapshot.
    return {location.storeFile + QStringLiteral("-journal"), location.storeFile + QStringLiteral("-wal"),
            location.storeFile + QStringLiteral("-shm")};
}

// Lets unique_ptr close the engine handle on every path, including a throw.
struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle openSqlite(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    installSqliteFunctions(); // the store's text columns are in Hungarian order
    // sqlite3_open_v2 can return a handle even when it fails, so the handle is owned at once: the
    // throw below still closes it, and its error text is used in preference to the text for the
    // bare code.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK)
        throw AppError(QStringLiteral("%1: %2").arg(
            path, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))));
    // A statement waits up to kSqliteBusyTimeoutMs for another program's lock before it reports
    // busy.
    sqlite3_busy_timeout(db.get(), kSqliteBusyTimeoutMs);
    return db;
}

// A connection of its own on a server store, private to the thread that opened it (the archive
// work runs beside the window's thread, which keeps using the program's connections).
class ServerConnection {
public:
    explicit ServerConnection(const DbLocation& location)
        : m_name(QStringLiteral("RavaruArchive-%1").arg(quintptr(QThread::currentThreadId()))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setPassword(location.password);
        db.setDatabaseName(location.database);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        if (!db.open()) {
            const QString text = engineText(db.lastError());
            // The local handle is emptied before removeDatabase, because Qt's removal expects that
            // no QSqlDatabase copy of the connection is still alive; the destructor's inner scope
            // does the same.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(text);
        }
        // Dates come back as ISO text, and server notices below warning level are left out of the
        // session.
        for (const QString& statement : {QStringLiteral("SET DateStyle TO 'ISO, MDY'"),
                                         QStringLiteral("SET client_min_messages TO WARNING")})
            exec(statement);
    }
    ~ServerConnection() {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }
    QSqlQuery exec(const QString& statement) const {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (!query.exec(statement))
            throw DbError(engineText(query.lastError()));
        return query;
    }
    QStringList column(const QString& statement) const {
        QSqlQuery query = exec(statement);
        QStringList values;
        while (query.next())
            values << query.value(0).toString().toLower();
        return values;
    }
    QStringList tables() const {
        return column(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                     "table_schema=current_schema() AND table_type='BASE TABLE'"));
    }
    QStringList columns(const QString& table) const {
        // The table name is pasted into the query text; the columns come in their defined order.
        return column(
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                           "table_schema=current_schema() AND table_name='%1' ORDER BY ordinal_position")
                .arg(table));
    }

private:
    QString m_name;
};

void dumpTables(const DbLocation& location, const QString& folder) {
    const ServerConnection server(location);
    // Every table as of one moment, while other workstations go on writing.
    server.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    for (const QString& table : server.tables()) {
        QSqlQuery query = server.exec(QStringLiteral("SELECT * FROM %1").arg(table));
        // Each table goes to one file named after its lower-case name plus the dump suffix, such
        // as naplo.tsv; restoreTables reads the table name back from the file name.
        QFile out(folder + QLatin1Char('/') + table + tableDumpSuffix());
        if (!out.open(QIODevice::WriteOnly))
            throw AppError(QStringLiteral("%1: %2").arg(out.fileName(), out.errorString()));
        writeTableDump(query, out);
        // The write error is checked only after the whole table is written, because QFile keeps
        // its error state until then.
        if (out.error() != QFileDevice::NoError)
            throw AppError(QStringLiteral("%1: %2").arg(out.fileName(), out.errorString()));
    }
    server.exec(QStringLiteral("COMMIT"));
}

QVariant typedValue(const QVariant& text, const schema::Field* field) {
    // A value passes unchanged when it is null or when the table or field is not in the schema. In
    // an Int field "42" becomes 42, and a Date field's text is read as an ISO date.
    if (!field || text.isNull())
        return text;
    switch (field->type) {
    case schema::FieldType::Int:
    case schema::FieldType::AutoInc:
        return text.toLongLong();
    case schema::FieldType::Date:
        return QDate::fromString(text.toString(), Qt::ISODate);
    case schema::FieldType::Char:
        break;
    }
    return text;
}

void restoreTable(QSqlDatabase& db, const QString& table, const QString& dumpFile,
                  const QStringList& storeColumnsOfTable) {
    QFile in(dumpFile);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("%1: %2").arg(dumpFile, in.errorString()));
    QTextStream text(&in);
    text.setEncoding(QStringConverter::Utf8);
    const QStringList columns = splitDumpLine(text.readLine());
    const schema::Table* described = schema::table(table);
    // With archive columns a, b, c and a store that holds only a and c, kept is {0, 2} and the
    // INSERT binds two values per line; columns the store lacks are dropped.
    QList<int> kept; // positions of the archive's columns that the store still has
    QStringList names;
    for (int i = 0; i < columns.size(); ++i) {
        if (storeColumnsOfTable.contains(columns.at(i))) {
            kept << i;
            names << columns.at(i);
        }
    }
    QSqlQuery clear(db);
    // The table is emptied first, so an archive with no matching columns still leaves it empty.
    if (!clear.exec(QStringLiteral("DELETE FROM %1").arg(table)))
        throw DbError(engineText(clear.lastError()));
    if (names.isEmpty())
        return;
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        throw DbError(engineText(insert.lastError()));
    QList<const schema::Field*> fields;
    for (const QString& name : names)
        fields << (described ? described->field(name) : nullptr);
    while (!text.atEnd()) {
        const QStringList raw = splitDumpLine(text.readLine());
        // Every data line must have as many fields as the header line, counting the dropped
        // columns too.
        if (raw.size() != columns.size())
            throw AppError(QStringLiteral("Hibás sor a(z) %1 tábla mentésében.").arg(table));
        for (int k = 0; k < kept.size(); ++k) {
            bool isNull = false;
            const QVariant value = parseField(raw.at(kept.at(k)), &isNull);
            insert.bindValue(k, typedValue(value, fields.at(k)));
        }
        if (!insert.exec())
            throw DbError(engineText(insert.lastError()));
    }
    if (described) {
        for (const schema::Field& field : described->fields) {
            if (field.type != schema::FieldType::AutoInc || !names.contains(field.name))
                continue;
            QSqlQuery sequence(db);
            // The serial sequence is set to MAX+1 with is_called false, so the next generated key
            // is MAX+1, or 1 for an empty table, and no restored key is handed out again.
            if (!sequence.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                              "COALESCE(MAX(%2), 0) + 1, false) FROM %1")
                                   .arg(table, field.name)))
                throw DbError(engineText(sequence.lastError()));
        }
    }
}

void createDescribedTable(const ServerConnection& server, const QString& name) {
    // The schema description is dereferenced without a check, so this is called only for a
    // described table, here naplo.
    const schema::Table& table = *schema::table(name);
    const SqlDialect dialect{Backend::Postgres, schema::dateColumns()};
    server.exec(translateSql(schema::createTableSql(table), dialect));
    for (const QString& statement : schema::createIndexSql(table, Backend::Postgres))
        server.exec(translateSql(statement, dialect));
}

void restoreTables(const QString& dumpFolder, const DbLocation& location, const ArchiveProgress& progress) {
    const ServerConnection server(location);
    QSqlDatabase db = server.database();
    const QStringList tables = server.tables();
    // A database without table ravaru is refused before anything is deleted.
    if (!tables.contains(QStringLiteral("ravaru")))
        throw DbError(QStringLiteral("%1: ez nem iktatókönyv-adatbázis.").arg(location.displayName()));
    const QFileInfoList dumps =
        QDir(dumpFolder).entryInfoList({QLatin1Char('*') + tableDumpSuffix()}, QDir::Files, QDir::Name);
    if (!db.transaction())
        throw DbError(engineText(db.lastError()));
    try {
        int done = 0;
        for (const QFileInfo& dump : dumps) {
            const QString table = dump.completeBaseName().toLower();
            // A table that the archive holds and the store lacks yet (the change history of a
            // store that the maintenance tool has not upgraded) is created, so that it travels
            // with the rest.
            if (!tables.contains(table) && table == QLatin1String("naplo"))
                createDescribedTable(server, table);
            // `tables` was read before naplo could be created, so both checks name naplo
            // explicitly. A dump for any other table the store lacks is skipped but still counts
            // toward the progress.
            if (tables.contains(table) || table == QLatin1String("naplo"))
                restoreTable(db, table, dump.absoluteFilePath(), server.columns(table));
            if (progress)
                progress(double(++done) / double(dumps.size()));
        }
        // All tables are replaced in one transaction, so a failure anywhere rolls back every
        // deletion and insert.
        if (!db.commit())
            throw DbError(engineText(db.lastError()));
    } catch (...) {
        db.rollback();
        throw;
    }
}

// Checks a snapshot of a folder store with the engine's integrity check: a damaged store is not
// archived as if it were sound.
void refuseDamagedSnapshot(const QString& snapshot, const QString& storeName) {
    const SqliteHandle db = openSqlite(snapshot, SQLITE_OPEN_READONLY);
    sqlite3_stmt* raw = nullptr;
    // The first row of integrity_check reads "ok" for a sound file. Otherwise the first line of
    // its report goes into the error, or the engine's message does when prepare or step fails.
    int rc = sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    QString damage;
    if (rc == SQLITE_OK)
        rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const QString first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
        if (first != QLatin1String("ok"))
            damage = first;
    } else {
        damage = QString::fromUtf8(sqlite3_errmsg(db.get()));
    }
    if (!damage.isEmpty())
        throw AppError(QStringLiteral("Az archivált adatbázis sérült, az archívum nem készült el: %1\n%2")
                           .arg(storeName, damage.section(QLatin1Char('\n'), 0, 0)));
}

} // namespace

QString tableDumpSuffix() {
    return QStringLiteral(".tsv");
}

void copySqliteDatabase(const QString& from, const QString& to) {
    const SqliteHandle source = openSqlite(from, SQLITE_OPEN_READONLY);
    const SqliteHandle target = openSqlite(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(target.get())));
    // All pages in one step, under one read lock of the source: the copy is the state of one
    // moment. A writer of another program holding the lock makes the step wait and try again.
    int rc = SQLITE_OK;
    // Each busy or locked result waits 50 ms and tries again, until kSqliteBusyTimeoutMs has been
    // waited in all; any other result ends the loop.
    for (int waited = 0;; waited += 50) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= kSqliteBusyTimeoutMs)
            break;
        sqlite3_sleep(50);
    }
    // The backup is finished before rc is checked, so the engine object is freed on failure too;
    // only SQLITE_DONE means that the whole copy was made.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw AppError(QStringLiteral("%1: %2").arg(from, QString::fromUtf8(sqlite3_errstr(rc))));
}

void createArchive(const DbLocation& location, const QString& zipPath, const ArchiveProgress& progress) {
    // The work folder and everything in it are removed when it goes out of scope, after the ZIP
    // has been written.
    QTemporaryDir work;
    if (!work.isValid())
        throw AppError(work.errorString());
    QVector<ZipEntrySource> entries;
    if (location.backend == Backend::Sqlite) {
        if (!QFileInfo(location.folder).isDir())
            throw AppError(QStringLiteral("Nem létező adatbázis mappa: %1").arg(location.folder));
        QStringList skip = liveOnlyFiles(location);
        // The ZIP itself is skipped in case it lies inside the store folder. The live store file
        // is skipped because the snapshot takes its place under the store file name.
        skip << zipPath << location.storeFile;
        entries = folderEntries(location.folder, skip);
        if (QFileInfo::exists(location.storeFile)) {
            const QString snapshot = work.filePath(DbLocation::storeFileName());
            copySqliteDatabase(location.storeFile, snapshot);
            refuseDamagedSnapshot(snapshot, location.displayName());
            entries.push_back({DbLocation::storeFileName(), snapshot});
        }
    } else {
        dumpTables(location, work.path());
        entries = folderEntries(work.path());
    }
    // Sorting by name makes the ZIP list the entries in the same order on every run.
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntrySource& a, const ZipEntrySource& b) { return a.name < b.name; });
    writeZip(zipPath, entries, progress);
}

void restoreArchive(const QString& zipPath, const DbLocation& location, const ArchiveProgress& progress) {
    QTemporaryDir work;
    if (!work.isValid())
        throw AppError(work.errorString());
    // half(offset) maps a stage's 0–1 progress onto its half of the whole: extraction at 0.4
    // reports 0.2, and table restore at 0.4 reports 0.7.
    const auto half = [&progress](double offset) {
        return [&progress, offset](double done) {
            if (progress)
                progress(offset + done / 2);
        };
    };
    extractZip(zipPath, work.path(), half(0));
    const QString snapshot = work.filePath(DbLocation::storeFileName());
    if (QFileInfo::exists(snapshot)) {
        if (location.backend != Backend::Sqlite)
            throw AppError(
                QStringLiteral("Ez az archívum mappában tárolt adatbázisé, szerverre nem állítható vissza."));
        QDir().mkpath(location.folder);
        copySqliteDatabase(snapshot, location.storeFile);
        // The snapshot is removed after it is copied, so the file loop below does not copy it
        // again.
        QFile::remove(snapshot);
        const QVector<ZipEntrySource> files = folderEntries(work.path());
        for (const ZipEntrySource& file : files) {
            // The archived lock file is never copied back.
            if (file.name == StoreFileLock::lockFileName())
                continue;
            const QString target = location.folder + QLatin1Char('/') + file.name;
            QDir().mkpath(QFileInfo(target).absolutePath());
            // An existing file is removed first because QFile::copy does not overwrite.
            QFile::remove(target);
            if (!QFile::copy(file.path, target))
                throw AppError(QStringLiteral("A fájl nem írható: %1").arg(target));
        }
        if (progress)
            progress(1);
        return;
    }
    // Without the store file, the archive must hold dump files, and those go only to a server
    // store.
    if (QDir(work.path()).entryList({QLatin1Char('*') + tableDumpSuffix()}, QDir::Files).isEmpty())
        throw AppError(
            QStringLiteral("Az archívum nem tartalmaz visszaállítható adatbázist: %1").arg(zipPath));
    if (location.backend != Backend::Postgres)
        throw AppError(
            QStringLiteral("Ez az archívum szerveren tárolt adatbázisé, mappába nem állítható vissza."));
    restoreTables(work.path(), location, half(0.5));
}

} // namespace ravaru
