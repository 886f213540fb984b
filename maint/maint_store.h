#pragma once

#include "common/db_location.h"

#include <QString>

namespace ravaru {

// The maintenance tool's one connection.
inline const QString kMaintConnection = QStringLiteral("Kdb1");

// The path box names no store at all.
QString missingFolderText(); // "Nem létező adatbázis mappa."

// Opens connection Kdb1 on the store named by the path box text, holding the store for
// itself (StoreInUseError while another program holds it, or another session keeps a table
// of it in an open transaction). A folder without a store file and
// a store without the registry table are refused: the tool never creates a store, so an
// empty folder or an empty database is reported and left as it is. Throws DbError.
void openMaintenanceStore(const DbLocation& location);
void closeMaintenanceStore();

// A transaction on Kdb1, rolled back unless committed.
class MaintTransaction {
public:
    MaintTransaction();
    ~MaintTransaction();
    MaintTransaction(const MaintTransaction&) = delete;
    MaintTransaction& operator=(const MaintTransaction&) = delete;

    void commit();

private:
    bool m_open = false;
};

// Runs one statement of the registry's SQL dialect on Kdb1; throws DbError.
void executeStatement(const QString& localSql);
// Runs one statement that adds something (a column, a table, a seed row), inside a
// savepoint, so that the surrounding transaction goes on after a failure (PostgreSQL aborts
// it otherwise). Returns false when what it adds is already there; any other failure throws
// DbError with the engine's text.
bool executeUnlessThere(const QString& localSql);

} // namespace ravaru
