/*
 * Turns the filter dialog's choices into an SQL fragment for the list's WHERE clause, quoting
 * texts with sqlString and the date with sqlDateLiteral.
 */
#include "entry/filter_condition.h"

#include "common/dates.h"
#include "common/nullable.h"
#include "entry/number_entry.h"

namespace ravaru {

QString mainNumberText(const QString& fieldText) {
    const QString digits = keepCharacters(fieldText, kDigits);
    // For example "12a3" gives "123" and an empty text gives "0", so "az1=" is always followed by
    // a number.
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QString filterCondition(const FilterChoices& choices) {
    QString condition;
    if (choices.markedOnly)
        condition += QStringLiteral(" and (nyomtatni=") + sqlString(QStringLiteral("I")) + QLatin1Char(')');
    if (choices.byDate)
        condition += QStringLiteral(" and (dat_erk=") + sqlDateLiteral(choices.date) + QLatin1Char(')');
    if (choices.byGroup)
        condition += QStringLiteral(" and (csoport_nev=") + sqlString(choices.group) + QLatin1Char(')');
    if (choices.byMainNumber)
        condition += QStringLiteral(" and (az1=") + mainNumberText(choices.mainNumber) + QLatin1Char(')');
    return condition;
}

} // namespace ravaru
