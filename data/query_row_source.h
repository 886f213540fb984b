#pragma once

#include "common/connection.h"
#include "data/row_source.h"

#include <QSqlQuery>
#include <memory>

namespace ravaru {

// The rows of a statement of the registry's SQL dialect, run through Sql on a named
// connection (translated for its backend) and read forward only. rewind() runs the statement
// again. Every failure throws DbError with the engine's text.
//
// A statement without placeholders on SQLite is read straight from the engine (values are
// made only when asked for), every other one through QSqlQuery.
//
// Field kinds come from the backend's column types; on SQLite, where dates are ISO texts,
// a column named like a DATE field of the schema is a date. Values of date fields are QDate.
class SqliteStatement;

class QueryRowSource : public RowSource {
public:
    explicit QueryRowSource(QString localSql, QString connection = kRavaruConnection);
    // A statement with "?" placeholders and the values bound to them in order; texts typed by
    // the user travel this way, never as SQL text.
    QueryRowSource(QString localSql, QVariantList values, QString connection = kRavaruConnection);
    ~QueryRowSource() override;

    bool next() override;
    void rewind() override;

protected:
    QVariant valueAt(int index) const override;

private:
    void run();
    void readFields();

    QString m_sql;
    bool m_bound = false; // the prepared statement holds its values across runs
    QString m_connection;
    QSqlQuery m_query;
    std::unique_ptr<SqliteStatement> m_engine; // instead of m_query on SQLite
    bool m_firstPending = false;               // the engine's first row was read to learn the columns
    bool m_onRow = false;
    bool m_moved = false; // next() was called since the statement last ran
};

} // namespace ravaru
