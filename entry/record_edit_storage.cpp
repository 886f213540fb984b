#include "entry/record_edit_storage.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/record_rules.h"
#include "data/schema.h"
#include "data/stored_value.h"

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

QVariant ravaruValue(const QString& column, const QVariant& value) {
    return storedValue(QStringLiteral("ravaru"), column, value);
}

} // namespace

QSqlRecord emptyRecord(const QString&) {
    QSqlRecord record;
    for (const schema::Field& field : ravaruTable().fields)
        record.append(QSqlField(field.name));
    return record;
}

std::optional<QSqlRecord> readRecord(const RecordKey& key, const QString& connection) {
    QSqlQuery query =
        Sql(connection)
            .execute(QStringLiteral("SELECT * FROM ravaru WHERE ravaru=? AND ev=?;"), {key.ravaru, key.ev});
    if (!query.next())
        return std::nullopt;
    // The store's own row, in the layout of the schema, so that an older store whose added
    // columns follow the others reads the same.
    const QSqlRecord row = query.record();
    QSqlRecord record = emptyRecord(connection);
    for (int i = 0; i < record.count(); ++i) {
        const int at = row.indexOf(record.fieldName(i));
        if (at >= 0)
            record.setValue(i, ravaruValue(record.fieldName(i), query.value(at)));
    }
    return record;
}

bool recordExists(const RecordKey& key, const QString& connection) {
    QSqlQuery query = Sql(connection)
                          .execute(QStringLiteral("SELECT COUNT(*) FROM ravaru WHERE ravaru=? AND ev=?;"),
                                   {key.ravaru, key.ev});
    return query.next() && query.value(0).toInt() > 0;
}

void insertRecord(const QSqlRecord& record, const QString& connection) {
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    QSqlQuery query =
        Sql(connection)
            .prepare(QStringLiteral("INSERT INTO ravaru (%1) VALUES (%2);")
                         .arg(columns.join(QLatin1Char(',')),
                              QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    for (int i = 0; i < record.count(); ++i)
        query.bindValue(i, ravaruValue(record.fieldName(i), record.value(i)));
    Sql::exec(query);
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
    QSqlQuery query = Sql(connection)
                          .prepare(QStringLiteral("UPDATE ravaru SET %1 WHERE ravaru=? AND ev=?;")
                                       .arg(assignments.join(QLatin1Char(','))));
    int i = 0;
    for (const QString& field : editedFields())
        query.bindValue(i++, ravaruValue(field, record.value(field)));
    query.bindValue(i++, record.value(QStringLiteral("ravaru")));
    query.bindValue(i, record.value(QStringLiteral("ev")));
    Sql::exec(query);
    return query.numRowsAffected() > 0;
}

NewRecordSave saveNewRecord(QSqlRecord& record, const QString& connection) {
    try {
        insertRecord(record, connection);
        return {true, 0, 0};
    } catch (const DbError&) {
        const RecordKey key = RecordKey::of(record);
        // The engine's texts of a key violation differ between backends and versions; that
        // the key is present now is what tells.
        if (!recordExists(key, connection))
            throw;
        const int next = nextSequenceNumber(Sql(connection), key.ev);
        record.setValue(QStringLiteral("ravaru"), next);
        return {false, key.ravaru, next};
    }
}

} // namespace ravaru
