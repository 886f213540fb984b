/*
 * Registers the print-marking menu commands on a CommandHost and carries each out as one SQL
 * UPDATE of the nyomtatni column of the ravaru table, where 'I' sets the mark and 'N' clears it.
 * Commands that ask the user first for a number, a range, a value from a list or a period stop
 * without writing when a dialog is cancelled. The single-record toggle writes through
 * history::changeRecord and the others through history::changeRows. Each write is followed by the
 * host's refreshAndReposition, so the list shows the new marks.
 */
#include "app/print_marking.h"

#include "app/record_commands.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/nullable.h"
#include "common/sql.h"
#include "data/command_host.h"
#include "data/history.h"
#include "entry/choose_from_list.h"
#include "entry/number_input.h"
#include "entry/period_input.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ravaru {

namespace {

// Runs the statement with one history line (the statement and the rows it marked) and
// repositions on the record.
void run(CommandHost& host, const QString& statement, const RecordKey& key) {
    // The refresh comes after the write so that the list reads the new marks.
    history::changeRows(history::Kind::Mark, statement);
    host.refreshAndReposition(key);
}

// The current record's number, repositioned on whatever its year (the marks of other years
// change too).
RecordKey current(const CommandHost& host) {
    return {host.currentKey().ravaru, 0};
}

void toggleCurrent(CommandHost& host) {
    const QSqlRecord record = host.currentRecord();
    const RecordKey key = RecordKey::of(record);
    // Any value other than 'I', NULL included, counts as unmarked, so the toggle then sets 'I'.
    const bool marked = record.value(QStringLiteral("nyomtatni")).toString() == QLatin1String("I");
    // Names the record by number and year, so only this row changes; record 57 holding 'I' gives
    // UPDATE ravaru SET nyomtatni='N' WHERE ravaru=57 AND (ev=<year>);.
    history::changeRecord(history::Kind::Mark, key,
                          QStringLiteral("UPDATE ravaru SET nyomtatni='%1'").arg(marked ? 'N' : 'I') +
                              recordCondition(key.ravaru, key.ev));
    // The repositioning must come first: moveToNextRow steps on from the row that the refresh
    // placed the cursor on.
    host.refreshAndReposition({key.ravaru, 0});
    // One row down, so that pressing F3 again marks the next record.
    host.moveToNextRow();
}

void clearAll(CommandHost& host) {
    // Only rows that carry a mark change, so that the statement costs what there is to clear.
    run(host, QStringLiteral("UPDATE ravaru SET nyomtatni='N' WHERE nyomtatni<>'N' OR nyomtatni IS NULL;"),
        current(host));
}

void byMainNumber(CommandHost& host) {
    const QVariant az1 = host.currentRecord().value(QStringLiteral("az1"));
    // A null main number opens the dialog on 0.
    const std::optional<int> number =
        inputNumber(QStringLiteral("Főszám megadás"), QStringLiteral("Add meg a főszámot"),
                    az1.isNull() ? 0 : az1.toInt(), host.dialogParent());
    // The statement's only condition is az1, so every record with that main number is marked,
    // whatever its year.
    if (number)
        run(host, QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE az1=%1;").arg(*number),
            current(host));
}

void bySequenceRange(CommandHost& host) {
    const int number = host.currentKey().ravaru;
    const QString title = QStringLiteral("Sorszám megadás");
    const std::optional<int> from =
        inputNumber(title, QStringLiteral("Add meg a KEZDŐ sorszámot"), number, host.dialogParent());
    if (!from)
        return;
    const std::optional<int> to =
        inputNumber(title, QStringLiteral("Add meg a ZÁRÓ sorszámot"), number, host.dialogParent());
    if (!to)
        return;
    // BETWEEN includes both ends; if the end is below the start, say 20 to 10, no row is marked,
    // yet the list still repositions on record 20.
    run(host,
        QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE ravaru BETWEEN %1 AND %2;").arg(*from).arg(*to),
        {*from, 0});
}

void byChosenValue(CommandHost& host, const QString& field, const QString& title) {
    QStringList lines;
    {
        // Closed before the marking writes.
        QSqlQuery q = Sql().query(
            QStringLiteral("SELECT %1 FROM ravaru WHERE torolve='N'\nGROUP BY %1\nORDER BY 1;").arg(field));
        // GROUP BY gives each distinct value once, in sorted order, taken only from records whose
        // torolve is 'N'.
        while (q.next())
            lines.append(q.value(0).toString());
    }
    const int index = chooseFromList(title, lines, host.dialogParent());
    // A negative index means the choice was cancelled; an empty line is handled the same way and
    // marks nothing.
    if (index < 0 || lines.at(index).isEmpty())
        return;
    // The chosen text goes into the statement through sqlString, while the field name comes from
    // the fixed list in addPrintMarkingCommands.
    run(host,
        QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE %1=%2;").arg(field, sqlString(lines.at(index))),
        current(host));
}

void byPeriod(CommandHost& host) {
    // The dialog opens on today alone, and BETWEEN includes both days, so accepting the default
    // marks the records that arrived today.
    const QDate today = Clock::today();
    const std::optional<Period> period = inputPeriod(Period{today, today}, QString(), host.dialogParent());
    if (!period)
        return;
    run(host,
        QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE dat_erk BETWEEN %1 AND %2;")
            .arg(sqlDateLiteral(period->from), sqlDateLiteral(period->to)),
        current(host));
}

} // namespace

void addPrintMarkingCommands(CommandHost& host) {
    // These helpers capture the host by reference, so the host must outlive the commands it holds;
    // the function pointer is copied into each command.
    const auto marking = [&host](const char* name, void (*command)(CommandHost&)) {
        host.addCommand(name, [&host, command] { command(host); });
    };
    const auto markAll = [&host](const char* name, const QString& statement) {
        host.addCommand(name, [&host, statement] { run(host, statement, current(host)); });
    };
    const auto byValue = [&host](const char* name, const QString& field, const QString& title) {
        host.addCommand(name, [&host, field, title] { byChosenValue(host, field, title); });
    };
    marking("aNyomniJelol", toggleCurrent);
    marking("aNyomniMegszuntet", clearAll);
    marking("aSzurFoszam", byMainNumber);
    marking("aSzurSorszam", bySequenceRange);
    // Records already marked are left alone, so that the statement costs what there is to mark.
    markAll("aSzurBejovo",
            QStringLiteral(
                "UPDATE ravaru SET nyomtatni='I' WHERE irany=0 AND (nyomtatni<>'I' OR nyomtatni IS NULL);"));
    markAll("aSzurKimeno",
            QStringLiteral(
                "UPDATE ravaru SET nyomtatni='I' WHERE irany=1 AND (nyomtatni<>'I' OR nyomtatni IS NULL);"));
    // Field names are pasted into the SQL text as they are, so only fixed column names belong
    // here.
    byValue("aSzurProjekt", QStringLiteral("projekt_nev"), QStringLiteral("Projektek"));
    byValue("aSzurMunkaszam", QStringLiteral("munkaszam_nev"), QStringLiteral("Munkaszámok"));
    byValue("aSzurUgyfel1", QStringLiteral("kitol"), QStringLiteral("Kitől"));
    byValue("aSzurUgyfel2", QStringLiteral("hova"), QStringLiteral("Hová, kinek?"));
    marking("aSzurIdoszak", byPeriod);
}

} // namespace ravaru
