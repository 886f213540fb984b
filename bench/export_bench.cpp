// Benchmark of the export writers on a fresh SQLite store: the year's records written as
// delimited text, as an Excel 2.1 sheet (its most records) and as an HTML page, beside the
// sqlite3 shell writing the same query as CSV. Prints records, seconds and the ratio to the
// shell for the delimited text.
//
//   export_bench [--records <n>]
#include "bench/sample_records.h"
#include "common/app_error.h"
#include "common/db_location.h"
#include "common/sql.h"
#include "data/query_row_source.h"
#include "data/store.h"
#include "tools/biff2_writer.h"
#include "tools/delimited_writer.h"
#include "tools/html_writer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace ravaru;

namespace {

template <typename Write> double timed(const QString& path, Write write) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(file.errorString());
    QElapsedTimer timer;
    timer.start();
    write(file);
    file.close();
    return timer.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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

        QProcess shell;
        shell.setStandardOutputFile(out.filePath(QStringLiteral("shell.csv")));
        QElapsedTimer timer;
        timer.start();
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), dbFile, statement});
        shell.waitForFinished(-1);
        const double bare = timer.elapsed() / 1000.0;

        const double delimited = timed(out.filePath(QStringLiteral("lista.csv")), [&](QFile& file) {
            QueryRowSource rows(statement);
            writeDelimited(rows, file, {});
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
        std::printf("Excel 2.1 sheet  %7lld records %7.2f s\n", static_cast<long long>(kBiff2MaxRecords),
                    sheet);
        std::printf("HTML page        %7d records %7.2f s\n", records, page);
        Connection::close(kRavaruConnection);
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
