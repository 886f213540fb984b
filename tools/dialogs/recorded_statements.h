#pragma once

#include <QSqlError>
#include <QString>

namespace ravaru {

// Runs the statements of the free SQL window one by one, each that can change data together
// with its history line (the statement text and the rows it changed) in one transaction.
// Statements that steer a transaction (BEGIN, START, COMMIT, END, ROLLBACK, ABORT, SAVEPOINT,
// RELEASE) and VACUUM run as typed; while the administrator's own transaction is open, the lines
// are written inside it, so that they are kept or dropped with it.
class RecordedStatements {
public:
    explicit RecordedStatements(QString connection);

    // The engine's error of the statement; an invalid error when it ran.
    QSqlError run(const QString& statement);

private:
    QString m_connection;
    bool m_ownTransaction = false;
};

} // namespace ravaru
