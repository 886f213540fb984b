#include "entry/record_edit_storage.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/record_rules.h"
#include "data/schema.h"

#include <QDate>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace ravaru {

namespace {

const schema::Table& ravaruTable() {
    static const schema::Table* table = schema::table(QStringLiteral("ravaru"));
    return *table;
}

QSqlQuery preparedQuery(const QString& connection, const QString& localSql) {
    const Sql sql(connection);
    QSqlDatabase db = sql.database();
    if (!db.isOpen())
        throw DbError(QStringLiteral("Az adatbázis-kapcsolat nincs megnyitva (%1).").arg(connection));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql.translate(localSql)))
        throw DbError(engineText(query.lastError()));
    return query;
}

void run(QSqlQuery& query) {
    if (!query.exec())
        throw DbError(engineText(query.lastError()));
}

QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}

} // namespace

QVariant storedValue(const QString& column, const QVariant& value) {
    const schema::Field* field = ravaruTable().field(column);
    if (!field || value.isNull())
        return field && field->type == schema::FieldType::Date ? QVariant(QMetaType::fromType<QDate>())
                                                               : QVariant();
    switch (field->type) {
    case schema::FieldType::Char: {
        const QString text = value.toString().left(field->width);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case schema::FieldType::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
    }
    case schema::FieldType::Int:
    case schema::FieldType::AutoInc: {
        bool ok = false;
        const int number = value.toInt(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    }
    return {};
}

QSqlRecord emptyRecord(const QString&) {
    QSqlRecord record;
    for (const schema::Field& field : ravaruTable().fields)
        record.append(QSqlField(field.name));
    return record;
}

std::optional<QSqlRecord> readRecord(int ravaru, int ev, const QString& connection) {
    QSqlQuery query =
        preparedQuery(connection, QStringLiteral("SELECT * FROM ravaru WHERE ravaru=? AND ev=?;"));
    query.bindValue(0, ravaru);
    query.bindValue(1, ev);
    run(query);
    if (!query.next())
        return std::nullopt;
    // The store's own row, in the layout of the schema, so that an older store whose added
    // columns follow the others reads the same.
    const QSqlRecord row = query.record();
    QSqlRecord record = emptyRecord(connection);
    for (int i = 0; i < record.count(); ++i) {
        const int at = row.indexOf(record.fieldName(i));
        if (at >= 0)
            record.setValue(i, storedValue(record.fieldName(i), query.value(at)));
    }
    return record;
}

bool recordExists(int ravaru, int ev, const QString& connection) {
    QSqlQuery query =
        preparedQuery(connection, QStringLiteral("SELECT COUNT(*) FROM ravaru WHERE ravaru=? AND ev=?;"));
    query.bindValue(0, ravaru);
    query.bindValue(1, ev);
    run(query);
    return query.next() && query.value(0).toInt() > 0;
}

void insertRecord(const QSqlRecord& record, const QString& connection) {
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    QSqlQuery query =
        preparedQuery(connection, QStringLiteral("INSERT INTO ravaru (%1) VALUES (%2);")
                                      .arg(columns.join(QLatin1Char(',')), placeholders(columns.size())));
    for (int i = 0; i < record.count(); ++i)
        query.bindValue(i, storedValue(record.fieldName(i), record.value(i)));
    run(query);
}

const QStringList& editedFields() {
    static const QStringList fields{
        QStringLiteral("az1"),          QStringLiteral("az2"),           QStringLiteral("targy"),
        QStringLiteral("gyujtos"),      QStringLiteral("kitol"),         QStringLiteral("hova"),
        QStringLiteral("tarolo"),       QStringLiteral("dat_erk"),       QStringLiteral("dat_hatid"),
        QStringLiteral("dat_megorzes"), QStringLiteral("intezkedesre"),  QStringLiteral("hivszam"),
        QStringLiteral("tetelszam"),    QStringLiteral("projekt"),       QStringLiteral("projekt_nev"),
        QStringLiteral("munkaszam"),    QStringLiteral("munkaszam_nev"), QStringLiteral("irany"),
        QStringLiteral("tipus"),        QStringLiteral("filenev"),       QStringLiteral("csoport"),
        QStringLiteral("csoport_nev"),  QStringLiteral("filenev2"),      QStringLiteral("filenev3"),
        QStringLiteral("statusz")};
    return fields;
}

bool updateRecord(const QSqlRecord& record, const QString& connection) {
    QStringList assignments;
    for (const QString& field : editedFields())
        assignments.append(field + QStringLiteral("=?"));
    QSqlQuery query =
        preparedQuery(connection, QStringLiteral("UPDATE ravaru SET %1 WHERE ravaru=? AND ev=?;")
                                      .arg(assignments.join(QLatin1Char(','))));
    int i = 0;
    for (const QString& field : editedFields())
        query.bindValue(i++, storedValue(field, record.value(field)));
    query.bindValue(i++, record.value(QStringLiteral("ravaru")));
    query.bindValue(i, record.value(QStringLiteral("ev")));
    run(query);
    return query.numRowsAffected() > 0;
}

NewRecordSave saveNewRecord(QSqlRecord& record, const QString& connection) {
    try {
        insertRecord(record, connection);
        return {true, 0, 0};
    } catch (const DbError&) {
        const int number = record.value(QStringLiteral("ravaru")).toInt();
        const int year = record.value(QStringLiteral("ev")).toInt();
        // The engine's texts of a key violation differ between backends and versions; that
        // the key is present now is what tells.
        if (!recordExists(number, year, connection))
            throw;
        const int next = nextSequenceNumber(Sql(connection), year);
        record.setValue(QStringLiteral("ravaru"), next);
        return {false, number, next};
    }
}

} // namespace ravaru
