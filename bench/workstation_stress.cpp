// Many workstations on one store at once: starts N workstation processes on one data folder or
// one PostgreSQL database; each registers new records as the record edit form saves them, hands
// them out and takes them back, marks and unmarks them for printing. Afterwards checks that
// every record a workstation saved is there exactly once with its last hand-out and print mark,
// that no sequence number of a year is used twice and that no workstation met an error, and
// prints records saved, number clashes resolved, the longest run of clashes, errors and
// throughput. Exit code 0 when all holds.
//
//   workstation_stress --store <data folder or postgresql://address>
//                      [--workstations 8] [--records 500] [--seconds 600]
#include "bench/stress_workstation.h"

#include "common/app_error.h"
#include "common/db_location.h"
#include "common/sql.h"
#include "data/record_key.h"
#include "data/store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ravaru;
using namespace ravaru::bench;

namespace {

// Flushes after every line, so the lines show at once even when stdout is a pipe.
void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The totals that one worker reports plus the key each of its records got. finished stays false
// unless a done line with exactly five numbers arrives, and runStress counts that case as one
// error.
struct WorkstationReport {
    int saved = 0;
    int clashes = 0;
    int mostTries = 0;
    int longestRenumbered = 0;
    int errors = 0;
    bool finished = false;
    QHash<int, RecordKey> keys; // by record index
    QStringList errorTexts;
};

// Parses a worker's stdout line by line. "saved" with three numbers adds a key by record index,
// "error" keeps its text, and "done" with five numbers fills the totals. Other lines are ignored,
// and a repeated index keeps the last key.
WorkstationReport readReport(const QByteArray& output) {
    WorkstationReport report;
    for (const QByteArray& raw : output.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.value(0) == QLatin1String("saved") && parts.size() == 4) {
            // The key is number then year, the same order in which storedRecords reads ravaru and
            // ev.
            report.keys.insert(parts[3].toInt(), {parts[1].toInt(), parts[2].toInt()});
        } else if (parts.value(0) == QLatin1String("error")) {
            // mid(6) drops the five letters of "error" and the space after them.
            report.errorTexts.append(line.mid(6));
        } else if (parts.value(0) == QLatin1String("done") && parts.size() == 6) {
            report.saved = parts[1].toInt();
            report.clashes = parts[2].toInt();
            report.mostTries = parts[3].toInt();
            report.longestRenumbered = parts[4].toInt();
            report.errors = parts[5].toInt();
            report.finished = true;
        }
    }
    return report;
}

// The records of this run as the store holds them, by subject: key, hand-out and print mark.
struct StoredRecord {
    RecordKey key;
    QString kiadva;
    QString nyomtatni;
    // How many rows share this subject; more than one means the record was stored twice.
    int copies = 0;
};

// Reads every row whose subject starts with the run's tag. Rows with the same subject fold into
// one entry, whose key and marks come from the last row read and whose copies counts them.
QHash<QString, StoredRecord> storedRecords(const QString& tag) {
    QHash<QString, StoredRecord> records;
    QSqlQuery q = Sql().execute(
        QStringLiteral("SELECT ravaru,ev,targy,kiadva,nyomtatni FROM ravaru WHERE targy LIKE ?;"),
        {tag + QLatin1Char('%')});
    while (q.next()) {
        StoredRecord& record = records[q.value(2).toString()];
        record.key = {q.value(0).toInt(), q.value(1).toInt()};
        record.kiadva = q.value(3).toString();
        record.nyomtatni = q.value(4).toString();
        ++record.copies;
    }
    return records;
}

// Counts the sequence numbers of the year that more than one row holds, over all rows of that year
// and not only this run's.
int usedTwice(int year) {
    return Sql().scalarInteger(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT ravaru FROM ravaru WHERE ev=%1 GROUP BY ravaru "
                       "HAVING COUNT(*)>1) t;")
            .arg(year),
        0);
}

