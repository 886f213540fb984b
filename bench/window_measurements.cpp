/*
 * Drives the main window through a fixed sequence and collects every timing into one
 * WindowFigures: list opens, a switch to all directions and back, typed and pasted searches, an
 * SQLite statement comparison, stall measurement, a sorted typing pass and detailed searches. Runs
 * with negative indices are warm-ups whose times are dropped. typeWords clears the search box
 * before each word and after the last, so each word starts from an empty search. The incoming
 * direction and sort column 2 are set back after each change.
 */
#include "bench/window_measurements.h"

#include "bench/bare_sqlite.h"
#include "bench/list_statements.h"
#include "bench/window_bench.h"
#include "common/connection.h"
#include "entry/detailed_search_results.h"

#include <QElapsedTimer>

namespace ravaru::bench {

namespace {

// Types each word one letter at a time and records one entry per keystroke. CPU and counted times
// are recorded only when times is given, so a null times turns the pass into a warm-up. rows gets
// the hit count after the whole word, keyed by word, and a repeated word overwrites its entry.
void typeWords(WindowBench& bench, const QStringList& words, std::vector<double>* times,
               QMap<QString, int>* rows, std::vector<double>* cpuTimes = nullptr,
               std::vector<double>* countedTimes = nullptr) {
    for (const QString& word : words) {
        bench.clearSearch();
        for (const QChar letter : word) {
            const double ms = bench.type(QString(letter));
            if (times)
                times->push_back(ms);
            if (times && countedTimes)
                countedTimes->push_back(bench.lastCountedMs());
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
    // The log is built just before the keystroke and taken just after it, so it spans only that
    // keystroke.
    SqliteStatementLog log(QSqlDatabase::database(kRavaruConnection, false));
    bench.type(letter);
    const QStringList ran = log.take();
    bench.clearSearch();
    // The count runs on the record counter's own connection; the page on the program's.
    const ListStatements bare = listStatements(Backend::Sqlite, year, Direction::Incoming, letter);
    // Only the first-page statement is compared. It must equal one of the statements that ran,
    // after normalizedSql on both sides; otherwise the returned text lists every statement that
    // ran. An empty result means the check passed.
    for (const QString& statement : {bare.firstPage}) {
        bool found = false;
        for (const QString& r : ran)
            found = found || normalizedSql(r) == normalizedSql(statement);
        if (!found)
            return QStringLiteral("the program ran other statements than the bare engine: ") +
                   ran.join(" | ");
    }
    return {};
}

} // namespace

WindowFigures measureWindow(const Options& o, Backend backend) {
    WindowFigures f;
    WindowBench bench;
    f.incomingRows = bench.rows();
    // Starting at -2 gives two warm-up opens; for example openRuns 5 gives 7 opens and 5 recorded
    // times.
    for (int run = -2; run < o.openRuns; ++run) {
        const double ms = bench.openList();
        if (run >= 0) {
            f.openIncoming.push_back(ms);
            f.openIncomingCpu.push_back(bench.lastCpuMs());
        }
    }
    bench.showDirection(Direction::All);
    f.allRows = bench.rows();
    // One warm-up, then openRuns/2 recorded opens; the division is integer, so openRuns 5 gives 2.
    for (int run = -1; run < o.openRuns / 2; ++run) {
        const double ms = bench.openList();
        if (run >= 0)
            f.openAll.push_back(ms);
    }
    bench.showDirection(Direction::Incoming);

    // On run -1 times is null, so nothing is recorded; wordRows is filled only on run 0.
    for (int run = -1; run < o.typingRuns; ++run)
        typeWords(bench, o.words, run >= 0 ? &f.keys : nullptr, run == 0 ? &f.wordRows : nullptr, &f.keysCpu,
                  &f.keysCounted);
    for (const QString& word : o.words) {
        bench.clearSearch();
        bench.type(word.toUpper()); // pasted in capitals: one change of the text
        f.upperRows[word] = bench.rows();
    }
    bench.clearSearch();
    if (backend == Backend::Sqlite)
        f.statementCheck = checkStatements(bench, o.year, o.words.value(0).left(1));

    // Three stall measurements on the last word; last() needs words to be non-empty.
    for (int run = 0; run < 3; ++run)
        f.typingStall.push_back(bench.longestStallTyping(o.words.last()));
    f.typingRows = bench.rows();
    bench.clearSearch();

    bench.sortByColumn(4); // "kitől": the locate step now looks for the sender
    // std::max keeps at least one recorded run when typingRuns/4 rounds down to 0.
    for (int run = -1; run < std::max(1, o.typingRuns / 4); ++run)
        typeWords(bench, o.words, run >= 0 ? &f.sortedKeys : nullptr, nullptr);
    bench.sortByColumn(2);

    // Each word gets a fresh DetailedSearchResults, timed in nanoseconds and converted to
    // milliseconds; run -1 is a warm-up.
    for (int run = -1; run < std::max(1, o.typingRuns); ++run)
        for (const QString& word : o.words) {
            DetailedSearchResults results;
            QElapsedTimer clock;
            clock.start();
            results.search(word);
            if (run >= 0)
                f.detailedSearch.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    f.paintedByEvents = bench.paintedByEvents();
    f.paintedByRepaint = bench.paintedByRepaint();
    return f;
}

} // namespace ravaru::bench
