// Benchmark of the registry program on a large store: list open, quick-search keystroke,
// start-up and memory, on SQLite and on PostgreSQL, each beside the bare engine running the
// same statements. scripts/bench.sh prepares the stores and runs it.
//
//   ravaru_bench [--sqlite <data folder>] [--postgres <address>] [--year 2024] [--quick]
#include "bench/bare_psql.h"
#include "bench/bare_sqlite.h"
#include "bench/list_statements.h"
#include "bench/program_folder.h"
#include "bench/registry_data.h"
#include "bench/report_table.h"
#include "bench/searched_fields.h"
#include "bench/startup_probe.h"
#include "bench/statistics.h"
#include "bench/window_bench.h"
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

const QStringList kDefaultWords = {QStringLiteral("kov"), QStringLiteral("lev"), QStringLiteral("szám"),
                                   QStringLiteral("önkor"), QStringLiteral("határoz")};

struct Options {
    QString sqliteFolder;
    QString postgresAddress;
    int year = DataShape().lastYear;
    int openRuns = 30;
    int typingRuns = 4;
    int startRuns = 8;
    QStringList words = kDefaultWords;
};

void progress(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// One keystroke: the word being typed and the text in the field after it.
struct Keystroke {
    QString word;
    QString typed;
};

std::vector<Keystroke> keystrokesOf(const QStringList& words) {
    std::vector<Keystroke> out;
    for (const QString& word : words)
        for (int n = 1; n <= word.size(); ++n)
            out.push_back({word, word.left(n)});
    return out;
}

struct WindowFigures {
    std::vector<double> openIncoming;
    std::vector<double> openIncomingCpu;
    std::vector<double> keysCpu;
    std::vector<double> openAll;
    std::vector<double> keys; // runs x keystrokes, in keystroke order
    std::vector<double> sortedKeys;
    QMap<QString, int> wordRows;
    QMap<QString, int> upperRows;
    int incomingRows = 0;
    int allRows = 0;
    QString statementCheck;
    int paintedByEvents = 0;
    int paintedByRepaint = 0;
    double processPeakMb = 0;
};

void typeWords(WindowBench& bench, const QStringList& words, std::vector<double>* times,
               QMap<QString, int>* rows, std::vector<double>* cpuTimes = nullptr) {
    for (const QString& word : words) {
        bench.clearSearch();
        for (const QChar letter : word) {
            const double ms = bench.type(QString(letter));
            if (times)
                times->push_back(ms);
            if (times && cpuTimes)
                cpuTimes->push_back(bench.lastCpuMs());
        }
        if (rows)
            (*rows)[word] = bench.rows();
    }
    bench.clearSearch();
}

// Compares the statements that the program ran for one keystroke with the bare ones.
QString checkStatements(WindowBench& bench, int year, const QString& letter) {
    SqliteStatementLog log(QSqlDatabase::database(kRavaruConnection, false));
    bench.type(letter);
    const QStringList ran = log.take();
    bench.clearSearch();
    const ListStatements bare = listStatements(Backend::Sqlite, year, Direction::Incoming, letter);
    for (const QString& statement : bare.both()) {
        bool found = false;
        for (const QString& r : ran)
            found = found || normalizedSql(r) == normalizedSql(statement);
        if (!found)
            return QStringLiteral("the program ran other statements than the bare engine: ") +
                   ran.join(" | ");
    }
    return {};
}

WindowFigures measureWindow(const Options& o, Backend backend) {
    WindowFigures f;
    WindowBench bench;
    f.incomingRows = bench.rows();
    for (int run = -2; run < o.openRuns; ++run) {
        const double ms = bench.openList();
        if (run >= 0) {
            f.openIncoming.push_back(ms);
            f.openIncomingCpu.push_back(bench.lastCpuMs());
        }
    }
    bench.showDirection(Direction::All);
    f.allRows = bench.rows();
    for (int run = -1; run < o.openRuns / 2; ++run) {
        const double ms = bench.openList();
        if (run >= 0)
            f.openAll.push_back(ms);
    }
    bench.showDirection(Direction::Incoming);

    for (int run = -1; run < o.typingRuns; ++run)
        typeWords(bench, o.words, run >= 0 ? &f.keys : nullptr, run == 0 ? &f.wordRows : nullptr, &f.keysCpu);
    for (const QString& word : o.words) {
        bench.clearSearch();
        bench.type(word.toUpper()); // pasted in capitals: one change of the text
        f.upperRows[word] = bench.rows();
    }
    bench.clearSearch();
    if (backend == Backend::Sqlite)
        f.statementCheck = checkStatements(bench, o.year, o.words.value(0).left(1));

    bench.sortByColumn(4); // "kitől": the locate step now looks for the sender
    for (int run = -1; run < std::max(1, o.typingRuns / 4); ++run)
        typeWords(bench, o.words, run >= 0 ? &f.sortedKeys : nullptr, nullptr);
    bench.sortByColumn(2);
    f.paintedByEvents = bench.paintedByEvents();
    f.paintedByRepaint = bench.paintedByRepaint();
    return f;
}

// The bare engine's times; each list reopening is the row count plus the first page, kept
// apart as well to show which of the two costs.
struct BareFigures {
    std::vector<double> openIncoming;
    std::vector<double> openIncomingCpu;
    std::vector<double> keysCpu;
    std::vector<double> openIncomingCount;
    std::vector<double> openAll;
    std::vector<double> keys; // runs x keystrokes, in keystroke order
    std::vector<double> keysCount;
    std::vector<double> keysPage;
    std::vector<double> start;
    QMap<QString, long long> wordRows;

    void addOpen(std::vector<double>& total, std::vector<double>* countOnly, double count, double page) {
        total.push_back(count + page);
        if (countOnly)
            countOnly->push_back(count);
    }
    void addKey(double count, double page) {
        keys.push_back(count + page);
        keysCount.push_back(count);
        keysPage.push_back(page);
    }
};

double wallMs(const QString& program, const QStringList& arguments) {
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    p.waitForFinished(-1);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() +
                                 " failed: " + p.readAllStandardError().toStdString());
    return ms;
}

