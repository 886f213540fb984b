#pragma once

#include <QString>

namespace ravaru {

class OperationReport;

// The two commands of the maintenance tool on the store named by the path box text (a
// folder, with or without a trailing slash, or a PostgreSQL address). Each opens connection
// Kdb1 holding the store for itself, reports through `report` and closes the connection
// again, whatever happens. They throw nothing.

// "2. Verzióváltás": the schema upgrade, "Verzióváltás kész", then the index rebuild.
void runUpgradeCommand(const QString& pathText, OperationReport& report);

// "3. Karbantartás": the index rebuild alone.
void runRebuildCommand(const QString& pathText, OperationReport& report);

// "Napló ellenőrzése": checks the hash chain of the change history and reports whether it is
// intact or the first line where it breaks.
void runHistoryCheckCommand(const QString& pathText, OperationReport& report);

// The rebuild's report of a store that another program holds.
QString storeInUseText(const QString& storeName);

} // namespace ravaru
