#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ravaru {

// A statement run straight on the SQLite engine of a Qt connection, read forward only. The rows
// of a large result are read several times faster than through QSqlQuery, which turns every
// column of every row into a UTF-16 text before it is asked for; here a value is made only
// when it is read. Values and column types are those the Qt SQLite driver gives.
class SqliteStatement {
public:
    // The engine of the connection, or null when it is not an SQLite one.
    static sqlite3* engineOf(const QString& connection);

    // Prepares the statement; throws DbError with the engine's text when it cannot.
    SqliteStatement(sqlite3* engine, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    int columnCount() const;
    QString columnName(int column) const;
    // The Qt type of a column: from its declared type, or for an expression from its value in
    // the current row.
    QMetaType columnType(int column) const;

    // Moves to the next row; false after the last. Throws DbError when the engine fails.
    bool step();
    // Goes back before the first row.
    void reset();
    // The value of a column of the current row; a null variant for NULL.
    QVariant value(int column) const;

private:
    sqlite3* m_engine;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace ravaru
