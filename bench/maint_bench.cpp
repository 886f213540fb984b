// Times the maintenance tool's schema upgrade and index rebuild on an old store of N
// records, beside the same statements run directly by the engine.
//
//   maint_bench [records] [--postgres postgresql://user@host:port/maintenance-db]
//
// Records default to 1,000,000. Without --postgres the stores are SQLite files in a
// temporary folder; with it, two databases maint_bench_tool and maint_bench_engine are
// created on that server and dropped at the end.
#include "bench/maint_bench_engine.h"
#include "bench/maint_bench_old_store.h"
#include "bench/records_bench_main.h"
#include "common/app_error.h"
#include "common/connection.h"
#include "common/sql.h"
#include "data/schema.h"
#include "maint/maint_commands.h"
#include "maint/operation_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <stdexcept>

using namespace ravaru;

namespace {

// Notes when the upgrade and the rebuild end: each ends with its closing message.
class TimingReport : public OperationReport {
public:
    // The timer starts when the report is constructed, so each mark counts from just before
    // runUpgradeCommand.
    TimingReport() { m_timer.start(); }
    QList<double> marks; // seconds since the start, at every closing message
    QStringList errors;

    void setStatus(const QString&) override {}
    void setProgressMaximum(int) override {}
    void stepProgress() override {}
    void resetProgress() override {}
    void showError(const QString& text) override { errors.append(text); }
    // Every closing message adds a mark. run expects exactly two: the first is the end of the
    // upgrade, and the second minus the first is the rebuild time.
    void showMessage(const QString&) override { marks.append(m_timer.nsecsElapsed() / 1e9); }

private:
    QElapsedTimer m_timer;
};

QString serverDatabase(const QString& server, const QString& database) {
    QUrl url(server);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

// A separate connection is opened and closed for each call, so checking one store never leaves a
// connection to it open.
QString countOf(const QString& locationText, const QString& localSql) {
    const QString name = QStringLiteral("MaintBenchCheck");
    Connection::open(name, DbLocation::parse(locationText), schema::dateColumns());
    const QString value = Sql(name).scalar(localSql).toString();
    Connection::close(name);
    return value;
}

// Both stores start from the same old store, copied as a file on SQLite or as a template on
// PostgreSQL. The tool's store is upgraded by runUpgradeCommand and the engine's by the raw
// statements. Both times are printed, followed by a count from each store.
int run(int records, const QString& server) {
    QTemporaryDir folders;
    QString toolStore;
    QString engineStore;
    QElapsedTimer build;
    build.start();
    if (server.isEmpty()) {
        toolStore = folders.filePath(QStringLiteral("tool"));
        engineStore = folders.filePath(QStringLiteral("engine"));
        QDir().mkpath(toolStore);
        QDir().mkpath(engineStore);
        bench::buildOldStore(DbLocation::parse(toolStore), records);
        // The file copy is made before any upgrade, so the engine store starts with the same data
        // as the tool store.
        QFile::copy(DbLocation::parse(toolStore).storeFile, DbLocation::parse(engineStore).storeFile);
    } else {
        // Both databases are dropped first, so the CREATE statements below never find an existing
        // database.
        for (const char* db : {"maint_bench_tool", "maint_bench_engine"})
            bench::adminExec(
                server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(db)));
        bench::adminExec(server, QStringLiteral("CREATE DATABASE maint_bench_tool"));
        toolStore = serverDatabase(server, QStringLiteral("maint_bench_tool"));
        engineStore = serverDatabase(server, QStringLiteral("maint_bench_engine"));
        bench::buildOldStore(DbLocation::parse(toolStore), records);
        // The engine database is copied from the freshly built tool database before the tool
        // upgrades it.
        bench::adminExec(server,
                         QStringLiteral("CREATE DATABASE maint_bench_engine TEMPLATE maint_bench_tool"));
    }
    std::printf("Old store of %d records on %s built in %.1f s\n", records,
                server.isEmpty() ? "SQLite" : "PostgreSQL", build.nsecsElapsed() / 1e9);

    TimingReport report;
    runUpgradeCommand(toolStore, report);
    // Any reported error, or a number of closing messages other than two, means the upgrade and
    // rebuild did not both finish.
    if (!report.errors.isEmpty() || report.marks.size() != 2) {
        std::fprintf(stderr, "the tool failed: %s\n", qPrintable(report.errors.join(QLatin1Char('\n'))));
        return 1;
    }
    const DbLocation engine = DbLocation::parse(engineStore);
    // The upgrade runs before the rebuild, the same order the tool uses.
    const double engineUpgrade = bench::runOnEngine(engine, bench::upgradeTransactions(engine.backend));
    const double engineRebuild = bench::runOnEngine(engine, bench::rebuildTransactions(engine.backend));

    std::printf("%-18s %10s %10s\n", "", "Karbantarto", "engine");
    std::printf("%-18s %9.2f s %8.2f s\n", "schema upgrade", report.marks.at(0), engineUpgrade);
    std::printf("%-18s %9.2f s %8.2f s\n", "index rebuild", report.marks.at(1) - report.marks.at(0),
                engineRebuild);
    // The same count on both stores shows whether the tool and the engine statements produced the
    // same upgraded records.
    const QString check =
        QStringLiteral("SELECT COUNT(*) FROM ravaru WHERE statusz=1 AND csoport_nev='Alap csoport';");
    std::printf("upgraded records: tool %s, engine %s\n", qPrintable(countOf(toolStore, check)),
                qPrintable(countOf(engineStore, check)));

    // The server databases are dropped at the end. SQLite files go away with the temporary folder.
    if (!server.isEmpty())
        for (const char* db : {"maint_bench_tool", "maint_bench_engine"})
            bench::adminExec(
                server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(db)));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    return bench::recordsBenchMain(argc, argv, "maint_bench", &run);
}
