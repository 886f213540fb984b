/*
 * Carries out the registry list's single-record commands (delete, hand out, take back, reminder,
 * status) and file attachment. Each command reads the current row from the CommandHost, may check
 * a flag or ask the user, then runs one statement through history::changeRecord and calls
 * refreshAndReposition. setFields binds values as parameters; handOut and reminder first convert
 * each value with storedValue for its ravaru column, while integers are formatted straight into
 * the text. recordCondition builds the one-record WHERE clause that the print-marking commands use
 * too.
 */
#include "app/record_commands.h"

#include "app/issue_dialog.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/command_host.h"
#include "data/history.h"
#include "data/stored_value.h"
#include "entry/date_input.h"
#include "entry/string_input.h"
#include "master/master_entry_points.h"

#include <QSqlRecord>

namespace ravaru {

namespace {

using history::Kind;

// Runs the statement on the record `changed` with its history line and repositions on `key`.
void run(CommandHost& host, Kind kind, const QString& statement, const RecordKey& changed,
         const RecordKey& key) {
    // The history line names `changed` while the list repositions on `key`; in this file they
    // differ only for a delete, whose record is gone.
    history::changeRecord(kind, changed, statement);
    host.refreshAndReposition(key);
}

void run(CommandHost& host, Kind kind, const QString& statement, const RecordKey& key) {
    run(host, kind, statement, key, key);
}

// Sets fields of the record to values typed by the user, bound to the statement as the fields
// store them, and repositions on the record.
void setFields(CommandHost& host, Kind kind, const QString& assignments, const QVariantList& values,
               const RecordKey& key) {
    history::changeRecord(
        kind, key, QStringLiteral("UPDATE ravaru SET ") + assignments + recordCondition(key.ravaru, key.ev),
        values);
    host.refreshAndReposition(key);
}

QVariant stored(const QString& field, const QVariant& value) {
    return storedValue(QStringLiteral("ravaru"), field, value);
}

void remove(CommandHost& host) {
    if (!ui().ask(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés")))
        return;
    const RecordKey key = host.currentKey();
    // The list repositions on {-1, 0} rather than on the deleted record, which no longer exists.
    run(host, Kind::Delete,
        QStringLiteral("DELETE FROM ravaru WHERE (ravaru=%1) AND (ev = %2);").arg(key.ravaru).arg(beall().ev),
        {key.ravaru, beall().ev}, {-1, 0});
}

void handOut(CommandHost& host) {
    const QSqlRecord record = host.currentRecord();
    const RecordKey key = RecordKey::of(record);
    // A record already handed out ('I') is refused before any dialog opens; any other value, NULL
    // included, may be handed out.
    if (record.value(QStringLiteral("kiadva")).toString() == QLatin1String("I")) {
        ui().showError(QStringLiteral("Ez a tétel már ki lett adva"));
        return;
    }
    const std::optional<Issue> issue = askIssue(Clock::today(), host.dialogParent());
    if (!issue)
        return;
    // Values are bound in the order of the question marks: the date for dat_kiadva, then the name
    // for kiadva_kinek.
    setFields(host, Kind::HandOut, QStringLiteral("kiadva='I',dat_kiadva=?,kiadva_kinek=?"),
              {stored(QStringLiteral("dat_kiadva"), issue->date),
               stored(QStringLiteral("kiadva_kinek"), issue->name)},
              key);
}

void takeBack(CommandHost& host) {
    const QSqlRecord record = host.currentRecord();
    const RecordKey key = RecordKey::of(record);
    // Only an explicit 'N' is refused; NULL or any other value goes on to the confirmation.
    if (record.value(QStringLiteral("kiadva")).toString() == QLatin1String("N")) {
        ui().showError(QStringLiteral("Ez a tétel még nem lett kiadva"));
        return;
    }
    if (!ui().ask(QStringLiteral("Valóban visszaveszed a tételt?"), QStringLiteral("Megerősítés")))
        return;
    // Clears the hand-out date and recipient together with the flag, so a later hand-out starts
    // from empty fields.
    run(host, Kind::TakeBack,
        QStringLiteral("UPDATE ravaru SET kiadva='N',dat_kiadva=NULL,kiadva_kinek=NULL") +
            recordCondition(key.ravaru, key.ev),
        key);
}

void reminder(CommandHost& host) {
    const QSqlRecord record = host.currentRecord();
    const RecordKey key = RecordKey::of(record);
    // One command both sets and clears: when a reminder date exists it only offers to clear it,
    // and returns whether or not the user agrees.
    if (!record.value(QStringLiteral("dat_figy")).isNull()) {
        if (ui().ask(QStringLiteral("Töröljem a figyelmeztetést?"), QStringLiteral("Megerősítés")))
            run(host, Kind::Reminder,
                QStringLiteral("UPDATE ravaru SET dat_figy=NULL,figy_szoveg=NULL") +
                    recordCondition(key.ravaru, key.ev),
                key);
        return;
    }
    const std::optional<QDate> date =
        inputDate(Clock::today(), QStringLiteral("Dátum megadása"), host.dialogParent());
    if (!date)
        return;
    // Only a cancelled dialog, which gives no value, stops the command here.
    const std::optional<QString> text =
        inputString(QStringLiteral("Figyelmeztetés"), QStringLiteral("Add meg a szöveget"), QString(),
                    QChar(), LetterCase::AsTyped, host.dialogParent());
    if (!text)
        return;
    setFields(host, Kind::Reminder, QStringLiteral("dat_figy=?,figy_szoveg=?"),
              {stored(QStringLiteral("dat_figy"), *date), stored(QStringLiteral("figy_szoveg"), *text)}, key);
}

void changeStatus(CommandHost& host) {
    const QSqlRecord record = host.currentRecord();
    const RecordKey key = RecordKey::of(record);
    const QVariant current = record.value(QStringLiteral("statusz"));
    // A NULL status opens the chooser on 0, and a negative choice means cancel.
    const int chosen = chooseStatus(current.isNull() ? 0 : current.toInt(), host.dialogParent());
    if (chosen < 0)
        return;
    // Builds the same one-record condition as recordCondition inline, with the chosen status and
    // the key formatted as integers.
    run(host, Kind::Status,
        QStringLiteral("UPDATE ravaru SET statusz=%1 WHERE (ravaru=%2) AND (ev=%3);")
            .arg(chosen)
            .arg(key.ravaru)
            .arg(key.ev),
        key);
}

} // namespace

// recordCondition(57, 3) gives " WHERE ravaru=57 AND (ev=3);", whose leading space and closing
// semicolon let callers append it straight after the SET list.
QString recordCondition(int ravaru, int year) {
    return QStringLiteral(" WHERE ravaru=%1 AND (ev=%2);").arg(ravaru).arg(year);
}

void addRecordCommands(CommandHost& host) {
    // Each lambda keeps a reference to the host, so the host must outlive its commands.
    host.addCommand("aTorol", [&host] { remove(host); });
    host.addCommand("aKiad", [&host] { handOut(host); });
    host.addCommand("aVissza", [&host] { takeBack(host); });
    host.addCommand("aFigyelmeztet", [&host] { reminder(host); });
    host.addCommand("aStatusz", [&host] { changeStatus(host); });
}

void attachFile(CommandHost& host) {
    // The key is read before the file dialog opens, so the path goes to the record that was
    // current when the command started.
    const RecordKey key = host.currentKey();
    const QString path =
        ui().openFileName(QStringLiteral("File csatolása"), QStringLiteral("Minden file (*)"));
    // An empty path stops the command with nothing written.
    if (path.isEmpty())
        return;
    // Not cut to the field's width, as a shortened path would name another file: a longer
    // one is refused by the database with its own message.
    setFields(host, Kind::Change, QStringLiteral("filenev=?"), {path}, key);
}

} // namespace ravaru
