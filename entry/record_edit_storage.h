#pragma once

#include "common/connection.h"
#include "data/record_key.h"

#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace ravaru {

// Reading and writing one registry record for the edit form. Every value is bound as a
// parameter, never written into the statement: a text is cut to its field's width and an empty
// one stored as NULL, a date is passed as a date. A rejected statement throws DbError.

// Every field of table ravaru, all empty: the start of a new record.
QSqlRecord emptyRecord(const QString& connection = kRavaruConnection);

// The record of that key, dates as QDate; nothing when there is no such row.
std::optional<QSqlRecord> readRecord(const RecordKey& key, const QString& connection = kRavaruConnection);

bool recordExists(const RecordKey& key, const QString& connection = kRavaruConnection);

// Inserts the record with all its fields.
void insertRecord(const QSqlRecord& record, const QString& connection = kRavaruConnection);

// The fields the edit form changes on an existing record; the others (deletion, printing and
// issue marks, reminder, the recording user) stay as the store holds them, also when another
// workstation changed them meanwhile.
const QStringList& editedFields();

// Whether two values of a field, as storedValue gives them, are the same (two NULLs are).
bool sameStoredValue(const QVariant& a, const QVariant& b);

// One field of a record and a value for it.
struct FieldChange {
    QString field;
    QVariant value;
};

// The fields of editedFields() whose value in `edited` differs from that in `shown`, with
// their value in `edited`, in that order.
QList<FieldChange> changedFields(const QSqlRecord& shown, const QSqlRecord& edited);

// A field that this user changed while another workstation changed it too, to another value.
struct FieldConflict {
    QString field;
    QVariant theirs; // as the store holds it now
    QVariant mine;
};

// What writing the changes of an existing record came to.
struct RecordUpdate {
    enum class Result { Saved, Deleted, Conflicting };
    Result result = Result::Saved;
    // Conflicting: nothing was written; the fields in editedFields() order and the record as the
    // store holds it now.
    QList<FieldConflict> conflicts;
    QSqlRecord current;
};

// Writes `changes` to the record `key`, whose fields held the values of `expected` when this
// user saw them. Only the changed fields are written, so that what another workstation
// changed in other fields stays. A changed field that the store no longer holds as expected
// is a conflict: then nothing is written and the conflicts are returned, for the user to
// decide (take the store's value as expected and write again, or drop the change). A field
// that already holds the new value is left alone. Deleted when the record no longer exists.
RecordUpdate updateRecord(const RecordKey& key, const QSqlRecord& expected, const QList<FieldChange>& changes,
                          const QString& connection = kRavaruConnection);

// Sets the fields of `writes` on the record `key` in one statement, but only while every field
// of `held` still holds its value there (as the store returned it, so that it compares equal);
// false when one no longer does or the record is gone, and nothing is written then.
bool writeIfStillHeld(const RecordKey& key, const QList<FieldChange>& writes, const QList<FieldChange>& held,
                      const QString& connection = kRavaruConnection);

// The outcome of saving a new record.
struct NewRecordSave {
    bool saved = false;
    // When another workstation stored a record under the same number meanwhile: the number that
    // was taken and the next free number of the year, under which the record was stored.
    int takenNumber = 0;
    int newNumber = 0;
    bool renumbered() const { return takenNumber != 0; }
};

// Inserts a new record. When its number was taken meanwhile, the record is stored under the
// next free number of its year instead, and carries it. Any other refusal throws DbError.
NewRecordSave saveNewRecord(QSqlRecord& record, const QString& connection = kRavaruConnection);

} // namespace ravaru
