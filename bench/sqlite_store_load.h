#pragma once

#include "bench/registry_data.h"

#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace ravaru::bench {

// Bulk load of generated rows into an SQLite registry store that the program has created
// (so tables and indexes are the product's own). The registry table's secondary indexes
// are dropped while loading and created again afterwards with their stored definitions,
// which is far faster than keeping them up to date row by row. Everything is one
// transaction with prepared INSERTs. Failures throw std::runtime_error.
class SqliteStoreLoad {
public:
    explicit SqliteStoreLoad(const QString& storeFile);
    ~SqliteStoreLoad();
    SqliteStoreLoad(const SqliteStoreLoad&) = delete;
    SqliteStoreLoad& operator=(const SqliteStoreLoad&) = delete;

    void addTable(const TableRows& table);
    void addRecord(const Row& record);
    // Commits and recreates the dropped indexes.
    void finish();

private:
    void exec(const char* sql);
    sqlite3_stmt* prepareInsert(const std::string& table, const std::vector<std::string>& columns);
    void insert(sqlite3_stmt* statement, const Row& row);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_recordInsert = nullptr;
    QStringList m_indexDefinitions;
};

} // namespace ravaru::bench
