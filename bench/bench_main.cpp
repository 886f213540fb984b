// Benchmark of the registry program on a large store: list open, quick-search keystroke,
// start-up and memory, on SQLite and on PostgreSQL, each beside the bare engine running the
// same statements. scripts/bench.sh prepares the stores and runs it.
//
//   ravaru_bench [--sqlite <data folder>] [--postgres <address>] [--year 2024] [--quick]
#include "bench/bare_measurements.h"
#include "bench/bench_options.h"
#include "bench/list_statements.h"
#include "bench/program_folder.h"
#include "bench/registry_data.h"
#include "bench/report_table.h"
#include "bench/searched_fields.h"
#include "bench/startup_probe.h"
#include "bench/statistics.h"
#include "bench/window_measurements.h"
#include "common/app_error.h"
#include "common/connection.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryFile>
#include <cstdio>
#include <exception>
#include <sqlite3.h>

using namespace ravaru;
using namespace ravaru::bench;

namespace {

// Progress goes to stderr and is flushed at once, so it shows while the long steps run and stays
// out of the report printed on stdout.
void progress(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// Medians of the keystrokes of each word (runs x keystrokes in keystroke order).
QMap<QString, double> perWordMedian(const std::vector<double>& times, const QStringList& words) {
    // times holds every run's keystrokes back to back, so entry i belongs to keystroke i modulo
    // the keystroke count; with "kov" and "lev" there are 6 keystrokes, and entry 7 is keystroke
    // 1, the "ko" of "kov".
    const std::vector<Keystroke> keys = keystrokesOf(words);
    QMap<QString, std::vector<double>> byWord;
    for (std::size_t i = 0; i < times.size(); ++i)
        byWord[keys[i % keys.size()].word].push_back(times[i]);
    QMap<QString, double> out;
    for (auto it = byWord.begin(); it != byWord.end(); ++it)
        out[it.key()] = summarize(it.value()).median;
    return out;
}

// One backend's table lines, its notes, and whether every word was found with the expected row
// count both as typed and in capitals.
struct BackendReport {
    std::vector<ResultLine> lines;
    QStringList notes;
    bool caseOk = true;
};

// Measures one backend in a fixed order: start-up in child processes, the main window in this
// process, then the bare engine. Its figures become table lines with targets, followed by per-word
// notes.
BackendReport runBackend(const Options& o, Backend backend, const SearchedFields& expected) {
    const bool sqlite = backend == Backend::Sqlite;
    const QString name = sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    const QString location = sqlite ? o.sqliteFolder : o.postgresAddress;
    // The store file is always taken from the SQLite folder, even for PostgreSQL; only the SQLite
    // bare runs use it.
    const QString storeFile = o.sqliteFolder + QLatin1Char('/') + DbLocation::storeFileName();
    BackendReport r;
    const ProgramFolder folder(location, o.year);
    folder.activate();

    progress(name + QStringLiteral(": program start-up and memory…"));
    // Start-up runs this same executable, which main() turns into the start-up child. Any failure
    // text ends this backend and, through the exception, the whole benchmark.
    const StartupFigures start = measureStartup(QCoreApplication::applicationFilePath(), o.startRuns);
    if (!start.failure.isEmpty())
        throw std::runtime_error((name + QStringLiteral(": ") + start.failure).toStdString());

    progress(name + QStringLiteral(": main window, list and quick search…"));
    folder.activate();
    const WindowFigures w = measureWindow(o, backend);

    progress(name + QStringLiteral(": bare engine…"));
    const BareFigures bare =
        sqlite ? measureBareSqlite(o, storeFile, BareSqlite::Upper::BuiltIn, true) : measureBarePostgres(o);
    BareFigures bareHu;
    if (sqlite)
        bareHu = measureBareSqlite(o, storeFile, BareSqlite::Upper::Hungarian, false);

    const QString bareWhat = sqlite ? QStringLiteral("SQLite: the same statements through the sqlite3 C "
                                                     "library, built-in UPPER (ASCII letters only)")
                                    : QStringLiteral("PostgreSQL: the same statements in one psql session, "
                                                     "psql's \\timing");
    const QString bareHuWhat = QStringLiteral("SQLite + HU UPPER: the sqlite3 C library with an UPPER that "
                                              "folds Hungarian letters as the program's connection does");
    // Each line summarizes the program's times, and adds a bare summary only when bare times are
    // given and not empty. `met` is empty for information lines; otherwise it tells whether the
    // target held.
    const auto line = [&](const QString& metric, const QString& unit, const std::vector<double>& ours,
                          const std::vector<double>* bareTimes, const QString& what, const QString& target,
                          std::optional<bool> met) {
        ResultLine l{metric, name, unit, summarize(ours), std::nullopt, what, target, met};
        if (bareTimes && !bareTimes->empty())
            l.bare = summarize(*bareTimes);
        return l;
    };

    const Summary open = summarize(w.openIncoming);
    r.lines.push_back(line(QStringLiteral("list open, bejövő (%1 rows)").arg(w.incomingRows),
                           QStringLiteral("ms"), w.openIncoming, &bare.openIncoming, bareWhat,
                           QStringLiteral("p95 <= 30 ms"), open.p95 <= 30));
    r.lines.push_back(line(QStringLiteral("  bare: row count only"), QStringLiteral("ms"),
                           bare.openIncomingCount, nullptr, {}, QString(), std::nullopt));
    r.lines.push_back(line(QStringLiteral("list open, összes (%1 rows)").arg(w.allRows), QStringLiteral("ms"),
                           w.openAll, &bare.openAll, bareWhat, QStringLiteral("(information)"),
                           std::nullopt));
    const Summary keys = summarize(w.keys);
    r.lines.push_back(line(QStringLiteral("quick-search keystroke"), QStringLiteral("ms"), w.keys, &bare.keys,
                           bareWhat, QStringLiteral("med<=50 p95<=100"),
                           keys.median <= 50 && keys.p95 <= 100));
    r.lines.push_back(line(QStringLiteral("  bare: row count only"), QStringLiteral("ms"), bare.keysCount,
                           nullptr, {}, QString(), std::nullopt));
    r.lines.push_back(line(QStringLiteral("  until the counter has its count"), QStringLiteral("ms"),
                           w.keysCounted, nullptr, {}, QStringLiteral("(information)"), std::nullopt));
    r.lines.push_back(line(QStringLiteral("  bare: first page only"), QStringLiteral("ms"), bare.keysPage,
                           nullptr, {}, QString(), std::nullopt));
    // Processor-time lines exist only for SQLite, since its engine runs inside this process and
    // its work shows in this process's processor time.
    if (sqlite) {
        r.lines.push_back(line(QStringLiteral("  processor time only"), QStringLiteral("ms"), w.keysCpu,
                               &bare.keysCpu, bareWhat, QString(), std::nullopt));
        // The same program processor times are set beside both bare runs, so the difference
        // between the two bare figures is the cost of the Hungarian folding alone.
        r.lines.push_back(line(QStringLiteral("  same, HU UPPER, processor"), QStringLiteral("ms"), w.keysCpu,
                               &bareHu.keysCpu, bareHuWhat, QString(), std::nullopt));
    }
    if (sqlite)
        r.lines.push_back(line(QStringLiteral("  same, bare with HU UPPER"), QStringLiteral("ms"), w.keys,
                               &bareHu.keys, bareHuWhat, QString(), std::nullopt));
    r.lines.push_back(line(QStringLiteral("keystroke, sorted by kitől"), QStringLiteral("ms"), w.sortedKeys,
                           nullptr, {}, QStringLiteral("(information)"), std::nullopt));
    const Summary stall = summarize(w.typingStall);
    r.lines.push_back(line(
        QStringLiteral("typing %1 at 10/s, longest stall (%2 rows)").arg(o.words.last()).arg(w.typingRows),
        QStringLiteral("ms"), w.typingStall, nullptr, {}, QStringLiteral("max <= 100 ms"), stall.max <= 100));
    const Summary detailed = summarize(w.detailedSearch);
    r.lines.push_back(line(QStringLiteral("detailed search, first page"), QStringLiteral("ms"),
                           w.detailedSearch, nullptr, {}, QStringLiteral("med<=100"),
                           detailed.median <= 100));
    const Summary startSummary = summarize(start.totalMs);
    r.lines.push_back(line(QStringLiteral("start to first list paint"), QStringLiteral("ms"), start.totalMs,
                           &bare.start,
                           sqlite ? QStringLiteral("SQLite start: the sqlite3 program started, store opened, "
                                                   "list count and first page run")
                                  : QStringLiteral("PostgreSQL start: psql started, connected, list count "
                                                   "and first page run"),
                           QStringLiteral("p95 <= 1500 ms"), startSummary.p95 <= 1500));
    r.lines.push_back(line(QStringLiteral("  of it inside main()"), QStringLiteral("ms"), start.insideMs,
                           nullptr, {}, QString(), std::nullopt));
    r.lines.push_back(line(QStringLiteral("  processor time of the start"), QStringLiteral("ms"), start.cpuMs,
                           nullptr, {}, QString(), std::nullopt));
    r.lines.push_back(line(QStringLiteral("peak memory, list open"), QStringLiteral("MB"),
                           {start.workloadPeakMb}, nullptr, {}, QStringLiteral("<= 200 MB"),
                           start.workloadPeakMb <= 200));

    const QMap<QString, double> oursByWord = perWordMedian(w.keys, o.words);
    const QMap<QString, double> bareByWord = perWordMedian(bare.keys, o.words);
    r.notes << QStringLiteral("%1: quick search per word (rows found after the last letter; median ms of its "
                              "keystrokes)")
                   .arg(name);
    for (const QString& word : o.words) {
        const int want = expected.matches(word);
        // A word counts as right only when the store has matches for it, and both the typed and
        // the capitalized search found exactly that many rows; one wrong word makes the backend's
        // caseOk false.
        const bool ok = want > 0 && w.wordRows.value(word) == want && w.upperRows.value(word) == want;
        r.caseOk = r.caseOk && ok;
        QString text =
            QStringLiteral("  %1 typed: %2 rows, typed in capitals: %3 rows, expected %4 %5; "
                           "ours %6 ms, bare %7 ms")
                .arg(word.leftJustified(8), QString::number(w.wordRows.value(word)).rightJustified(6),
                     QString::number(w.upperRows.value(word)).rightJustified(6),
                     QString::number(want).rightJustified(6),
                     ok ? QStringLiteral("ok") : QStringLiteral("WRONG"))
                .arg(oursByWord.value(word), 0, 'f', 1)
                .arg(bareByWord.value(word), 0, 'f', 1);
        // Only SQLite has the built-in UPPER count, which shows how many rows an ASCII-only fold
        // finds for the word.
        if (sqlite)
            text += QStringLiteral(" (bare built-in UPPER finds %1 rows)").arg(bare.wordRows.value(word));
        r.notes << text;
    }
    r.notes << QStringLiteral("  peak memory at the first paint %1 MB; timed steps painted by processing "
                              "events %2 times, by a repaint of the list %3 times")
                   .arg(start.firstPaintPeakMb, 0, 'f', 1)
                   .arg(w.paintedByEvents)
                   .arg(w.paintedByRepaint);
    // An empty bare start-up list is taken to mean that the sqlite3 program is not installed.
    if (sqlite && bare.start.empty())
        r.notes << QStringLiteral("  the sqlite3 program is not installed, so the start has no bare figure "
                                  "(apt-get install sqlite3)");
    // A check message is printed as a warning. Otherwise only SQLite claims matching statements,
    // because the statement log can attach only to a SQLite connection.
    if (!w.statementCheck.isEmpty())
        r.notes << QStringLiteral("  WARNING: ") + w.statementCheck;
    else if (sqlite)
        r.notes << QStringLiteral("  the bare statements are the ones the program ran (checked on SQLite)");
    return r;
}

// Qt and the linked SQLite library versions, plus the server version from psql when an address is
// given. -X skips psql's start-up file and -At prints the bare value, and waitForFinished(-1)
// waits with no time limit.
QString engineVersions(const Options& o) {
    QString text = QStringLiteral("Qt %1, SQLite %2")
                       .arg(QString::fromLatin1(qVersion()), QString::fromLatin1(sqlite3_libversion()));
    if (!o.postgresAddress.isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("psql"),
                {QStringLiteral("-X"), QStringLiteral("-At"), QStringLiteral("-d"), o.postgresAddress,
                 QStringLiteral("-c"), QStringLiteral("SHOW server_version")});
        p.waitForFinished(-1);
        text += QStringLiteral(", PostgreSQL ") + QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    return text;
}

// The offscreen platform's note that it cannot pass size hints on says nothing about the
// program; every other message goes through.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Dropped by matching the text, so the filter applies whatever the message type.
    if (text.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

int main(int argc, char* argv[]) {
    // The handler is installed before the child check, so start-up children filter the same notes.
    qInstallMessageHandler(quietOffscreenNotes);
    // A start-up child returns here, before option parsing and before any QApplication is created
    // by this function.
    if (argc > 1 && qstrcmp(argv[1], kStartupChildArgument) == 0)
        return runStartupChild(argc, argv, kDefaultWords);
    // An unset platform becomes offscreen, so no display is needed; a platform that is already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sqliteOption(QStringLiteral("sqlite"), QStringLiteral("SQLite data folder."),
                                          QStringLiteral("folder"));
    const QCommandLineOption postgresOption(
        QStringLiteral("postgres"), QStringLiteral("PostgreSQL store address."), QStringLiteral("address"));
    const QCommandLineOption yearOption(QStringLiteral("year"), QStringLiteral("Shown year."),
                                        QStringLiteral("year"));
    const QCommandLineOption quickOption(QStringLiteral("quick"),
                                         QStringLiteral("Few repetitions (a smoke run)."));
    parser.addOptions({sqliteOption, postgresOption, yearOption, quickOption});
    parser.process(app);

    Options o;
    o.sqliteFolder = parser.value(sqliteOption);
    o.postgresAddress = parser.value(postgresOption);
    if (parser.isSet(yearOption))
        o.year = parser.value(yearOption).toInt();
    // Quick mode cuts the repetitions from 30, 4 and 8 to 6, 1 and 2.
    if (parser.isSet(quickOption)) {
        o.openRuns = 6;
        o.typingRuns = 1;
        o.startRuns = 2;
    }
    // The folder is required even when only PostgreSQL is wanted, because the expected search
    // results come from it; a missing folder exits with 2.
    if (o.sqliteFolder.isEmpty()) {
        std::fprintf(stderr,
                     "The SQLite data folder is needed (the expected search results are read from it).\n%s",
                     qPrintable(parser.helpText()));
        return 2;
    }

    try {
        const QString storeFile = o.sqliteFolder + QLatin1Char('/') + DbLocation::storeFileName();
        // The expected match counts are read once from the SQLite store and are used to check both
        // backends.
        const SearchedFields expected(storeFile, o.year, 0);
        std::vector<ResultLine> lines;
        QStringList notes;
        bool caseOk = true;
        // SQLite always runs first; PostgreSQL runs only when an address was given.
        for (const Backend backend : {Backend::Sqlite, Backend::Postgres}) {
            if (backend == Backend::Postgres && o.postgresAddress.isEmpty())
                continue;
            const BackendReport r = runBackend(o, backend, expected);
            lines.insert(lines.end(), r.lines.begin(), r.lines.end());
            notes += r.notes;
            caseOk = caseOk && r.caseOk;
        }
        std::printf("\nRavaru benchmark, year %d, %s\n", o.year, qPrintable(engineVersions(o)));
        std::printf("Typed texts, letter by letter: %s\n\n", qPrintable(o.words.join(QStringLiteral(", "))));
        std::printf("%s\n\n%s\n", qPrintable(formatTable(lines)), qPrintable(notes.join(QLatin1Char('\n'))));
        std::printf("\nProcessor time: what this process itself spent on the step (SQLite runs inside it), "
                    "so a busy\n"
                    "machine does not inflate it; the other figures are wall-clock times.\n");
        std::printf("\nHungarian letters in any case: %s\n",
                    caseOk ? "every search found the expected rows" : "SOME SEARCHES FOUND WRONG ROWS");
        // Exits with 0 when every search found the expected rows, and with 1 when any did not or
        // when a step threw.
        return caseOk ? 0 : 1;
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
