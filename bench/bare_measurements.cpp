/*
 * Times the registry list's statements against the bare engines: through the sqlite3 library on
 * the store file, and through psql on a PostgreSQL store. Both follow the same plan: opening the
 * incoming list, opening the whole list, and one reopening per keystroke of the typed words, with
 * the first runs discarded as warm-up. Both end by timing the engine's command-line program
 * started afresh. The PostgreSQL side sends every statement in a single psql run and reads the
 * times back by position, so its reading loops must mirror the loops that built the groups.
 */
#include "bench/bare_measurements.h"

#include "bench/bare_psql.h"
#include "bench/list_statements.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <stdexcept>

namespace ravaru::bench {

namespace {

// Milliseconds of one program run, its start included. A crash or nonzero exit throws with the
// error output, so a failed run is never counted.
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

} // namespace

BareFigures measureBareSqlite(const Options& o, const QString& storeFile, BareSqlite::Upper upper,
                              bool withStart) {
    BareFigures f;
    BareSqlite db(storeFile, upper);
    const ListStatements incoming = listStatements(Backend::Sqlite, o.year, Direction::Incoming, {});
    const ListStatements all = listStatements(Backend::Sqlite, o.year, Direction::All, {});
    // Runs -2 and -1 warm up and are not recorded: openRuns 5 gives 7 runs, of which 5 are kept.
    for (int run = -2; run < o.openRuns; ++run) {
        const double count = db.run({incoming.count});
        const double countCpu = db.lastCpuMs();
        const double page = db.run({incoming.firstPage});
        if (run >= 0) {
            f.addOpen(f.openIncoming, &f.openIncomingCount, count, page);
            f.openIncomingCpu.push_back(countCpu + db.lastCpuMs());
        }
    }
    // The whole list is opened about half as often, after one warm-up run: openRuns 5 keeps 5/2 =
    // 2 runs.
    for (int run = -1; run < o.openRuns / 2; ++run) {
        const double count = db.run({all.count});
        const double page = db.run({all.firstPage});
        if (run >= 0)
            f.addOpen(f.openAll, nullptr, count, page);
    }
    const std::vector<Keystroke> keys = keystrokesOf(o.words);
    // Each keystroke's statements are built from its typed text; the first pass over all
    // keystrokes is warm-up.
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
    // How many rows each whole word matches in the incoming list, counted once with no time kept.
    for (const QString& word : o.words) {
        long long rows = 0;
        db.run({listStatements(Backend::Sqlite, o.year, Direction::Incoming, word).count}, &rows);
        f.wordRows[word] = rows;
    }
    // The sqlite3 program is optional here: without it the start has no bare figure.
    if (withStart && !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        // The engine's own command-line program: start, open the store, run the list's statements.
        QStringList arguments{QStringLiteral("-readonly"), storeFile, QStringLiteral(".output /dev/null")};
        // The count and the first page follow the .output command as further arguments, so sqlite3
        // runs them with their output discarded.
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
    // Each add appends two groups, count then page. The recorded times are later taken two at a
    // time in this same order.
    for (int run = -2; run < o.openRuns; ++run)
        add(incoming);
    for (int run = -1; run < o.openRuns / 2; ++run)
        add(all);
    for (int run = -1; run < o.typingRuns; ++run)
        for (const Keystroke& k : keys)
            add(listStatements(Backend::Postgres, o.year, Direction::Incoming, k.typed));
    // One time per group, in the order the groups were added.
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

    // Holds only the incoming count and first page. A fresh psql runs it each time, so the figure
    // includes the program's start and its connection.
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

} // namespace ravaru::bench
