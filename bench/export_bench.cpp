// Benchmark of the export writers on a fresh SQLite store: the year's records written as
// delimited text, as an .xlsx workbook, as an Excel 2.1 sheet (its most records) and as an HTML
// page, beside the sqlite3 shell writing the same query as CSV. Prints records, seconds and the
// ratio to the shell for the delimited text (the best of three runs each). Then the
// responsiveness: how long the export dialog takes to end a running export after "Megállít",
// and how long the SQL window takes to show the result of a SELECT of every record.
//
//   export_bench [--records <n>] [--only <part>,…]
//   parts: shell, delimited, xlsx, biff2, html, stop, sql (every part when not given)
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
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace ravaru;

namespace {

constexpr int kRuns = 3;

// Wall-clock and processor seconds; on a busy machine the processor time is the steadier one.
struct Seconds {
    double wall = 0;
    double cpu = 0;
    void keepBest(const Seconds& other, bool first) {
        wall = first ? other.wall : std::min(wall, other.wall);
        cpu = first ? other.cpu : std::min(cpu, other.cpu);
    }
};

double processorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

template <typename Write> Seconds timed(const QString& path, Write write) {
    Seconds best;
    for (int run = 0; run < kRuns; ++run) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(file.errorString());
        QElapsedTimer timer;
        timer.start();
        const double cpu = processorSeconds(RUSAGE_SELF);
        write(file);
        file.close();
        best.keepBest({timer.nsecsElapsed() / 1e9, processorSeconds(RUSAGE_SELF) - cpu}, run == 0);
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
    parser.addOption({QStringLiteral("only"), QStringLiteral("The parts to measure, separated by commas."),
                      QStringLiteral("parts")});
    parser.addHelpOption();
    parser.process(app);
    const int records = parser.value(QStringLiteral("records")).toInt();
    const QStringList only = parser.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto wanted = [&only](const char* part) {
        return only.isEmpty() || only.contains(QLatin1String(part));
    };
    const QString statement = QStringLiteral("SELECT * FROM ravaru WHERE ev=2024 ORDER BY ravaru");

    try {
        QTemporaryDir store;
        QTemporaryDir out;
        openStore(kRavaruConnection, DbLocation::parse(store.path()));
        bench::insertSampleRecords(records);
        const QString dbFile = Sql().database().databaseName();

        Seconds bare;
        for (int run = 0; wanted("shell") && run < kRuns; ++run) {
            QProcess shell;
            shell.setStandardOutputFile(out.filePath(QStringLiteral("shell.csv")));
            QElapsedTimer timer;
            timer.start();
            const double cpu = processorSeconds(RUSAGE_CHILDREN);
            shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), dbFile, statement});
            shell.waitForFinished(-1);
            bare.keepBest({timer.nsecsElapsed() / 1e9, processorSeconds(RUSAGE_CHILDREN) - cpu}, run == 0);
        }
        std::printf("sqlite3 -csv     %7d records %7.2f s  (processor %.2f s)\n", records, bare.wall,
                    bare.cpu);
        if (wanted("delimited")) {
            const Seconds delimited = timed(out.filePath(QStringLiteral("lista.csv")), [&](QFile& file) {
                QueryRowSource rows(statement);
                writeDelimited(rows, file, {});
            });
            std::printf("delimited text   %7d records %7.2f s  (%.2f x sqlite3; processor %.2f s, %.2f x)\n",
                        records, delimited.wall, bare.wall > 0 ? delimited.wall / bare.wall : 0.0,
                        delimited.cpu, bare.cpu > 0 ? delimited.cpu / bare.cpu : 0.0);
        }
        if (wanted("xlsx")) {
            const Seconds workbook = timed(out.filePath(QStringLiteral("lista.xlsx")), [&](QFile& file) {
                file.close(); // the workbook writer writes the file itself
                QueryRowSource rows(statement);
                writeXlsx(rows, file.fileName(), {}, records);
            });
            std::printf(".xlsx workbook   %7d records %7.2f s\n", records, workbook.wall);
        }
        if (wanted("biff2")) {
            const Seconds sheet = timed(out.filePath(QStringLiteral("lista.xls")), [&](QFile& file) {
                QueryRowSource rows(statement + QStringLiteral(" LIMIT %1").arg(kBiff2MaxRecords));
                writeBiff2(rows, file, {}, kBiff2MaxRecords);
            });
            std::printf("Excel 2.1 sheet  %7lld records %7.2f s\n", static_cast<long long>(kBiff2MaxRecords),
                        sheet.wall);
        }
        if (wanted("html")) {
            const Seconds page = timed(out.filePath(QStringLiteral("lista.htm")), [&](QFile& file) {
                QueryRowSource rows(statement);
                HtmlPage html;
                html.title = QStringLiteral("Ravarutt dokumentumok");
                for (int c = 0; c < rows.fieldCount(); ++c)
                    html.columns.append(
                        {c, rows.fields().at(c).title, 100 / rows.fieldCount(), Qt::AlignLeft});
                writeHtml(rows, file, html);
            });
            std::printf("HTML page        %7d records %7.2f s\n", records, page.wall);
        }

        for (const char* name : {"lista.csv", "lista.xlsx"}) {
            if (!wanted("stop"))
                break;
            // Pressed while the records are counted, then while they are written.
            for (const int atRow : {0, records / 5, records / 2}) {
                const bench::StopTiming stop =
                    bench::timeStop(statement, out.filePath(QLatin1String(name)), 300, atRow);
                const QByteArray when = atRow > 0 ? QStringLiteral("at record %1").arg(atRow).toUtf8()
                                                  : QByteArray("after 300 ms");
                if (stop.stopped)
                    std::printf("\"Megállít\" %-10s %-16s export ended %6.1f ms after the press\n", name,
                                when.constData(), stop.milliseconds);
                else
                    std::printf("\"Megállít\" %-10s %-16s export ended before the press\n", name,
                                when.constData());
            }
        }
        for (int run = 0; wanted("sql") && run < kRuns; ++run) {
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
