/*
 * Writes rows of one master table with SQL built from the description's table name, key field and
 * dialog fields, all run on the named connection. Typed text is converted field by field by
 * storedValue with NotANumber::Refuse. Each write opens a history::RowChange before executing its
 * statement and calls done with the resulting key only after the statement returns, so a throwing
 * statement never reaches done. When the database assigns the key, insert leaves the key out of
 * the column list and reads it back through RETURNING.
 */
#include "master/master_rows_table.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/history.h"
#include "data/stored_value.h"
#include "master/list_description.h"

#include <QSqlQuery>

namespace ravaru {

MasterRowsTable::MasterRowsTable(const ListDescription& description, QString connection)
    : m_table(description.table), m_keyField(description.keyField), m_keyAssigned(description.keyAssigned),
      m_connection(std::move(connection)) {
    // Only the dialog's fields are written, in the description's order.
    for (const EditField& field : description.dialogFields)
        m_fields.append(field.field);
}

QVariant MasterRowsTable::storedValue(const QString& field, const QVariant& typed) const {
    return ravaru::storedValue(m_table, field, typed, NotANumber::Refuse);
}

int MasterRowsTable::typedKey(const QVariantMap& values) const {
    // The key is converted like any other field, so non-numeric text fails there before the null
    // check.
    const QVariant key = storedValue(m_keyField, values.value(m_keyField));
    // A primary key that is not the automatic one may be left empty on some backends; a row
    // without a key could never be chosen nor told apart from the others.
    if (key.isNull())
        throw DbError(QStringLiteral("A(z) %1 mező kitöltése kötelező.").arg(m_keyField));
    return key.toInt();
}

int MasterRowsTable::insert(const QVariantMap& values) const {
    QStringList fields;
    // With an assigned key, fields id and nev give INSERT INTO t (nev) VALUES (?) RETURNING id.
    for (const QString& field : m_fields)
        if (!(m_keyAssigned && field == m_keyField))
            fields.append(field);
    QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(m_table, fields.join(QLatin1Char(',')),
                                 QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    if (m_keyAssigned)
        statement += QStringLiteral(" RETURNING ") + m_keyField;
    // A typed key is checked before any SQL is prepared, so a missing key fails without touching
    // the table.
    const int typed = m_keyAssigned ? 0 : typedKey(values);
    history::RowChange change(history::Kind::New, m_table, m_keyField, typed, {}, m_connection);
    QSqlQuery query = Sql(m_connection).prepare(statement);
    for (const QString& field : fields)
        query.addBindValue(storedValue(field, values.value(field)));
    Sql::exec(query);
    int key = typed;
    if (m_keyAssigned) {
        if (!query.next())
            throw DbError(QStringLiteral("Az új sor kulcsa nem olvasható vissza."));
        key = query.value(0).toInt();
        query.finish(); // SQLite commits no transaction while a statement is still running
    }
    change.done(key);
    return key;
}

int MasterRowsTable::update(int key, const QVariantMap& values) const {
    // When the dialog contains the key field, the key may change. The WHERE clause still matches
    // the old key, and the caller gets the new one back.
    const int newKey = m_fields.contains(m_keyField) ? typedKey(values) : key;
    QStringList assignments;
    for (const QString& field : m_fields)
        assignments.append(field + QStringLiteral("=?"));
    QSqlQuery query = Sql(m_connection)
                          .prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                                       .arg(m_table, assignments.join(QLatin1Char(',')), m_keyField));
    history::RowChange change(history::Kind::Change, m_table, m_keyField, key, {}, m_connection);
    for (const QString& field : m_fields)
        query.addBindValue(storedValue(field, values.value(field)));
    query.addBindValue(key);
    Sql::exec(query);
    // Zero affected rows means the old key is gone, and it is reported before done is called.
    if (query.numRowsAffected() == 0)
        throw DbError(
            QStringLiteral("A sor (%1=%2) már nem szerepel az adatbázisban.").arg(m_keyField).arg(key));
    change.done(newKey);
    return newKey;
}

void MasterRowsTable::remove(int key) const {
    // Unlike update, remove does not check the affected-row count, so a key that matches no row
    // still reaches change.done.
    QSqlQuery query =
        Sql(m_connection).prepare(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(m_table, m_keyField));
    history::RowChange change(history::Kind::Delete, m_table, m_keyField, key, {}, m_connection);
    query.addBindValue(key);
    Sql::exec(query);
    change.done(key);
}

} // namespace ravaru
