/*
 * Sorts each statement by its first one or two words and either runs it as typed or runs it
 * together with a history line. leadingWords picks out the upper-cased words. run sends the
 * transaction words and VACUUM straight to the engine and keeps m_ownTransaction in step with
 * BEGIN/START and with COMMIT/END/ROLLBACK/ABORT. Every other statement writes its history line
 * either straight into the open transaction or inside a history::Transaction of its own. An
 * AppError raised while recording is turned into a QSqlError, so callers get every failure back as
 * one error type.
 */
#include "tools/dialogs/recorded_statements.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/history.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace ravaru {

namespace {

// Only runs of letters and underscores count as words, so whitespace, digits and punctuation are
// skipped: "  begin;" gives ["BEGIN"] and "rollback to sp1;" gives ["ROLLBACK", "TO"]. It stops
// after count words and returns fewer when the text has fewer.
QStringList leadingWords(const QString& statement, int count) {
    static const QRegularExpression words(QStringLiteral("[A-Za-z_]+"));
    QStringList out;
    auto it = words.globalMatch(statement);
    while (it.hasNext() && out.size() < count)
        out.append(it.next().captured().toUpper());
    return out;
}

QSqlError asSqlError(const AppError& error) {
    return QSqlError(QString(), error.message(), QSqlError::StatementError);
}

} // namespace

RecordedStatements::RecordedStatements(QString connection) : m_connection(std::move(connection)) {}

QSqlError RecordedStatements::run(const QString& statement) {
    const QStringList words = leadingWords(statement, 2);
    // value(0) gives an empty string for a statement with no word, which matches none of the lists
    // below, so such a statement goes the recorded way.
    const QString first = words.value(0);
    QSqlDatabase db = Sql(m_connection).database();
    const auto plain = [&db, &statement] {
        QSqlQuery query(db);
        return query.exec(statement) ? QSqlError() : query.lastError();
    };
    static const QStringList begins{QStringLiteral("BEGIN"), QStringLiteral("START")};
    static const QStringList ends{QStringLiteral("COMMIT"), QStringLiteral("END"), QStringLiteral("ROLLBACK"),
                                  QStringLiteral("ABORT")};
    static const QStringList steering{QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
                                      QStringLiteral("VACUUM")};
    if (begins.contains(first)) {
        const QSqlError error = plain();
        // A successful BEGIN sets the flag and a failed one leaves it as it was, so only a
        // transaction that really opened makes the later lines go into it.
        m_ownTransaction = m_ownTransaction || !error.isValid();
        return error;
    }
    if (ends.contains(first)) {
        const QSqlError error = plain();
        // ROLLBACK TO a savepoint leaves the transaction open.
        if (words.value(1) != QLatin1String("TO"))
            m_ownTransaction = false;
        return error;
    }
    if (steering.contains(first))
        return plain();
    try {
        if (m_ownTransaction) {
            // numRowsAffected is read right after exec, before any other query runs, so the line
            // carries this statement's own count.
            QSqlQuery query(db);
            if (!query.exec(statement))
                return query.lastError();
            history::appendLines(
                {history::statementLine(history::Kind::Sql, statement, query.numRowsAffected())},
                m_connection);
            return {};
        }
        // The history transaction is opened before the statement runs, so the statement executes
        // inside it; a failed exec returns without commit.
        history::Transaction transaction(m_connection);
        QSqlQuery query(db);
        if (!query.exec(statement))
            return query.lastError();
        transaction.add(history::statementLine(history::Kind::Sql, statement, query.numRowsAffected()));
        transaction.commit();
        return {};
    } catch (const AppError& error) {
        return asSqlError(error);
    }
}

} // namespace ravaru
