#pragma once

#include "common/db_location.h"

#include <QList>
#include <QStringList>

namespace ravaru::bench {

// The statements of the schema upgrade and of the index rebuild as the engine receives them,
// for a store that lacks everything the upgrade adds. Each inner list is one transaction.
QList<QStringList> upgradeTransactions(Backend backend);
QList<QStringList> rebuildTransactions(Backend backend);

// Runs the transactions directly on the engine, without any layer of the program: the
// sqlite3 library on the store file, or psql with one script on the server database.
// Returns the elapsed seconds; throws std::runtime_error on an engine error.
double runOnEngine(const DbLocation& location, const QList<QStringList>& transactions);

} // namespace ravaru::bench
