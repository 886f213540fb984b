/*
 * Loads generated rows from CSV files into a PostgreSQL store opened with openStore. A short-lived
 * bench-load connection reads the secondary index definitions of table ravaru and is then closed.
 * A single psql script then drops those indexes, copies every master table and the registry table
 * from their CSV files, recreates the indexes from the saved definitions, advances the key
 * sequences and runs VACUUM ANALYZE. csvFileOf gives the path each table's rows are read from.
 */
#include "bench/postgres_store_load.h"

#include "common/sql.h"
#include "data/store.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>
#include <stdexcept>

namespace ravaru::bench {

namespace {

const QString kLoadConnection = QStringLiteral("bench-load");

// Comma-joined column list for a \copy target; for example, {a, b} gives "a,b".
QString joined(const std::vector<std::string>& columns) {
    QStringList names;
    for (const std::string& c : columns)
        names.append(QString::fromStdString(c));
    return names.join(QLatin1Char(','));
}

// Secondary indexes of table ravaru (not the primary key) as name and definition.
QList<QPair<QString, QString>> secondaryIndexes() {
    // Indexes whose name matches a constraint are excluded. This leaves out the primary key and
    // any unique-constraint index, so every index returned can be dropped with DROP INDEX.
    QSqlQuery q(Sql(kLoadConnection).database());
    if (!q.exec(QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE tablename='ravaru' AND "
                               "indexname NOT IN (SELECT conname FROM pg_constraint)")))
        throw std::runtime_error("cannot read the indexes of table ravaru");
    QList<QPair<QString, QString>> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// ON_ERROR_STOP=1 makes psql stop and exit nonzero at the first failing statement, and -X skips
// the user's psqlrc. Merged channels put the error text into the thrown message.
void runPsql(const QString& address, const QString& scriptFile) {
    QProcess psql;
    psql.setProcessChannelMode(QProcess::MergedChannels);
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                        QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), address,
                                        QStringLiteral("-f"), scriptFile});
    if (!psql.waitForStarted())
        throw std::runtime_error("psql cannot be started");
    // Waits with no time limit, because a large load can run for a long time.
    psql.waitForFinished(-1);
    const QByteArray output = psql.readAll();
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        throw std::runtime_error("psql failed: " + output.toStdString());
}

} // namespace

QString csvFileOf(const QString& csvFolder, const std::string& table) {
    return csvFolder + QLatin1Char('/') + QString::fromStdString(table) + QStringLiteral(".csv");
}

void loadPostgresStore(const QString& address, const QString& csvFolder,
                       const std::vector<TableRows>& masterTables) {
    // The connection is closed on both the success and the error path before the script runs, so
    // no session from this process stays open while psql works.
    openStore(kLoadConnection, DbLocation::parse(address));
    QList<QPair<QString, QString>> indexes;
    try {
        indexes = secondaryIndexes();
    } catch (...) {
        Connection::close(kLoadConnection);
        throw;
    }
    Connection::close(kLoadConnection);

    QTemporaryFile script;
    if (!script.open())
        throw std::runtime_error("cannot write the psql script");
    QTextStream s(&script);
    // Raises maintenance memory for the index builds later in the same psql session.
    s << "SET maintenance_work_mem = '512MB';\n";
    // Indexes are dropped before the copy and recreated after it, so the rows load without index
    // upkeep on each row.
    for (const auto& index : indexes)
        s << "DROP INDEX " << index.first << ";\n";
    const auto copy = [&](const std::string& table, const std::vector<std::string>& columns) {
        s << "\\copy " << QString::fromStdString(table) << '(' << joined(columns) << ") FROM '"
          << csvFileOf(csvFolder, table) << "' WITH (FORMAT csv)\n";
    };
    // Master tables are copied before the registry table.
    for (const TableRows& t : masterTables)
        copy(t.table, t.columns);
    copy("ravaru", RegistryData::recordColumns());
    for (const auto& index : indexes)
        s << index.second << ";\n";
    // The first column of each master table is treated as its key. setval moves that column's
    // serial sequence to the largest loaded key, and the WHERE clause skips columns without a
    // sequence. For keys 1 to 160, the next generated key is 161.
    for (const TableRows& t : masterTables) {
        const QString table = QString::fromStdString(t.table);
        const QString key = QString::fromStdString(t.columns.front());
        s << QStringLiteral("SELECT setval(pg_get_serial_sequence('%1','%2'), (SELECT max(%2) FROM %1)) "
                            "WHERE pg_get_serial_sequence('%1','%2') IS NOT NULL;\n")
                 .arg(table, key);
    }
    s << "VACUUM ANALYZE;\n";
    // The stream is flushed so psql reads the whole script. The temporary file lives until this
    // function returns.
    s.flush();
    runPsql(address, script.fileName());
}

} // namespace ravaru::bench
