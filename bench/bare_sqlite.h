#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace ravaru::bench {

// The SQLite library used directly on a store file, without Qt or any layer of the program:
// the bare engine that the program's figures are compared with.
class BareSqlite {
public:
    // BuiltIn is the library's own UPPER, which folds ASCII letters only (so "á" does not
    // match "Á"); Hungarian registers an UPPER that folds every letter the way the program's
    // connection does, to show what the letter folding itself costs.
    enum class Upper { BuiltIn, Hungarian };

    BareSqlite(const QString& storeFile, Upper upper);
    ~BareSqlite();
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;

    // Runs the statements one after the other, stepping through every row and reading every
    // column as text; returns the elapsed milliseconds. `firstValue` gets the first column of
    // the first statement's first row.
    double run(const QStringList& statements, long long* firstValue = nullptr);
    // Processor time of the last run.
    double lastCpuMs() const { return m_lastCpuMs; }

private:
    sqlite3* m_db = nullptr;
    double m_lastCpuMs = 0;
};

// Records the SQL text of every statement that the program's SQLite connection starts.
class SqliteStatementLog {
public:
    explicit SqliteStatementLog(const QSqlDatabase& db);
    ~SqliteStatementLog();
    SqliteStatementLog(const SqliteStatementLog&) = delete;
    SqliteStatementLog& operator=(const SqliteStatementLog&) = delete;

    QStringList take();

private:
    sqlite3* m_db = nullptr;
    QStringList m_statements;
};

} // namespace ravaru::bench
