#pragma once

#include "common/connection.h"
#include "data/record_key.h"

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

// Writes the edited fields of the record named by its ravaru and ev; false when that record no
// longer exists.
bool updateRecord(const QSqlRecord& record, const QString& connection = kRavaruConnection);

// The outcome of saving a new record.
struct NewRecordSave {
    bool saved = false;
    // When another workstation stored a record under the same number meanwhile: the record is
    // not saved and now carries the next free number of its year.
    int takenNumber = 0;
    int newNumber = 0;
};

// Inserts a new record. When its number was taken meanwhile, the record gets the next free
// number of its year instead of being lost, and is saved on the next call. Any other refusal
// throws DbError.
NewRecordSave saveNewRecord(QSqlRecord& record, const QString& connection = kRavaruConnection);

} // namespace ravaru