BareFigures measureBareSqlite(const Options& o, const QString& storeFile, BareSqlite::Upper upper,
                              bool withStart) {
    BareFigures f;
    BareSqlite db(storeFile, upper);
    const ListStatements incoming = listStatements(Backend::Sqlite, o.year, Direction::Incoming, {});
    const ListStatements all = listStatements(Backend::Sqlite, o.year, Direction::All, {});
    for (int run = -2; run < o.openRuns; ++run) {
        const double count = db.run({incoming.count});
        const double countCpu = db.lastCpuMs();
        const double page = db.run({incoming.firstPage});
        if (run >= 0) {
            f.addOpen(f.openIncoming, &f.openIncomingCount, count, page);
            f.openIncomingCpu.push_back(countCpu + db.lastCpuMs());
        }
    }
    for (int run = -1; run < o.openRuns / 2; ++run) {
        const double count = db.run({all.count});
        const double page = db.run({all.firstPage});
        if (run >= 0)
            f.addOpen(f.openAll, nullptr, count, page);
    }
    const std::vector<Keystroke> keys = keystrokesOf(o.words);
    for (int run = -1; run < o.typingRuns; ++run)
        for (const Keystroke& k : keys) {
            const ListStatements s = listStatements(Backend::Sqlite, o.year, Direction::Incoming, k.typed);
            const double count = db.run({s.count});
            const double countCpu = db.lastCpuMs();
            const double page = db.run({s.firstPage});
            if (run >= 0) {
                f.addKey(count, page);
                f.keysCpu.push_back(countCpu + db.lastCpuMs());
            }
        }
    for (const QString& word : o.words) {
        long long rows = 0;
        db.run({listStatements(Backend::Sqlite, o.year, Direction::Incoming, word).count}, &rows);
        f.wordRows[word] = rows;
    }
    if (withStart) {
        // The engine's own command-line program: start, open the store, run the list's statements.
        QStringList arguments{QStringLiteral("-readonly"), storeFile, QStringLiteral(".output /dev/null")};
        arguments += incoming.both();
        for (int run = -1; run < o.startRuns; ++run) {
            const double ms = wallMs(QStringLiteral("sqlite3"), arguments);
            if (run >= 0)
                f.start.push_back(ms);
        }
    }
    return f;
}

BareFigures measureBarePostgres(const Options& o) {
    BareFigures f;
    const BarePsql psql(o.postgresAddress);
    const ListStatements incoming = listStatements(Backend::Postgres, o.year, Direction::Incoming, {});
    const ListStatements all = listStatements(Backend::Postgres, o.year, Direction::All, {});
    const std::vector<Keystroke> keys = keystrokesOf(o.words);
    std::vector<QStringList> groups; // count and first page as groups of their own
    const auto add = [&groups](const ListStatements& s) {
        groups.push_back({s.count});
        groups.push_back({s.firstPage});
    };
    for (int run = -2; run < o.openRuns; ++run)
        add(incoming);
    for (int run = -1; run < o.openRuns / 2; ++run)
        add(all);
    for (int run = -1; run < o.typingRuns; ++run)
        for (const Keystroke& k : keys)
            add(listStatements(Backend::Postgres, o.year, Direction::Incoming, k.typed));
    const std::vector<double> times = psql.run(groups);
    std::size_t at = 0;
    for (int run = -2; run < o.openRuns; ++run, at += 2)
        if (run >= 0)
            f.addOpen(f.openIncoming, &f.openIncomingCount, times[at], times[at + 1]);
    for (int run = -1; run < o.openRuns / 2; ++run, at += 2)
        if (run >= 0)
            f.addOpen(f.openAll, nullptr, times[at], times[at + 1]);
    for (int run = -1; run < o.typingRuns; ++run)
        for (std::size_t k = 0; k < keys.size(); ++k, at += 2)
            if (run >= 0)
                f.addKey(times[at], times[at + 1]);

    QTemporaryFile script;
    if (!script.open())
        throw std::runtime_error("cannot write the psql script");
    script.write((incoming.count + QLatin1Char('\n') + incoming.firstPage + QLatin1Char('\n')).toUtf8());
    script.flush();
    for (int run = -1; run < o.startRuns; ++run) {
        const double ms = wallMs(QStringLiteral("psql"),
                                 {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-d"),
                                  o.postgresAddress, QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                  QStringLiteral("-f"), script.fileName()});
        if (run >= 0)
            f.start.push_back(ms);
    }
    return f;
}

