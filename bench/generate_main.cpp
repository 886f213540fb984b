// Generates the benchmark's registry data once: an SQLite data folder filled through the
// sqlite3 library, and CSV files of the same rows for PostgreSQL; or loads those CSV files
// into an empty PostgreSQL database.
//
//   ravaru_bench_generate --sqlite <data folder> --csv <folder>
//   ravaru_bench_generate --postgres <address> --csv <folder>
#include "bench/csv_table.h"
#include "bench/postgres_store_load.h"
#include "bench/registry_data.h"
#include "bench/sqlite_store_load.h"
#include "common/app_error.h"
#include "common/db_location.h"
#include "data/store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <exception>

using namespace ravaru;
using namespace ravaru::bench;

namespace {

// Flushing makes each line appear at once, even when stdout is a pipe or a file.
void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Each master table goes both into the SQLite load and into its own CSV file. Records are streamed
// through forEachRecord into both sinks, so the SQLite store and the CSV files hold the same rows.
void generateSqliteAndCsv(const QString& folder, const QString& csvFolder, const DataShape& shape) {
    QElapsedTimer clock;
    clock.start();
    const RegistryData data(shape);
    QDir().mkpath(csvFolder);
    // This must come before SqliteStoreLoad, which opens the store file inside this folder.
    ensureStore(DbLocation::parse(folder)); // the program creates the empty store
    SqliteStoreLoad load(folder + QLatin1Char('/') + DbLocation::storeFileName());
    for (const TableRows& table : data.masterTables()) {
        load.addTable(table);
        writeCsv(csvFileOf(csvFolder, table.table).toStdString(), table);
    }
    CsvTable records(csvFileOf(csvFolder, "ravaru").toStdString());
    data.forEachRecord([&](const Row& row) {
        load.addRecord(row);
        records.add(row);
    });
    // The record CSV is closed inside the timed span, so "rows" covers both the inserts and the
    // CSV writing.
    records.close();
    const qint64 inserted = clock.elapsed();
    // finish runs after the "rows" reading, so its time is reported separately as the index time.
    load.finish();
    say(QStringLiteral("SQLite store and CSV files: %1 records, rows %2 s, indexes %3 s")
            .arg(shape.records())
            .arg(inserted / 1000.0, 0, 'f', 1)
            .arg((clock.elapsed() - inserted) / 1000.0, 0, 'f', 1));
}

void loadPostgres(const QString& address, const QString& csvFolder, const DataShape& shape) {
    QElapsedTimer clock;
    clock.start();
    const RegistryData data(shape);
    // The rows are read from the CSV files written by an earlier --sqlite run. Only the master
    // table list comes from the regenerated data.
    loadPostgresStore(address, csvFolder, data.masterTables());
    say(QStringLiteral("PostgreSQL store loaded from CSV in %1 s").arg(clock.elapsed() / 1000.0, 0, 'f', 1));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("SQLite data folder to create."),
                                    QStringLiteral("folder"));
    const QCommandLineOption postgres(QStringLiteral("postgres"),
                                      QStringLiteral("Empty PostgreSQL database to fill."),
                                      QStringLiteral("address"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("Folder of the CSV files."),
                                 QStringLiteral("folder"));
    const QCommandLineOption perYear(QStringLiteral("records-per-year"),
                                     QStringLiteral("Records in every year (100000)."), QStringLiteral("n"));
    parser.addOptions({sqlite, postgres, csv, perYear});
    parser.process(app);

    DataShape shape;
    // A non-numeric value converts to 0, which the check below rejects.
    if (parser.isSet(perYear))
        shape.recordsPerYear = parser.value(perYear).toInt();
    // Exactly one of --sqlite and --postgres is required: the two isSet results are equal when
    // both or neither are given. Usage errors exit with 2, and failures during the work exit with
    // 1.
    if (!parser.isSet(csv) || parser.isSet(sqlite) == parser.isSet(postgres) || shape.recordsPerYear <= 0) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    try {
        if (parser.isSet(sqlite))
            generateSqliteAndCsv(parser.value(sqlite), parser.value(csv), shape);
        else
            loadPostgres(parser.value(postgres), parser.value(csv), shape);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
