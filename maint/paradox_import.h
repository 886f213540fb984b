#pragma once

#include <QString>
#include <QVector>

namespace ravaru {

class OperationReport;

// Brings the tables of a Paradox data folder (ravaru.DB, ugyfel.DB, … beside their index
// and memo files) into a new, empty store on the open connection Kdb1. The Paradox files are
// only read.
//
// Every registry table of which the folder holds a .DB file (in either letter case) is
// created with the fields that file has, in its order (a known field with the schema's type,
// widened where the old table was wider; any other field as its Paradox type gives it), with
// the schema's key, and its rows are copied. Each table goes in one transaction: a table
// that cannot be read is reported with its name and the reader's message, and nothing of it
// is written. An automatic key keeps its numbers, and the next new row continues after the
// highest ever assigned. The registry tables that the folder lacks, or that failed, are
// then created empty as a new store has them, so that the store opens; the schema upgrade
// that follows adds what the older layout lacks.

struct ImportedTable {
    QString name;    // table name, lower case
    QString file;    // the Paradox file's name
    int read = 0;    // rows read from the Paradox table
    int written = 0; // rows written to the store
    QString error;   // empty when the table came over
};

// Whether the folder holds a Paradox registry table (ravaru.DB).
bool holdsParadoxRegistry(const QString& folder);

// Imports on Kdb1, which must hold an empty store. Reports each table on the status line and
// advances the progress bar per table; shows each failed table, then the summary of rows
// read and written. Throws DbError when the store itself fails (not a single table).
QVector<ImportedTable> importParadoxFolder(const QString& folder, OperationReport& report);

// The closing summary, one line per table.
QString importSummary(const QVector<ImportedTable>& tables);

} // namespace ravaru
