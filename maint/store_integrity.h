#pragma once

#include <QString>

namespace ravaru {

// Checks the store on Kdb1 for damage before the tool changes it. SQLite: the engine's
// integrity check of every table and its indexes. PostgreSQL: the b-tree checks of the
// amcheck extension on every index of the store's tables, where the extension can be
// created (it is created for the check only and dropped again with its transaction);
// without it the check is passed over with a log line. Throws DbError naming the first
// damaged table.
void checkStoreIntegrity();

// The text for a damaged table, with the first line of the engine's report.
QString damagedTableText(const QString& table, const QString& engineReport);

} // namespace ravaru
