#pragma once

#include "common/connection.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace ravaru {

// Runs statements of the registry's SQL dialect on a named connection, translated for
// its backend. Every failure throws DbError with the engine's text.
class Sql {
public:
    explicit Sql(QString connection = kRavaruConnection);

    QSqlDatabase database() const;
    Backend backend() const { return Connection::backend(m_connection); }
    QString translate(const QString& localSql) const;

    // One statement that returns no rows.
    void execute(const QString& localSql) const;
    // First column of the first row as an integer, or `fallback` for no row or NULL.
    int scalarInteger(const QString& localSql, int fallback) const;
    // First column of the first row, or a null variant.
    QVariant scalar(const QString& localSql) const;
    // An executed query positioned before its first row.
    QSqlQuery query(const QString& localSql, bool forwardOnly = true) const;

    // The database, or DbError when the connection is not open.
    QSqlDatabase openDatabase() const;
    // A statement of the registry's dialect with "?" placeholders, translated and prepared for
    // binding values (texts typed by the user travel as values, never as SQL text).
    QSqlQuery prepare(const QString& localSql, bool forwardOnly = true) const;
    // The statement prepared, the values bound in order, executed and positioned before its
    // first row.
    QSqlQuery execute(const QString& localSql, const QVariantList& values) const;
    // Executes a prepared statement.
    static void exec(QSqlQuery& query);

private:
    QString m_connection;
};

} // namespace ravaru