// Medians of the keystrokes of each word (runs x keystrokes in keystroke order).
QMap<QString, double> perWordMedian(const std::vector<double>& times, const QStringList& words) {
    const std::vector<Keystroke> keys = keystrokesOf(words);
    QMap<QString, std::vector<double>> byWord;
    for (std::size_t i = 0; i < times.size(); ++i)
        byWord[keys[i % keys.size()].word].push_back(times[i]);
    QMap<QString, double> out;
    for (auto it = byWord.begin(); it != byWord.end(); ++it)
        out[it.key()] = summarize(it.value()).median;
    return out;
}

struct BackendReport {
    std::vector<ResultLine> lines;
    QStringList notes;
    bool caseOk = true;
};

BackendReport runBackend(const Options& o, Backend backend, const SearchedFields& expected) {
    const bool sqlite = backend == Backend::Sqlite;
    const QString name = sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    const QString location = sqlite ? o.sqliteFolder : o.postgresAddress;
    const QString storeFile = o.sqliteFolder + QLatin1Char('/') + DbLocation::storeFileName();
    BackendReport r;
    const ProgramFolder folder(location, o.year);
    folder.activate();

    progress(name + QStringLiteral(": program start-up and memory…"));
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
    r.lines.push_back(line(QStringLiteral("  bare: first page only"), QStringLiteral("ms"), bare.keysPage,
                           nullptr, {}, QString(), std::nullopt));
    if (sqlite) {
        r.lines.push_back(line(QStringLiteral("  processor time only"), QStringLiteral("ms"), w.keysCpu,
                               &bare.keysCpu, bareWhat, QString(), std::nullopt));
        r.lines.push_back(line(QStringLiteral("  same, HU UPPER, processor"), QStringLiteral("ms"), w.keysCpu,
                               &bareHu.keysCpu, bareHuWhat, QString(), std::nullopt));
    }
    if (sqlite)
        r.lines.push_back(line(QStringLiteral("  same, bare with HU UPPER"), QStringLiteral("ms"), w.keys,
                               &bareHu.keys, bareHuWhat, QString(), std::nullopt));
    r.lines.push_back(line(QStringLiteral("keystroke, sorted by kitől"), QStringLiteral("ms"), w.sortedKeys,
                           nullptr, {}, QStringLiteral("(information)"), std::nullopt));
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
        if (sqlite)
            text += QStringLiteral(" (bare built-in UPPER finds %1 rows)").arg(bare.wordRows.value(word));
        r.notes << text;
    }
    r.notes << QStringLiteral("  peak memory at the first paint %1 MB; timed steps painted by processing "
                              "events %2 times, by a repaint of the list %3 times")
                   .arg(start.firstPaintPeakMb, 0, 'f', 1)
                   .arg(w.paintedByEvents)
                   .arg(w.paintedByRepaint);
    if (!w.statementCheck.isEmpty())
        r.notes << QStringLiteral("  WARNING: ") + w.statementCheck;
    else if (sqlite)
        r.notes << QStringLiteral("  the bare statements are the ones the program ran (checked on SQLite)");
    return r;
}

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
    if (text.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(quietOffscreenNotes);
    if (argc > 1 && qstrcmp(argv[1], kStartupChildArgument) == 0)
        return runStartupChild(argc, argv, kDefaultWords);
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
    if (parser.isSet(quickOption)) {
        o.openRuns = 6;
        o.typingRuns = 1;
        o.startRuns = 2;
    }
    if (o.sqliteFolder.isEmpty()) {
        std::fprintf(stderr,
                     "The SQLite data folder is needed (the expected search results are read from it).\n%s",
                     qPrintable(parser.helpText()));
        return 2;
    }

    try {
        const QString storeFile = o.sqliteFolder + QLatin1Char('/') + DbLocation::storeFileName();
        const SearchedFields expected(storeFile, o.year, 0);
        std::vector<ResultLine> lines;
        QStringList notes;
        bool caseOk = true;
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
        return caseOk ? 0 : 1;
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
