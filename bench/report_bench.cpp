// Benchmark of the report engine: the detailed list of a year's records written to PDF from a
// fresh SQLite store. Prints records, pages, seconds, pages per second and the process's peak
// memory after each run; the runs grow tenfold, so that a peak that stays level shows that the
// memory does not grow with the number of pages.
// Then the same list in the preview window: the time from the command until the first page is
// drawn in the window, the time until every page is laid out, the size of the file the pages are
// kept in, and the process's memory with the window open and at its peak. Run it with a
// display, or with -platform offscreen.
//
// With --show the preview window of the largest run opens instead, for a look at it, and the
// program ends when it is closed.
//
//   report_bench [--records <n>] [--keep <folder>] [--show]
#include "bench/sample_records.h"
#include "common/app_error.h"
#include "common/db_location.h"
#include "common/sql.h"
#include "data/query_row_source.h"
#include "data/store.h"
#include "reports/detailed_list.h"
#include "reports/preview_page_view.h"
#include "reports/preview_window.h"
#include "reports/report_output.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPrinter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

using namespace ravaru;

namespace {

long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The memory the process holds now (resident), which unlike the peak can fall again.
long residentMemoryKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

struct PreviewFigures {
    int pages = 0;
    double firstPageSeconds = 0;
    double allPagesSeconds = 0;
    qint64 storedBytes = 0; // in the page file
    long residentKb = 0;    // with the window still open
};

// Opens the preview window as the command does and waits until its last page is laid out.
PreviewFigures measurePreview(const ReportDefinition& report, const QString& statement) {
    PreviewFigures figures;
    QElapsedTimer timer;
    timer.start();
    QPrinter printer(QPrinter::HighResolution);
    QueryRowSource source(statement);
    PreviewWindow window(report, source, printer);
    QObject::connect(window.pageView(), &PreviewPageView::pagePainted, &window, [&figures, &timer] {
        if (figures.firstPageSeconds == 0)
            figures.firstPageSeconds = timer.elapsed() / 1000.0;
    });
    QEventLoop loop;
    QObject::connect(&window, &PreviewWindow::pagesComplete, &loop, &QEventLoop::quit);
    window.show();
    loop.exec();
    figures.allPagesSeconds = timer.elapsed() / 1000.0;
    figures.pages = window.pageCount();
    figures.storedBytes = window.storedPageBytes();
    figures.residentKb = residentMemoryKb();
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("records"), QStringLiteral("Records of the largest run."),
                      QStringLiteral("n"), QStringLiteral("100000")});
    parser.addOption({QStringLiteral("keep"), QStringLiteral("Folder to keep the PDF files in."),
                      QStringLiteral("folder")});
    parser.addOption(
        {QStringLiteral("show"), QStringLiteral("Only open the preview window of the largest run.")});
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

        ListQuery list;
        list.year = 2024;
        list.direction = Direction::All;
        const Owner owner{QStringLiteral("Őrségi Űrkutató Hivatal"), QStringLiteral("+36 94 428 000"),
                          QStringLiteral("9941"), QStringLiteral("Őriszentpéter"),
                          QStringLiteral("Fő út 1.")};
        if (parser.isSet(QStringLiteral("show"))) {
            {
                QPrinter printer(QPrinter::HighResolution);
                QueryRowSource source(detailedListStatement(list, false));
                const ReportDefinition report = detailedListReport(owner);
                PreviewWindow(report, source, printer).exec();
            }
            Connection::close(kRavaruConnection);
            return 0;
        }
        std::printf("%10s %8s %10s %10s %14s\n", "records", "pages", "seconds", "pages/s", "peak memory MB");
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

        std::printf("\npreview window\n%10s %8s %12s %12s %14s %12s %14s\n", "records", "pages",
                    "first page s", "all pages s", "page file MB", "memory MB", "peak memory MB");
        for (int records = std::max(1, largest / 100); records <= largest; records *= 10) {
            const QString statement =
                detailedListStatement(list, false)
                    .replace(QStringLiteral("order by 1;"),
                             QStringLiteral("AND (ravaru<=%1)\norder by 1;").arg(records));
            const PreviewFigures figures = measurePreview(detailedListReport(owner), statement);
            std::printf("%10d %8d %12.3f %12.2f %14.1f %12.1f %14.1f\n", records, figures.pages,
                        figures.firstPageSeconds, figures.allPagesSeconds,
                        figures.storedBytes / 1024.0 / 1024.0, figures.residentKb / 1024.0,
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
