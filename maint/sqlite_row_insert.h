#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace ravaru {

// One INSERT statement run for many rows straight through the SQLite library under an open
// Qt connection: for the rows of a whole table, binding through QSqlQuery costs several times
// what the engine itself does. Values are stored as the Qt driver stores them (dates as ISO
// text). Throws DbError with the engine's text.
class SqliteRowInsert {
public:
    // `sql` is in SQLite's own dialect, with one "?" per value.
    SqliteRowInsert(const QString& connectionName, const QString& sql);
    ~SqliteRowInsert();
    SqliteRowInsert(const SqliteRowInsert&) = delete;
    SqliteRowInsert& operator=(const SqliteRowInsert&) = delete;

    void bind(int index, const QVariant& value); // index from 0
    void run();                                  // inserts the bound row

private:
    [[noreturn]] void fail() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace ravaru
