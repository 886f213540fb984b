#pragma once

#include "bench/registry_data.h"

#include <QString>

namespace ravaru::bench {

// File name of a table's rows in the CSV folder.
QString csvFileOf(const QString& csvFolder, const std::string& table);

// Fills an empty PostgreSQL database with the generated rows from the CSV folder: the
// program creates the store (tables, indexes, seed rows), the registry table's secondary
// indexes are dropped, psql's \copy loads every table, the indexes are created again from
// their own definitions, the key sequences are moved past the loaded keys and ANALYZE
// gathers statistics. Failures throw std::runtime_error.
void loadPostgresStore(const QString& address, const QString& csvFolder,
                       const std::vector<TableRows>& masterTables);

} // namespace ravaru::bench
