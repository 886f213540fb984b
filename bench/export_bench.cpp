// Benchmark of the export writers on a fresh SQLite store: the year's records written as
// delimited text, as an .xlsx workbook, as an Excel 2.1 sheet (its most records) and as an HTML
// page, beside the sqlite3 shell writing the same query as CSV. Prints records, seconds and the
// ratio to the shell for the delimited text (the best of three runs each). Then the
// responsiveness: how long the export dialog takes to end a running export after "Megállít",
// and how long the SQL window takes to show the result of a SELECT of every record.
//
//   export_bench [--records <n>]
#include "bench/export_responsiveness.h"
#include "bench/sample_records.h"
#include "common/app_error.h"
#include "common/db_location.h"
#include "common/sql.h"
#include "data/query_row_source.h"
#include "data/store.h"
#include "tools/biff2_writer.h"
#include "tools/delimited_writer.h"
#include "tools/html_writer.h"
#include "tools/xlsx_writer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace ravaru;

namespace {

constexpr int kRuns = 3;

template <typename Write> double timed(const QString& path, Write write) {
    double best = 0;
    for (int run = 0; run < kRuns; ++run) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(file.errorString());
        QElapsedTimer timer;
        timer.start();
        write(file);
        file.close();
        const double seconds = timer.nsecsElapsed() / 1e9;
        best = run == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("records"), QStringLiteral("Records to export."), QStringLiteral("n"),
                      QStringLiteral("100000")});
    parser.addHelpOption();
    parser.process(app);
    const int records = parser.value(QStringLiteral("records")).toInt();
    const QString statement = QStringLiteral("SELECT * FROM ravaru WHERE ev=2024 ORDER BY ravaru");

    try {
        QTemporaryDir store;
        QTemporaryDir out;
        openStore(kRavaruConnection, DbLocation::parse(store.path()));
        bench::insertSampleRecords(records);
        const QString dbFile = Sql().database().databaseName();

        double bare = 0;
        for (int run = 0; run < kRuns; ++run) {
            QProcess shell;
            shell.setStandardOutputFile(out.filePath(QStringLiteral("shell.csv")));
            QElapsedTimer timer;
            timer.start();
            shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), dbFile, statement});
            shell.waitForFinished(-1);
            const double seconds = timer.nsecsElapsed() / 1e9;
            bare = run == 0 ? seconds : std::min(bare, seconds);
        }

        const double delimited = timed(out.filePath(QStringLiteral("lista.csv")), [&](QFile& file) {
            QueryRowSource rows(statement);
            writeDelimited(rows, file, {});
        });
        const double workbook = timed(out.filePath(QStringLiteral("lista.xlsx")), [&](QFile& file) {
            file.close(); // the workbook writer writes the file itself
            QueryRowSource rows(statement);
            writeXlsx(rows, file.fileName(), {}, records);
        });
        const double sheet = timed(out.filePath(QStringLiteral("lista.xls")), [&](QFile& file) {
            QueryRowSource rows(statement + QStringLiteral(" LIMIT %1").arg(kBiff2MaxRecords));
            writeBiff2(rows, file, {}, kBiff2MaxRecords);
        });
        const double page = timed(out.filePath(QStringLiteral("lista.htm")), [&](QFile& file) {
            QueryRowSource rows(statement);
            HtmlPage html;
            html.title = QStringLiteral("Ravarutt dokumentumok");
            for (int c = 0; c < rows.fieldCount(); ++c)
                html.columns.append({c, rows.fields().at(c).title, 100 / rows.fieldCount(), Qt::AlignLeft});
            writeHtml(rows, file, html);
        });
        std::printf("sqlite3 -csv     %7d records %7.2f s\n", records, bare);
        std::printf("delimited text   %7d records %7.2f s  (%.2f x sqlite3)\n", records, delimited,
                    bare > 0 ? delimited / bare : 0.0);
        std::printf(".xlsx workbook   %7d records %7.2f s\n", records, workbook);
        std::printf("Excel 2.1 sheet  %7lld records %7.2f s\n", static_cast<long long>(kBiff2MaxRecords),
                    sheet);
        std::printf("HTML page        %7d records %7.2f s\n", records, page);

        for (const char* name : {"lista.csv", "lista.xlsx"}) {
            for (int run = 0; run < kRuns; ++run) {
                const bench::StopTiming stop =
                    bench::timeStop(statement, out.filePath(QLatin1String(name)), 400 + 150 * run);
                if (stop.stopped)
                    std::printf("\"Megállít\" %-10s         export ended %6.1f ms after the press\n", name,
                                stop.milliseconds);
                else
                    std::printf("\"Megállít\" %-10s         export ended before the press\n", name);
            }
        }
        for (int run = 0; run < kRuns; ++run) {
            int shown = 0;
            const double seconds = bench::timeSqlWindowSelect(statement, &shown);
            std::printf("SQL window SELECT %6d records %7.3f s to the grid (%d rows fetched)\n", records,
                        seconds, shown);
        }
        Connection::close(kRavaruConnection);
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
