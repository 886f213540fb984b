#include "entry/record_edit_storage.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/history.h"
#include "data/record_rules.h"
#include "data/schema.h"
#include "data/stored_value.h"
#include "entry/numbering_transaction.h"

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

QSqlQuery selectRecord(const RecordKey& key, const QString& connection) {
    return Sql(connection)
        .execute(QStringLiteral("SELECT * FROM ravaru WHERE ravaru=? AND ev=?;"), {key.ravaru, key.ev});
}

// The row the query stands on in the layout of the schema, each value as storedValue gives it,
// so that an older store whose added columns follow the others reads the same.
QSqlRecord schemaRecord(const QSqlQuery& query) {
    const QSqlRecord row = query.record();
    QSqlRecord record = emptyRecord();
    for (int i = 0; i < record.count(); ++i) {
        const int at = row.indexOf(record.fieldName(i));
        if (at >= 0)
            record.setValue(i, ravaruValue(record.fieldName(i), query.value(at)));
    }
    return record;
}

// Inserts the record and its history line (every field it stores) inside the caller's
// transaction, so both are stored or neither.
void insertRecordWithHistory(const QSqlRecord& record, const QString& connection) {
    insertRecord(record, connection);
    QSqlRecord stored = record;
    for (int i = 0; i < stored.count(); ++i)
        stored.setValue(i, ravaruValue(stored.fieldName(i), stored.value(i)));
    history::appendLines(
        {{history::Kind::New, QStringLiteral("ravaru"), history::recordKeyText(RecordKey::of(record)),
          history::rowChanges(QSqlRecord(), stored)}},
        connection);
}

// How often the changes are tried again when other workstations keep changing the fields
// between the reading and the writing, each time ending with what this user saw.
constexpr int kWriteAttempts = 5;

} // namespace

QSqlRecord emptyRecord(const QString&) {
    QSqlRecord record;
    for (const schema::Field& field : ravaruTable().fields)
        record.append(QSqlField(field.name));
    return record;
}

std::optional<QSqlRecord> readRecord(const RecordKey& key, const QString& connection) {
    QSqlQuery query = selectRecord(key, connection);
    if (!query.next())
        return std::nullopt;
    return schemaRecord(query);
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

bool sameStoredValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

QList<FieldChange> changedFields(const QSqlRecord& shown, const QSqlRecord& edited) {
    QList<FieldChange> changes;
    for (const QString& field : editedFields()) {
        const QVariant value = ravaruValue(field, edited.value(field));
        if (!sameStoredValue(ravaruValue(field, shown.value(field)), value))
            changes.append({field, value});
    }
    return changes;
}

RecordUpdate updateRecord(const RecordKey& key, const QSqlRecord& expected, const QList<FieldChange>& changes,
                          const QString& connection) {
    for (int attempt = 1;; ++attempt) {
        QSqlQuery row = selectRecord(key, connection);
        if (!row.next())
            return {RecordUpdate::Result::Deleted, {}, {}};
        const QSqlRecord current = schemaRecord(row);
        QList<FieldConflict> conflicts;
        QList<FieldChange> writes;
        QList<FieldChange> held;
        for (const FieldChange& change : changes) {
            const QVariant now = current.value(change.field);
            const QVariant mine = ravaruValue(change.field, change.value);
            if (sameStoredValue(now, mine))
                continue;
            if (!sameStoredValue(now, ravaruValue(change.field, expected.value(change.field)))) {
                conflicts.append({change.field, now, mine});
                continue;
            }
            writes.append({change.field, mine});
            held.append({change.field, row.value(change.field)});
        }
        if (!conflicts.isEmpty())
            return {RecordUpdate::Result::Conflicting, conflicts, current};
        if (writes.isEmpty())
            return {RecordUpdate::Result::Saved, {}, {}};
        // The change and its history line together: the fields written held what this reading
        // found, as the statement's condition makes sure.
        history::Transaction transaction(connection);
        if (writeIfStillHeld(key, writes, held, connection)) {
            history::Line line{
                history::Kind::Change, QStringLiteral("ravaru"), history::recordKeyText(key), {}};
            for (const FieldChange& write : writes)
                line.changes.append({write.field, current.value(write.field), write.value});
            transaction.add(line);
            transaction.commit();
            return {RecordUpdate::Result::Saved, {}, {}};
        }
        if (attempt == kWriteAttempts)
            throw AppError(QStringLiteral("A tételt közben más munkaállomásokon ismételten módosították, a "
                                          "módosítás nem menthető. Kérem, próbálja újra."));
    }
}

// Why one conditional statement: the user decides about conflicts between the reading and the
// writing, and no lock can be held across a dialog; a single UPDATE is atomic on both backends
// (SQLite writes one statement at a time, PostgreSQL checks the condition again on a row that
// a concurrent statement changed), so no change of a third workstation can come between its
// check and its write. When one came between the reading and this statement, no row is
// affected and the caller reads again.
bool writeIfStillHeld(const RecordKey& key, const QList<FieldChange>& writes, const QList<FieldChange>& held,
                      const QString& connection) {
    QStringList assignments;
    QVariantList values;
    for (const FieldChange& write : writes) {
        assignments.append(write.field + QStringLiteral("=?"));
        values.append(write.value);
    }
    QString condition = QStringLiteral("ravaru=? AND ev=?");
    values << key.ravaru << key.ev;
    for (const FieldChange& value : held) {
        if (value.value.isNull()) {
            condition += QStringLiteral(" AND %1 IS NULL").arg(value.field);
        } else {
            condition += QStringLiteral(" AND %1=?").arg(value.field);
            values.append(value.value);
        }
    }
    const QSqlQuery query = Sql(connection)
                                .execute(QStringLiteral("UPDATE ravaru SET %1 WHERE %2;")
                                             .arg(assignments.join(QLatin1Char(',')), condition),
                                         values);
    return query.numRowsAffected() > 0;
}

// The record keeps the number it showed while that is free. When another workstation stored a
// record under it meanwhile, the record takes the next free number of its year and is stored
// at once: asking the user to save again would let the other workstations take that number
// too, again and again while they keep saving. Checking, numbering and storing happen in one
// transaction that the other workstations' numbering waits for, so the number is still free
// when the record is stored.
NewRecordSave saveNewRecord(QSqlRecord& record, const QString& connection) {
    NumberingTransaction transaction(connection);
    const RecordKey key = RecordKey::of(record);
    NewRecordSave outcome{true, 0, 0};
    if (recordExists(key, connection)) {
        outcome.takenNumber = key.ravaru;
        outcome.newNumber = nextSequenceNumber(Sql(connection), key.ev);
        record.setValue(QStringLiteral("ravaru"), outcome.newNumber);
    }
    insertRecordWithHistory(record, connection);
    transaction.commit();
    return outcome;
}

} // namespace ravaru