int runStress(const QString& store, int workstations, int records, int seconds) {
    try {
        openStore(kRavaruConnection, DbLocation::parse(store)); // a new store is created here
    } catch (const AppError& error) {
        say(QStringLiteral("A tár nem nyitható meg: %1").arg(error.message()));
        return 2;
    }
    const int year = QDate::currentDate().year();
    // The tag carries the start time in milliseconds, so runs started at different milliseconds
    // get different subject prefixes for storedRecords to match.
    const QString tag = QStringLiteral("stressz-%1").arg(QDateTime::currentMSecsSinceEpoch());
    // An absolute deadline in epoch milliseconds goes to every worker, so all of them stop at the
    // same wall-clock time whatever their start order.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 1; i <= workstations; ++i) {
        auto process = std::make_unique<QProcess>();
        // Worker stderr passes straight to this console; only stdout is kept for readReport.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each worker is this same executable, started with --worker and its 1-based number, which
        // main routes to runWorkstation.
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--worker"), QString::number(i), QStringLiteral("--store"), store,
                        QStringLiteral("--tag"), tag, QStringLiteral("--records"), QString::number(records),
                        QStringLiteral("--year"), QString::number(year), QStringLiteral("--deadline"),
                        QString::number(deadline)});
        processes.push_back(std::move(process));
    }
    std::vector<WorkstationReport> reports;
    for (auto& process : processes) {
        // Waits until five seconds past the deadline, and never less than one second; for example,
        // a deadline 3000 ms away gives 8000 ms. Each later process gets what remains, because the
        // wait is measured from now.
        const qint64 left = std::max<qint64>(1000, deadline - QDateTime::currentMSecsSinceEpoch() + 5000);
        if (!process->waitForFinished(int(left))) {
            // A worker still running is killed. Its output so far is still parsed, and without a
            // done line it counts as an error.
            process->kill();
            process->waitForFinished();
        }
        reports.push_back(readReport(process->readAllStandardOutput()));
    }
    const double elapsed = double(clock.elapsed()) / 1000.0;

    int saved = 0, clashes = 0, mostTries = 0, longestRenumbered = 0, errors = 0, lost = 0, duplicated = 0,
        wrongState = 0;
    const QHash<QString, StoredRecord> stored = storedRecords(tag);
    for (int w = 0; w < int(reports.size()); ++w) {
        const WorkstationReport& report = reports[w];
        saved += report.saved;
        clashes += report.clashes;
        mostTries = std::max(mostTries, report.mostTries);
        longestRenumbered = std::max(longestRenumbered, report.longestRenumbered);
        errors += report.errors + (report.finished ? 0 : 1);
        for (const QString& text : report.errorTexts)
            say(QStringLiteral("  %1. munkaállomás hibája: %2").arg(w + 1).arg(text));
        if (!report.finished)
            say(QStringLiteral("  %1. munkaállomás nem fejezte be a munkát").arg(w + 1));
        // Each record a worker reported as saved must be stored under the subject built from the
        // tag, the worker number and the index, with the same key; a missing subject or another
        // key counts as lost.
        for (auto it = report.keys.cbegin(); it != report.keys.cend(); ++it) {
            const auto found = stored.constFind(stressSubject(tag, w + 1, it.key()));
            if (found == stored.cend() || !(found->key == it.value())) {
                ++lost;
                continue;
            }
            duplicated += found->copies > 1 ? 1 : 0;
            // The expected final marks follow from the index. Even indexes end not handed out and
            // odd ones handed out, and multiples of three end marked for printing; for example,
            // index 6 expects N and I.
            const QString kiadva = it.key() % 2 == 0 ? QStringLiteral("N") : QStringLiteral("I");
            const QString nyomtatni = it.key() % 3 == 0 ? QStringLiteral("I") : QStringLiteral("N");
            wrongState += found->kiadva != kiadva || found->nyomtatni != nyomtatni ? 1 : 0;
        }
    }
    const int twice = usedTwice(year);
    // Distinct stored subjects of this run minus the reported saves. Only a positive value is
    // printed, but the run passes only when it is exactly zero.
    const int unreported = int(stored.size()) - saved;
    // No query runs after this; the summary uses only the values already counted.
    Connection::close(kRavaruConnection);

    say(QStringLiteral("Tár:                         %1").arg(DbLocation::parse(store).displayName()));
    say(QStringLiteral("Munkaállomások:              %1, egyenként %2 új tétel")
            .arg(workstations)
            .arg(records));
    say(QStringLiteral("Mentett tételek:             %1").arg(saved));
    say(QStringLiteral("Feloldott sorszámütközések:  %1").arg(clashes));
    say(QStringLiteral("Leghosszabb ütközéssor:      %1 (ennyi OK kellett legfeljebb egy tétel mentéséhez)")
            .arg(mostTries));
    say(QStringLiteral(
            "Átszámozott tételek sora:    %1 (egy munkaállomás egymás után más sorszámon mentett tételei)")
            .arg(longestRenumbered));
    say(QStringLiteral("Hibák:                       %1").arg(errors));
    say(QStringLiteral("Elveszett tételek:           %1").arg(lost));
    say(QStringLiteral("Kétszer tárolt tételek:      %1").arg(duplicated + std::max(0, unreported)));
    say(QStringLiteral("Kétszer kiadott sorszámok:   %1").arg(twice));
    say(QStringLiteral("Hibás kiadás/jelölés:        %1").arg(wrongState));
    say(QStringLiteral("Idő:                         %1 s, %2 tétel/s")
            .arg(elapsed, 0, 'f', 1)
            .arg(elapsed > 0 ? saved / elapsed : 0.0, 0, 'f', 1));
    // A clerk must get through within a few presses of "OK".
    const bool sound = errors == 0 && mostTries <= 3 && lost == 0 && duplicated == 0 && unreported == 0 &&
                       twice == 0 && wrongState == 0 && saved == workstations * records;
    say(sound ? QStringLiteral("RENDBEN") : QStringLiteral("HIBA"));
    return sound ? 0 : 1;
}

} // namespace

