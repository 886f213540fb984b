/*
 * Loads generated rows straight into an SQLite store through the C API. The constructor opens the
 * file and replaces upper with the program's case fold, so the store's triggers fill the
 * quick-search column as the program would. It then turns off the journal and syncing, saves and
 * drops the registry table's indexes, and begins one transaction. addTable and addRecord push rows
 * through prepared INSERTs, and finish commits and runs the saved index definitions. The
 * destructor only releases the kept statement and the connection, so a load that skips finish is
 * not committed.
 */
#include "bench/sqlite_store_load.h"

#include "common/case_fold.h"
#include "common/hungarian_collation.h"

#include <QByteArray>
#include <sqlite3.h>
#include <stdexcept>

namespace ravaru::bench {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    // A null handle means SQLite could not allocate the connection, so there is no message to ask
    // it for.
    throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// The program's UPPER, which the store's triggers call to fill the quick-search column.
void foldToUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULL in gives NULL out, so an empty column does not become an empty string.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray out = foldCaseUtf8(text, sqlite3_value_bytes(argv[0]), true);
    // SQLITE_TRANSIENT makes SQLite copy the text, because out is destroyed when the function
    // returns.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

SqliteStoreLoad::SqliteStoreLoad(const QString& storeFile) {
    installSqliteFunctions(); // the store's text columns are in Hungarian order
    if (sqlite3_open_v2(storeFile.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(m_db, "opening " + storeFile.toStdString());
    // This is registered before any insert, so every trigger that calls upper during the load uses
    // this function.
    sqlite3_create_function(m_db, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &foldToUpper,
                            nullptr, nullptr);
    // A load that fails is simply generated again, so no journal and no syncing.
    exec("PRAGMA journal_mode=OFF");
    exec("PRAGMA synchronous=OFF");
    // A negative cache size is in kibibytes, so this allows about 1 GiB of page cache.
    exec("PRAGMA cache_size=-1048576");

    sqlite3_stmt* list = nullptr;
    // The condition on sql leaves out indexes that SQLite creates for constraints; those have no
    // definition and cannot be dropped.
    if (sqlite3_prepare_v2(m_db,
                           "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name='ravaru' "
                           "AND sql IS NOT NULL",
                           -1, &list, nullptr) != SQLITE_OK)
        fail(m_db, "reading the indexes");
    QStringList names;
    while (sqlite3_step(list) == SQLITE_ROW) {
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0))));
        m_indexDefinitions.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 1))));
    }
    sqlite3_finalize(list);
    for (const QString& name : names)
        exec(("DROP INDEX \"" + name + "\"").toUtf8().constData());
    exec("BEGIN");
    // Prepared once and reused by every addRecord call, with the column list that RegistryData
    // gives for records.
    m_recordInsert = prepareInsert("ravaru", RegistryData::recordColumns());
}

SqliteStoreLoad::~SqliteStoreLoad() {
    sqlite3_finalize(m_recordInsert);
    sqlite3_close(m_db);
}

void SqliteStoreLoad::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(std::string(sql) + ": " + text);
    }
}

sqlite3_stmt* SqliteStoreLoad::prepareInsert(const std::string& table,
                                             const std::vector<std::string>& columns) {
    std::string sql = "INSERT INTO " + table + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // For example, columns {a,b,c} give "INSERT INTO t (a,b,c) VALUES (?,?,?)".
        sql += (i ? "," : "") + columns[i];
        marks += i ? ",?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        fail(m_db, sql);
    return statement;
}

void SqliteStoreLoad::insert(sqlite3_stmt* statement, const Row& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        // SQLite numbers parameters from 1. Any value that is neither int nor string is bound as
        // NULL.
        const int at = int(i) + 1;
        if (const int* n = std::get_if<int>(&row[i]))
            sqlite3_bind_int(statement, at, *n);
        else if (const std::string* s = std::get_if<std::string>(&row[i]))
            sqlite3_bind_text(statement, at, s->data(), int(s->size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(statement, at);
    }
    if (sqlite3_step(statement) != SQLITE_DONE)
        fail(m_db, "inserting a row");
    // The reset lets the statement take the next row. Bindings persist, but the next row of the
    // same width overwrites each one.
    sqlite3_reset(statement);
}

void SqliteStoreLoad::addTable(const TableRows& table) {
    sqlite3_stmt* statement = prepareInsert(table.table, table.columns);
    try {
        for (const Row& row : table.rows)
            insert(statement, row);
    } catch (...) {
        sqlite3_finalize(statement);
        throw;
    }
    sqlite3_finalize(statement);
}

void SqliteStoreLoad::addRecord(const Row& record) {
    insert(m_recordInsert, record);
}

void SqliteStoreLoad::finish() {
    // Commits first; then each index is built once over the full table.
    exec("COMMIT");
    for (const QString& definition : m_indexDefinitions)
        exec(definition.toUtf8().constData());
}

} // namespace ravaru::bench
