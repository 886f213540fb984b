/*
 * Turns a value into the form a schema field stores before it is bound to a statement. The field's
 * schema type picks the text, date or number conversion, and every empty result is a null variant
 * that still carries the field's type.
 */
#include "data/stored_value.h"

#include "common/app_error.h"
#include "common/nullable.h"
#include "data/schema.h"

#include <QDate>

namespace ravaru {

namespace {

const schema::Field* schemaField(const QString& table, const QString& field) {
    const schema::Table* described = schema::table(table);
    return described ? described->field(field) : nullptr;
}

QVariant storedText(const QVariant& value, int width) {
    // With width 5, "Budapest" is stored as "Budap". A text that is empty after the cut becomes
    // NULL.
    const QString text = value.isNull() ? QString() : storableText(value.toString()).left(width);
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QVariant storedDate(const QVariant& value) {
    const QDate date = value.isNull() ? QDate() : value.toDate();
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

QVariant storedNumber(const QVariant& value, NotANumber notANumber) {
    const QVariant none(QMetaType::fromType<int>());
    if (value.isNull())
        return none;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return none;
    bool ok = false;
    // toInt fails on text such as "12a" and on numbers beyond the int range, so "9999999999" is
    // handled as not a number.
    const int number = text.toInt(&ok);
    if (ok)
        return number;
    if (notANumber == NotANumber::Refuse)
        throw DbError(QStringLiteral("„%1” nem egész szám.").arg(value.toString()));
    return none;
}

} // namespace

QVariant storedValue(const QString& table, const QString& field, const QVariant& value,
                     NotANumber notANumber) {
    const schema::Field* described = schemaField(table, field);
    // An unknown table or field falls back to the number conversion, so a text that is not a whole
    // number is stored as NULL or refused.
    if (!described)
        return storedNumber(value, notANumber);
    switch (described->type) {
    case schema::FieldType::Char:
        return storedText(value, described->width);
    case schema::FieldType::Date:
        return storedDate(value);
    case schema::FieldType::Int:
    case schema::FieldType::AutoInc:
        return storedNumber(value, notANumber);
    }
    return {};
}

int fieldWidth(const QString& table, const QString& field) {
    const schema::Field* described = schemaField(table, field);
    return described && described->type == schema::FieldType::Char ? described->width : 0;
}

} // namespace ravaru
