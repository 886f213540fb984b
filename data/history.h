#pragma once

#include "common/connection.h"
#include "data/record_key.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace ravaru::history {

// The change history of a store: table naplo, one row per change that the program makes to a
// registry record, a client, a master row or a user (and one per statement of the free SQL
// window or of print marking). A row holds the time, the user's code, the workstation, the
// kind, the table and key of the changed row, and for each changed field its old and new
// value. Each row carries a hash over its content and the previous row's hash, so that a row
// removed or altered afterwards breaks the chain (data/history_chain.h).

enum class Kind { New, Change, Delete, HandOut, TakeBack, Reminder, Status, Mark, Sql };

// The kind as the history stores and shows it: "Új", "Módosítás", "Törlés", "Kiadás",
// "Visszavétel", "Figyelmeztetés", "Státusz", "Jelölés", "SQL".
QString kindText(Kind kind);
// Every kind's text, in the order of Kind.
QStringList kindTexts();

// One field of a changed row with its value before and after; a null value is an empty field
// (or a row that did not exist before or no longer exists after).
struct Change {
    QString field;
    QVariant before;
    QVariant after;
    friend bool operator==(const Change&, const Change&) = default;
};

// One history line: what changed on which row.
struct Line {
    Kind kind = Kind::Change;
    QString table; // empty for a statement line
    QString key;   // the changed row's key as text; "12/2024" for registry record 12 of 2024
    QList<Change> changes;
};

// The changed fields as the history stores them: a JSON array of objects with "mezo", "regi"
// and "uj"; dates as "yyyy-MM-dd", numbers as numbers, empty values as null.
QString encodeChanges(const QList<Change>& changes);
QList<Change> decodeChanges(const QString& text);

// The key text of a registry record.
QString recordKeyText(const RecordKey& key);

// The fields whose values differ between the two states of a row, in the order of the
// fields of `before` (then those only `after` has); an empty record stands for a missing row.
// The quick search's folded column is left out, as it only repeats other fields.
QList<Change> rowChanges(const QSqlRecord& before, const QSqlRecord& after);

// A line for a statement that changes many rows at once (print marking, the free SQL window):
// the statement text and, when known, the number of rows it changed.
Line statementLine(Kind kind, const QString& statement, int rows = -1);

// The row of `table` that `condition` (with "?" values) names, as the store holds it now;
// an empty record when there is none. Inside a Transaction on PostgreSQL the row stays
// locked until the end of the transaction, so the "after" read later is of this change alone.
QSqlRecord currentRow(const QString& table, const QString& condition, const QVariantList& values,
                      const QString& connection = kRavaruConnection);

// Whether the store has its history table (a store that the maintenance tool has not yet
// upgraded lacks it; changes are then written without history).
bool storeHasHistory(const QString& connection);
// Creates the history table with its indexes, inside the caller's transaction.
void installHistory(const QString& connection);

// A change together with its history lines, in one transaction: both are stored or neither.
// The lines are written at commit, each chained to the one before it under a lock that makes
// the writers of several workstations take turns (SQLite's write lock, taken when the
// transaction begins; a PostgreSQL transaction lock of its own, taken just before the lines),
// so the chain stays one line after another. Rolled back unless committed.
class Transaction {
public:
    explicit Transaction(QString connection = kRavaruConnection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    const QString& connection() const { return m_connection; }
    // A line to write with the change; a line without changes is dropped.
    void add(Line line);
    // Writes the lines and commits; throws DbError (and rolls back) when the store refuses.
    void commit();

private:
    QString m_connection;
    QList<Line> m_lines;
    bool m_open = false;
};

// Writes history lines inside a transaction that the caller opened itself (the free SQL
// window's own BEGIN … COMMIT); they are stored or dropped with it.
void appendLines(const QList<Line>& lines, const QString& connection = kRavaruConnection);

// Runs one statement of the registry's dialect that changes the registry record `key` (or
// deletes it), with a history line of the fields it changed, in one transaction. `values` are
// bound to the statement's "?" in order.
void changeRecord(Kind kind, const RecordKey& key, const QString& statement, const QVariantList& values = {},
                  const QString& connection = kRavaruConnection);

// Runs one statement that may change many rows, with one history line holding the statement
// and the number of rows it changed; returns that number.
int changeRows(Kind kind, const QString& statement, const QString& connection = kRavaruConnection);

// One row of a table other than the registry (a client, a master row, a user) changed by the
// caller between the constructor and done(), with its history line, in one transaction: the
// constructor begins it and reads the row as it was, done() reads it as it is, writes the
// line of the fields that differ and commits. Fields listed as secret (a password) are shown
// in the line only as changed, never with their values. Rolled back unless done.
class RowChange {
public:
    RowChange(Kind kind, QString table, QString keyField, const QVariant& key, QStringList secretFields = {},
              QString connection = kRavaruConnection);
    // `key`: the row's key afterwards (a typed key may change; a deleted row's old key).
    void done(const QVariant& key);

private:
    Transaction m_transaction;
    Kind m_kind;
    QString m_table;
    QString m_keyField;
    QStringList m_secret;
    QSqlRecord m_before;
};

// The user and workstation that history lines name; by default the run's user (TBeall) and
// the machine's host name.
QString currentUser();
QString workstationName();

} // namespace ravaru::history
