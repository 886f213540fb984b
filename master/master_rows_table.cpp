#include "master/master_rows_table.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/schema.h"
#include "master/list_description.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ravaru {

namespace {} // namespace

MasterRowsTable::MasterRowsTable(const ListDescription& description, QString connection)
    : m_table(description.table), m_keyField(description.keyField), m_keyAssigned(description.keyAssigned),
      m_connection(std::move(connection)) {
    for (const EditField& field : description.dialogFields)
        m_fields.append(field.field);
}

QVariant MasterRowsTable::storedValue(const QString& field, const QVariant& typed) const {
    const schema::Table* table = schema::table(m_table);
    const schema::Field* described = table ? table->field(field) : nullptr;
    const QString text = typed.isNull() ? QString() : typed.toString();
    if (described && described->type == schema::FieldType::Char) {
        if (text.isEmpty())
            return QVariant(QMetaType::fromType<QString>());
        return text.left(described->width);
    }
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<int>());
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("„%1” nem egész szám.").arg(text));
    return number;
}

int MasterRowsTable::typedKey(const QVariantMap& values) const {
    const QVariant key = storedValue(m_keyField, values.value(m_keyField));
    // A primary key that is not the automatic one may be left empty on some backends; a row
    // without a key could never be chosen nor told apart from the others.
    if (key.isNull())
        throw DbError(QStringLiteral("A(z) %1 mező kitöltése kötelező.").arg(m_keyField));
    return key.toInt();
}

int MasterRowsTable::insert(const QVariantMap& values) const {
    QStringList fields;
    for (const QString& field : m_fields)
        if (!(m_keyAssigned && field == m_keyField))
            fields.append(field);
    QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(m_table, fields.join(QLatin1Char(',')),
                                 QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    if (m_keyAssigned)
        statement += QStringLiteral(" RETURNING ") + m_keyField;
    const int key = m_keyAssigned ? 0 : typedKey(values);
    QSqlQuery query = Sql(m_connection).prepare(statement);
    for (const QString& field : fields)
        query.addBindValue(storedValue(field, values.value(field)));
    Sql::exec(query);
    if (!m_keyAssigned)
        return key;
    if (!query.next())
        throw DbError(QStringLiteral("Az új sor kulcsa nem olvasható vissza."));
    return query.value(0).toInt();
}

int MasterRowsTable::update(int key, const QVariantMap& values) const {
    const int newKey = m_fields.contains(m_keyField) ? typedKey(values) : key;
    QStringList assignments;
    for (const QString& field : m_fields)
        assignments.append(field + QStringLiteral("=?"));
    QSqlQuery query = Sql(m_connection)
                          .prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                                       .arg(m_table, assignments.join(QLatin1Char(',')), m_keyField));
    for (const QString& field : m_fields)
        query.addBindValue(storedValue(field, values.value(field)));
    query.addBindValue(key);
    Sql::exec(query);
    if (query.numRowsAffected() == 0)
        throw DbError(
            QStringLiteral("A sor (%1=%2) már nem szerepel az adatbázisban.").arg(m_keyField).arg(key));
    return newKey;
}

void MasterRowsTable::remove(int key) const {
    QSqlQuery query =
        Sql(m_connection).prepare(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(m_table, m_keyField));
    query.addBindValue(key);
    Sql::exec(query);
}

} // namespace ravaru
