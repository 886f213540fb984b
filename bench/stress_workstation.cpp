/*
 * Runs one workstation of a concurrent stress test. It opens the store, then for each record
 * builds a new record with its defaults and the year's next number. It saves the record through
 * saveNewRecord until it is stored, then hands it out, maybe takes it back, and toggles its print
 * mark with direct UPDATEs. Progress and errors are printed as single lines on standard output,
 * and the run ends with a "done" summary line.
 */
#include "bench/stress_workstation.h"

#include "app/record_commands.h"
#include "common/app_error.h"
#include "common/clock.h"
#include "common/db_location.h"
#include "common/sql.h"
#include "data/record_rules.h"
#include "data/store.h"
#include "data/stored_value.h"
#include "entry/record_edit_storage.h"

#include <QDateTime>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace ravaru::bench {

namespace {

void say(const QString& line) {
    // The flush after every line makes each line readable at once even when standard output is a
    // pipe.
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QVariant stored(const QString& field, const QVariant& value) {
    return storedValue(QStringLiteral("ravaru"), field, value);
}

// The statements of the record commands "Kiadás", "Visszavétel" and the print mark's toggle.
void handOut(const RecordKey& key, int workstation) {
    // recordCondition supplies the condition that picks the record by its key; the two values are
    // bound in the order of the placeholders.
    Sql().execute(QStringLiteral("UPDATE ravaru SET kiadva='I',dat_kiadva=?,kiadva_kinek=?") +
                      recordCondition(key.ravaru, key.ev),
                  {stored(QStringLiteral("dat_kiadva"), Clock::today()),
                   stored(QStringLiteral("kiadva_kinek"), QStringLiteral("Átvevő %1").arg(workstation))});
}

void takeBack(const RecordKey& key) {
    Sql().execute(QStringLiteral("UPDATE ravaru SET kiadva='N',dat_kiadva=NULL,kiadva_kinek=NULL") +
                  recordCondition(key.ravaru, key.ev));
}

void setPrintMark(const RecordKey& key, bool marked) {
    // The mark goes into the SQL as text because it can only be 'I' or 'N'.
    Sql().execute(QStringLiteral("UPDATE ravaru SET nyomtatni='%1'").arg(marked ? 'I' : 'N') +
                  recordCondition(key.ravaru, key.ev));
}

} // namespace

QString stressSubject(const QString& tag, int workstation, int index) {
    // For example, tag "S", workstation 3 and index 7 give "S 3/7 ő'ű%", so every subject has
    // non-ASCII letters, an apostrophe and a percent sign.
    return QStringLiteral("%1 %2/%3 ő'ű%").arg(tag).arg(workstation).arg(index);
}

int runWorkstation(const WorkstationTask& task) {
    try {
        // When the store cannot be opened, the same output shape is kept: an error line and a done
        // line with one error, and exit code 1.
        openStore(kRavaruConnection, DbLocation::parse(task.store));
    } catch (const AppError& error) {
        say(QStringLiteral("error %1").arg(error.message()));
        say(QStringLiteral("done 0 0 0 0 1"));
        return 1;
    }
    int stored = 0;
    int clashes = 0;
    int mostTries = 0;
    int renumbered = 0;
    int longestRenumbered = 0;
    int errors = 0;
    for (int index = 1; index <= task.records; ++index) {
        // The deadline is checked before each record. Passing it counts as one error, and the
        // remaining records are not attempted.
        if (QDateTime::currentMSecsSinceEpoch() > task.deadlineMs) {
            say(QStringLiteral("error a megadott idő letelt %1 tétel után").arg(stored));
            ++errors;
            break;
        }
        try {
            // The form opens: the record gets its defaults and the next number of the year.
            QSqlRecord record = emptyRecord();
            applyNewRecordDefaults(
                record, newRecordDefaults(Sql(), task.year, QStringLiteral("stressz"), Clock::today()));
            record.setValue(QStringLiteral("targy"), stressSubject(task.tag, task.workstation, index));
            const int started = record.value(QStringLiteral("ravaru")).toInt();
            record.setValue(QStringLiteral("kitol"), QStringLiteral("Munkaállomás %1").arg(task.workstation));
            // "OK", as often as the form needs it: a clash moves the record on to the next free
            // number, and the longest run of clashes tells whether a clerk gets through.
            int tries = 0;
            bool saved = false;
            // There is no cap on tries: the loop repeats until the save succeeds, and each
            // renumbered outcome counts as a clash.
            while (!saved) {
                const NewRecordSave outcome = saveNewRecord(record);
                saved = outcome.saved;
                ++tries;
                if (outcome.renumbered())
                    ++clashes;
            }
            mostTries = std::max(mostTries, tries);
            // This counts consecutive records whose number moved away from the one given when the
            // form opened, and resets on a record that kept it. For example, moved, moved, kept,
            // moved gives 1, 2, 0, 1, so the longest run is 2.
            renumbered = record.value(QStringLiteral("ravaru")).toInt() != started ? renumbered + 1 : 0;
            longestRenumbered = std::max(longestRenumbered, renumbered);
            const RecordKey key = RecordKey::of(record);
            ++stored;
            say(QStringLiteral("saved %1 %2 %3").arg(key.ravaru).arg(key.ev).arg(index));
            handOut(key, task.workstation);
            // Only even indexes are taken back, so odd-indexed records stay handed out.
            if (index % 2 == 0)
                takeBack(key);
            setPrintMark(key, true);
            setPrintMark(key, false);
            // Every record is marked and unmarked; those with an index divisible by 3 end up
            // marked, e.g. index 6 ends taken back and marked.
            if (index % 3 == 0)
                setPrintMark(key, true);
        } catch (const AppError& error) {
            ++errors;
            say(QStringLiteral("error %1").arg(error.message().simplified()));
        }
    }
    Connection::close(kRavaruConnection);
    say(QStringLiteral("done %1 %2 %3 %4 %5")
            .arg(stored)
            .arg(clashes)
            .arg(mostTries)
            .arg(longestRenumbered)
            .arg(errors));
    // The exit code is 0 only when no error was counted.
    return errors == 0 ? 0 : 1;
}

} // namespace ravaru::bench
