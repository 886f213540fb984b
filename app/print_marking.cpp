#include "app/print_marking.h"

#include "app/main_window.h"
#include "app/record_commands.h"
#include "app/registry_list_model.h"
#include "common/app_error.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/nullable.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "entry/choose_from_list.h"
#include "entry/number_input.h"
#include "entry/period_input.h"

#include <QSqlRecord>
#include <QTableView>

namespace ravaru {

PrintMarking::PrintMarking(Tfrm_Main* window) : QObject(window), m_window(window) {}

int PrintMarking::currentSequence() const {
    return m_window->currentRecord().value(QStringLiteral("ravaru")).toInt();
}

bool PrintMarking::run(const QString& statement, int ravaru) {
    try {
        Sql().execute(statement);
    } catch (const AppError& e) {
        ui().showError(e.message());
        return false;
    }
    m_window->refreshAndReposition(ravaru);
    return true;
}

void PrintMarking::toggleCurrent() {
    const QSqlRecord record = m_window->currentRecord();
    const int ravaru = record.value(QStringLiteral("ravaru")).toInt();
    const int ev = record.value(QStringLiteral("ev")).toInt();
    const bool marked = record.value(QStringLiteral("nyomtatni")).toString() == QLatin1String("I");
    const QString statement = QStringLiteral("UPDATE ravaru SET nyomtatni='%1'").arg(marked ? 'N' : 'I') +
                              recordCondition(ravaru, ev);
    if (!run(statement, ravaru))
        return;
    // One row down, so that pressing F3 again marks the next record.
    const int row = m_window->currentRow();
    if (row >= 0 && row + 1 < m_window->listModel()->rowCount())
        m_window->list()->selectRow(row + 1);
}

void PrintMarking::clearAll() {
    // Only rows that carry a mark change, so that the statement costs what there is to clear.
    run(QStringLiteral("UPDATE ravaru SET nyomtatni='N' WHERE nyomtatni<>'N' OR nyomtatni IS NULL;"),
        currentSequence());
}

void PrintMarking::byMainNumber() {
    const QVariant az1 = m_window->currentRecord().value(QStringLiteral("az1"));
    const std::optional<int> number =
        inputNumber(QStringLiteral("Főszám megadás"), QStringLiteral("Add meg a főszámot"),
                    az1.isNull() ? 0 : az1.toInt(), m_window);
    if (number)
        run(QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE az1=%1;").arg(*number), currentSequence());
}

void PrintMarking::bySequenceRange() {
    const int current = currentSequence();
    const QString title = QStringLiteral("Sorszám megadás");
    const std::optional<int> from =
        inputNumber(title, QStringLiteral("Add meg a KEZDŐ sorszámot"), current, m_window);
    if (!from)
        return;
    const std::optional<int> to =
        inputNumber(title, QStringLiteral("Add meg a ZÁRÓ sorszámot"), current, m_window);
    if (!to)
        return;
    run(QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE ravaru BETWEEN %1 AND %2;").arg(*from).arg(*to),
        *from);
}

void PrintMarking::incoming() {
    run(QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE irany=0;"), currentSequence());
}

void PrintMarking::outgoing() {
    run(QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE irany=1;"), currentSequence());
}

void PrintMarking::byChosenValue(const QString& field, const QString& title) {
    QStringList lines;
    try {
        QSqlQuery q = Sql().query(
            QStringLiteral("SELECT %1 FROM ravaru WHERE torolve='N'\nGROUP BY %1\nORDER BY 1;").arg(field));
        while (q.next())
            lines.append(q.value(0).toString());
    } catch (const AppError& e) {
        ui().showError(e.message());
        return;
    }
    const int index = chooseFromList(title, lines, m_window);
    if (index < 0 || lines.at(index).isEmpty())
        return;
    run(QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE %1=%2;").arg(field, sqlString(lines.at(index))),
        currentSequence());
}

void PrintMarking::byProject() {
    byChosenValue(QStringLiteral("projekt_nev"), QStringLiteral("Projektek"));
}

void PrintMarking::byJobNumber() {
    byChosenValue(QStringLiteral("munkaszam_nev"), QStringLiteral("Munkaszámok"));
}

void PrintMarking::bySender() {
    byChosenValue(QStringLiteral("kitol"), QStringLiteral("Kitől"));
}

void PrintMarking::byAddressee() {
    byChosenValue(QStringLiteral("hova"), QStringLiteral("Hová, kinek?"));
}

void PrintMarking::byPeriod() {
    const QDate today = Clock::today();
    const std::optional<Period> period = inputPeriod(Period{today, today}, QString(), m_window);
    if (!period)
        return;
    run(QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE dat_erk BETWEEN %1 AND %2;")
            .arg(sqlDateLiteral(period->from), sqlDateLiteral(period->to)),
        currentSequence());
}

} // namespace ravaru
