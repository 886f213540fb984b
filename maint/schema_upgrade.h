#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace ravaru {

class OperationReport;

// The schema upgrade ("2. Verzióváltás") brings a store written by an older version up to
// the current layout: it creates the tables that are missing, with their seed rows, and adds
// the columns that are missing with a starting value. It never removes or changes what
// exists, so it can be run any number of times.
//
// Each table is changed in a transaction of its own: a run stopped by an error leaves every
// table either as it was or completely upgraded.

// What a failed statement does to the run. Ignore passes over a statement whose column,
// table or row is already there; every other failure stops the run all the same, for a
// statement that did not do its work must not be reported as done.
enum class OnError { Ignore, Stop };

struct UpgradeStatement {
    QString sql;
    OnError onError;
};

// A table the upgrade creates when it is missing.
struct CreatedTable {
    QString name;
    QString createSql; // errors ignored
    QVector<UpgradeStatement> seeds;
};

// A column the upgrade adds when it is missing.
struct AddedColumn {
    QString table;
    QString column;
    QVector<UpgradeStatement> statements;
};

const QVector<CreatedTable>& createdTables();
const QVector<AddedColumn>& addedColumns();

// Runs the upgrade on the open connection Kdb1. Throws DbError with the engine's text when a
// statement that stops the upgrade fails, or when a table or field list cannot be read.
void upgradeSchema(OperationReport& report);

} // namespace ravaru
