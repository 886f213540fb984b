/*
 * Sql wraps a named connection. Each statement is made storable, translated for the connection's
 * dialect and collation, and then prepared or run; any failure throws DbError with the engine's
 * text. query and prepare start from openDatabase, so a closed connection fails before the engine
 * is asked. execute, scalar and scalarInteger build on query, while the bound execute builds on
 * prepare and exec.
 */
#include "common/sql.h"

#include "common/app_error.h"
#include "common/nullable.h"
#include "common/text_collation_sql.h"

#include <QSqlError>

namespace ravaru {

Sql::Sql(QString connection) : m_connection(std::move(connection)) {}

QSqlDatabase Sql::database() const {
    // Passing false looks the connection up without opening it, so openDatabase can report a
    // closed one itself.
    return QSqlDatabase::database(m_connection, false);
}

QString Sql::translate(const QString& localSql) const {
    // storableText runs before translation, so the tokenizer never sees a NUL or a lone surrogate.
    return translateSql(storableText(localSql), Connection::dialect(m_connection),
                        textCollation(m_connection));
}

QSqlDatabase Sql::openDatabase() const {
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw DbError(QStringLiteral("Az adatbázis-kapcsolat nincs megnyitva (%1).").arg(m_connection));
    return db;
}

QSqlQuery Sql::prepare(const QString& localSql, bool forwardOnly) const {
    QSqlQuery q(openDatabase());
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(translate(localSql)))
        throw DbError(engineText(q.lastError()));
    return q;
}

QSqlQuery Sql::execute(const QString& localSql, const QVariantList& values) const {
    QSqlQuery q = prepare(localSql);
    for (const QVariant& value : values)
        q.addBindValue(value);
    exec(q);
    return q;
}

void Sql::exec(QSqlQuery& query) {
    const QVariantList values = query.boundValues();
    // Only non-null string values are checked. One whose storable form differs is rebound at the
    // same position, and all other values keep their binding. The size comparison is a cheap check
    // before the full one.
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i).typeId() != QMetaType::QString || values.at(i).isNull())
            continue;
        const QString text = values.at(i).toString();
        if (const QString fit = storableText(text); fit.size() != text.size() || fit != text)
            query.bindValue(i, fit);
    }
    if (!query.exec())
        throw DbError(engineText(query.lastError()));
}

QSqlQuery Sql::query(const QString& localSql, bool forwardOnly) const {
    QSqlQuery q(openDatabase());
    q.setForwardOnly(forwardOnly);
    if (!q.exec(translate(localSql)))
        throw DbError(engineText(q.lastError()));
    return q;
}

void Sql::execute(const QString& localSql) const {
    query(localSql);
}

// No row gives a null variant, the same as a NULL value in the first column.
QVariant Sql::scalar(const QString& localSql) const {
    QSqlQuery q = query(localSql);
    if (!q.next())
        return {};
    return q.value(0);
}

// A non-null value that does not convert to int, such as the text "abc", also gives the fallback.
int Sql::scalarInteger(const QString& localSql, int fallback) const {
    const QVariant v = scalar(localSql);
    if (v.isNull())
        return fallback;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

} // namespace ravaru
