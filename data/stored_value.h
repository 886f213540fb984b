#pragma once

#include <QString>
#include <QVariant>

namespace ravaru {

// What a number field does with a text that is not a whole number.
enum class NotANumber {
    StoreNull, // store NULL, as the registry's own forms never hand over such a text
    Refuse,    // throw DbError "„…” nem egész szám.", for a number typed by the user
};

// A value as the field `field` of table `table` stores it, to be bound to a statement:
// a text is cut to the field's width and an empty text becomes NULL; a date is a QDate
// (an invalid one NULL); a number is an int, a text of blanks NULL. Every NULL carries the
// field's type. A field the schema does not name is taken as a number field.
QVariant storedValue(const QString& table, const QString& field, const QVariant& value,
                     NotANumber notANumber = NotANumber::StoreNull);

// The width of a text field of the schema, 0 for any other field.
int fieldWidth(const QString& table, const QString& field);

} // namespace ravaru
