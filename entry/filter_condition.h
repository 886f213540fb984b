#pragma once

#include <QDate>
#include <QString>

namespace ravaru {

// What the filter dialog's controls hold when it closes.
struct FilterChoices {
    bool markedOnly = false; // "Nyomtatásra jelöltek szűrése"
    bool byDate = false;     // "Szűrés dátumra"
    QDate date;
    bool byGroup = false; // "Csoportra"
    QString group;
    bool byMainNumber = false; // "Főszámra"
    QString mainNumber;        // the main number field's text
};

// The main number field's text as the filter uses it: its digits, "0" when there are none.
QString mainNumberText(const QString& fieldText);

// The condition that the registry list appends to its WHERE clause: one part for each ticked box,
// each beginning with " and (", in the order marked records, day of receipt, group, main number;
// empty when no box is ticked. Texts go in as SQL strings, so no input can break the statement;
// the group is compared with "=", so "%" and "_" in it stand for themselves.
QString filterCondition(const FilterChoices& choices);

} // namespace ravaru
