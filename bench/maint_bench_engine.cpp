/*
 * Runs the maintenance statements directly on the engine, as a baseline for the tool.
 * upgradeTransactions and rebuildTransactions lay the work out as a list of transactions, each a
 * list of statements translated for the backend. runOnEngine executes them in order, either in
 * process through the sqlite3 library or as a psql script, and returns the elapsed wall seconds.
 */
#include "bench/maint_bench_engine.h"
#include "common/hungarian_collation.h"

#include "common/sql_translator.h"
#include "data/schema.h"
#include "maint/index_rebuild.h"
#include "maint/schema_upgrade.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>
#include <sqlite3.h>

#include <stdexcept>

namespace ravaru::bench {

namespace {

QString translated(const QString& localSql, Backend backend) {
    return translateSql(localSql, SqlDialect{backend, schema::dateColumns()});
}

double runOnSqlite(const QString& storeFile, const QList<QStringList>& transactions) {
    sqlite3* db = nullptr;
    installSqliteFunctions(); // the store's text columns are in Hungarian order
    if (sqlite3_open_v2(storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can allocate a handle even when it fails, so the handle is closed before
        // throwing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + storeFile.toStdString());
    }
    QElapsedTimer timer;
    timer.start();
    for (const QStringList& transaction : transactions) {
        // Each transaction is wrapped in BEGIN and COMMIT. On a failure the error text and the
        // failing statement are thrown, and closing the handle rolls back the open transaction.
        for (const QString& statement : QStringList{"BEGIN"} + transaction + QStringList{"COMMIT"}) {
            char* error = nullptr;
            if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                const std::string text = std::string(error ? error : "?") + "\n" + statement.toStdString();
                sqlite3_free(error);
                sqlite3_close(db);
                throw std::runtime_error(text);
            }
        }
    }
    // Opening the store and registering the functions happen before the timer starts, so only the
    // statements are timed.
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return seconds;
}

double runWithPsql(const DbLocation& location, const QList<QStringList>& transactions) {
    QTemporaryFile script;
    if (!script.open())
        throw std::runtime_error("cannot write the psql script");
    QTextStream out(&script);
    for (const QStringList& transaction : transactions) {
        out << "BEGIN;\n";
        for (const QString& statement : transaction)
            out << statement << (statement.trimmed().endsWith(QLatin1Char(';')) ? "\n" : ";\n");
        out << "COMMIT;\n";
    }
    out.flush();
    QProcess psql;
    // Merged channels let readAll return psql's error text along with its other output.
    psql.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    psql.start(QStringLiteral("psql"),
               {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", location.text.trimmed(), "-f", script.fileName()});
    psql.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        throw std::runtime_error("psql: " + psql.readAll().toStdString());
    return seconds;
}

} // namespace

QList<QStringList> upgradeTransactions(Backend backend) {
    QList<QStringList> out;
    // Each created table gets one transaction: its CREATE statement followed by its seed
    // statements.
    for (const CreatedTable& table : createdTables()) {
        QStringList statements{translated(table.createSql, backend)};
        for (const UpgradeStatement& seed : table.seeds)
            statements.append(translated(seed.sql, backend));
        out.append(statements);
    }
    // Each of these tables then gets one transaction for its added columns. A table with no added
    // columns yields an empty transaction, just BEGIN and COMMIT.
    for (const char* name : {"ravaru", "ugyfel", "beallit"}) {
        QStringList statements;
        for (const AddedColumn& added : addedColumns())
            if (added.table == QLatin1String(name))
                for (const UpgradeStatement& statement : added.statements)
                    statements.append(translated(statement.sql, backend));
        out.append(statements);
    }
    return out;
}

QList<QStringList> rebuildTransactions(Backend backend) {
    QList<QStringList> out;
    for (const QString& name : rebuildOrder()) {
        const schema::Table& table = *schema::table(name);
        QStringList statements;
        for (const schema::Index& index : table.indexes)
            statements.append(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index.name));
        const QString key = table.primaryKey.join(QLatin1Char(','));
        // SQLite rebuilds the key's index with REINDEX. PostgreSQL drops and re-adds the
        // constraint, using its default names: "<table>_pkey" for a primary key, and the "_key"
        // suffix for the unique constraint used when the key may be empty.
        if (backend == Backend::Sqlite) {
            statements.append(QStringLiteral("REINDEX %1").arg(table.name));
        } else if (table.keyMayBeEmpty) {
            statements.append(
                QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %1_%2_key").arg(table.name, key));
            statements.append(QStringLiteral("ALTER TABLE %1 ADD UNIQUE (%2)").arg(table.name, key));
        } else {
            statements.append(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %1_pkey").arg(table.name));
            statements.append(QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (%2)").arg(table.name, key));
        }
        // The table's indexes are recreated after the key, inside the same transaction.
        for (const QString& statement : schema::createIndexSql(table, backend))
            statements.append(translated(statement, backend));
        out.append(statements);
    }
    return out;
}

double runOnEngine(const DbLocation& location, const QList<QStringList>& transactions) {
    // The backend decides the path: SQLite opens the store file, and anything else goes through
    // psql with the location text.
    return location.backend == Backend::Sqlite ? runOnSqlite(location.storeFile, transactions)
                                               : runWithPsql(location, transactions);
}

} // namespace ravaru::bench
