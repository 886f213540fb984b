#pragma once

#include <QStringList>

namespace ravaru {

class OperationReport;

// The index rebuild ("3. Karbantartás"): every table of the list, in its order, gets its key
// and its secondary indexes dropped and created afresh. A table that cannot be processed is
// reported ("Ismeretlen hiba: " with the table's name and the engine's text) and left as it
// was; the run goes on with the next table.

// The tables in processing order.
const QStringList& rebuildOrder();

// Runs the rebuild on the open connection Kdb1, ending with "Indexek újraépítése kész.".
void rebuildIndexes(OperationReport& report);

} // namespace ravaru
