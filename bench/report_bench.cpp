// Benchmark of the report engine: the detailed list of a year's records written to PDF from a
// fresh SQLite store. Prints records, pages, seconds, pages per second and the process's peak
// memory after each run; the runs grow tenfold, so that a peak that stays level shows that the
// memory does not grow with the number of pages.
//
//   report_bench [--records <n>] [--keep <folder>]
#include "bench/sample_records.h"
#include "common/app_error.h"
#include "common/db_location.h"
#include "common/sql.h"
#include "data/query_row_source.h"
#include "data/store.h"
#include "reports/detailed_list.h"
#include "reports/report_output.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace ravaru;

namespace {

long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("records"), QStringLiteral("Records of the largest run."),
                      QStringLiteral("n"), QStringLiteral("100000")});
    parser.addOption({QStringLiteral("keep"), QStringLiteral("Folder to keep the PDF files in."),
                      QStringLiteral("folder")});
    parser.addHelpOption();
    parser.process(app);
    const int largest = parser.value(QStringLiteral("records")).toInt();

    try {
        QTemporaryDir store;
        QTemporaryDir out;
        const QString folder =
            parser.isSet(QStringLiteral("keep")) ? parser.value(QStringLiteral("keep")) : out.path();
        openStore(kRavaruConnection, DbLocation::parse(store.path()));
        QElapsedTimer fill;
        fill.start();
        bench::insertSampleRecords(largest);
        std::printf("store: %d records in %.1f s\n", largest, fill.elapsed() / 1000.0);
        std::printf("%10s %8s %10s %10s %14s\n", "records", "pages", "seconds", "pages/s", "peak memory MB");

        ListQuery list;
        list.year = 2024;
        list.direction = Direction::All;
        const Owner owner{QStringLiteral("Őrségi Űrkutató Hivatal"), QStringLiteral("+36 94 428 000"),
                          QStringLiteral("9941"), QStringLiteral("Őriszentpéter"),
                          QStringLiteral("Fő út 1.")};
        for (int records = std::max(1, largest / 100); records <= largest; records *= 10) {
            const QString statement =
                detailedListStatement(list, false)
                    .replace(QStringLiteral("order by 1;"),
                             QStringLiteral("AND (ravaru<=%1)\norder by 1;").arg(records));
            QueryRowSource source(statement);
            QElapsedTimer timer;
            timer.start();
            const int pages = writeReportPdf(detailedListReport(owner), source,
                                             folder + QStringLiteral("/detailed-%1.pdf").arg(records));
            const double seconds = timer.elapsed() / 1000.0;
            std::printf("%10d %8d %10.2f %10.1f %14.1f\n", records, pages, seconds, pages / seconds,
                        peakMemoryKb() / 1024.0);
            std::fflush(stdout);
        }
        Connection::close(kRavaruConnection);
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
