#include "entry/numbering_transaction.h"

#include "common/app_error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace ravaru {

namespace {

// The key of the PostgreSQL lock under which numbers are handed out: the letters of "Ravaru"
// followed by a 2, apart from the keys by which the programs hold and create the store.
constexpr qint64 kNumberingLockKey = 0x52617661727502;

void run(const QString& connection, const QString& statement) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.exec(statement))
        throw DbError(engineText(q.lastError()));
}

} // namespace

NumberingTransaction::NumberingTransaction(const QString& connection) : m_connection(connection) {
    if (Connection::backend(connection) == Backend::Sqlite) {
        run(connection, QStringLiteral("BEGIN IMMEDIATE"));
        m_open = true;
        return;
    }
    run(connection, QStringLiteral("BEGIN"));
    try {
        run(connection, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kNumberingLockKey));
    } catch (...) {
        QSqlQuery(QSqlDatabase::database(connection, false)).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    m_open = true;
}

NumberingTransaction::~NumberingTransaction() {
    if (!m_open)
        return;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.exec(QStringLiteral("ROLLBACK")); // a connection that is gone has nothing to roll back
}

void NumberingTransaction::commit() {
    run(m_connection, QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace ravaru
