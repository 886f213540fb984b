#include "app/record_commands.h"

#include "app/issue_dialog.h"
#include "app/main_window.h"
#include "common/app_error.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/nullable.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "entry/date_input.h"
#include "entry/string_input.h"

#include <QSqlRecord>

namespace ravaru {

namespace {

struct Current {
    int ravaru = 0;
    int ev = 0;
    QSqlRecord record;
};

Current current(const Tfrm_Main* window) {
    Current c;
    c.record = window->currentRecord();
    c.ravaru = c.record.value(QStringLiteral("ravaru")).toInt();
    c.ev = c.record.value(QStringLiteral("ev")).toInt();
    return c;
}

} // namespace

QString recordCondition(int ravaru, int year) {
    return QStringLiteral(" WHERE ravaru=%1 AND (ev=%2);").arg(ravaru).arg(year);
}

RecordCommands::RecordCommands(Tfrm_Main* window) : QObject(window), m_window(window) {}

void RecordCommands::run(const QString& statement, int ravaru) {
    try {
        Sql().execute(statement);
    } catch (const AppError& e) {
        ui().showError(e.message());
        return;
    }
    m_window->refreshAndReposition(ravaru);
}

void RecordCommands::remove() {
    if (!ui().ask(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés")))
        return;
    const Current c = current(m_window);
    run(QStringLiteral("DELETE FROM ravaru WHERE (ravaru=%1) AND (ev = %2);").arg(c.ravaru).arg(beall().ev),
        -1);
}

void RecordCommands::handOut() {
    const Current c = current(m_window);
    if (c.record.value(QStringLiteral("kiadva")).toString() == QLatin1String("I")) {
        ui().showError(QStringLiteral("Ez a tétel már ki lett adva"));
        return;
    }
    std::optional<Issue> issue;
    try {
        issue = askIssue(Clock::today(), m_window);
    } catch (const AppError& e) {
        ui().showError(e.message());
        return;
    }
    if (!issue)
        return;
    run(QStringLiteral("UPDATE ravaru SET kiadva='I',dat_kiadva=%1,kiadva_kinek=%2")
                .arg(sqlDateLiteral(issue->date), sqlString(issue->name.left(25))) +
            recordCondition(c.ravaru, c.ev),
        c.ravaru);
}

void RecordCommands::takeBack() {
    const Current c = current(m_window);
    if (c.record.value(QStringLiteral("kiadva")).toString() == QLatin1String("N")) {
        ui().showError(QStringLiteral("Ez a tétel még nem lett kiadva"));
        return;
    }
    if (!ui().ask(QStringLiteral("Valóban visszaveszed a tételt?"), QStringLiteral("Megerősítés")))
        return;
    run(QStringLiteral("UPDATE ravaru SET kiadva='N',dat_kiadva=NULL,kiadva_kinek=NULL") +
            recordCondition(c.ravaru, c.ev),
        c.ravaru);
}

void RecordCommands::reminder() {
    const Current c = current(m_window);
    if (!c.record.value(QStringLiteral("dat_figy")).isNull()) {
        if (ui().ask(QStringLiteral("Töröljem a figyelmeztetést?"), QStringLiteral("Megerősítés")))
            run(QStringLiteral("UPDATE ravaru SET dat_figy=NULL,figy_szoveg=NULL") +
                    recordCondition(c.ravaru, c.ev),
                c.ravaru);
        return;
    }
    const std::optional<QDate> date = inputDate(Clock::today(), QStringLiteral("Dátum megadása"), m_window);
    if (!date)
        return;
    const std::optional<QString> text =
        inputString(QStringLiteral("Figyelmeztetés"), QStringLiteral("Add meg a szöveget"), QString(),
                    QChar(), LetterCase::AsTyped, m_window);
    if (!text)
        return;
    run(QStringLiteral("UPDATE ravaru SET dat_figy=%1,figy_szoveg=%2")
                .arg(sqlDateLiteral(*date), sqlString(text->left(100))) +
            recordCondition(c.ravaru, c.ev),
        c.ravaru);
}

void RecordCommands::attach() {
    const Current c = current(m_window);
    const QString path =
        ui().openFileName(QStringLiteral("File csatolása"), QStringLiteral("Minden file (*)"));
    if (path.isEmpty())
        return;
    // A longer path is refused by the database with its own message, as the field is 128 wide.
    run(QStringLiteral("UPDATE ravaru SET filenev=%1").arg(sqlString(path)) + recordCondition(c.ravaru, c.ev),
        c.ravaru);
}

} // namespace ravaru