// One executable plays both roles: with --worker it runs one workstation, otherwise it starts the
// workers and checks the result.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption storeOption(QStringLiteral("store"), QStringLiteral("data folder or address"),
                                         QStringLiteral("store"));
    const QCommandLineOption workstationsOption(QStringLiteral("workstations"), QStringLiteral("processes"),
                                                QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption recordsOption(QStringLiteral("records"), QStringLiteral("records each"),
                                           QStringLiteral("n"), QStringLiteral("500"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("time limit"),
                                           QStringLiteral("n"), QStringLiteral("600"));
    const QCommandLineOption workerOption(QStringLiteral("worker"), QStringLiteral("internal"),
                                          QStringLiteral("i"));
    const QCommandLineOption tagOption(QStringLiteral("tag"), QStringLiteral("internal"),
                                       QStringLiteral("t"));
    const QCommandLineOption yearOption(QStringLiteral("year"), QStringLiteral("internal"),
                                        QStringLiteral("y"));
    const QCommandLineOption deadlineOption(QStringLiteral("deadline"), QStringLiteral("internal"),
                                            QStringLiteral("ms"));
    parser.addOptions({storeOption, workstationsOption, recordsOption, secondsOption, workerOption, tagOption,
                       yearOption, deadlineOption});
    parser.addHelpOption();
    parser.process(app);
    // --store is required in both roles.
    if (!parser.isSet(storeOption)) {
        std::fprintf(stderr, "usage: workstation_stress --store <folder|postgresql://...> [--workstations n] "
                             "[--records n] [--seconds n]\n");
        return 2;
    }
    if (parser.isSet(workerOption)) {
        // Any option a worker lacks becomes 0 through toInt.
        return runWorkstation({parser.value(storeOption), parser.value(tagOption),
                               parser.value(workerOption).toInt(), parser.value(recordsOption).toInt(),
                               parser.value(yearOption).toInt(), parser.value(deadlineOption).toLongLong()});
    }
    return runStress(parser.value(storeOption), parser.value(workstationsOption).toInt(),
                     parser.value(recordsOption).toInt(), parser.value(secondsOption).toInt());
}
