/*
 * Tells whether text columns of the store carry the Hungarian collation by reading each column's
 * declared collation from the engine's catalog. SQLite answers through its column metadata call,
 * and PostgreSQL through pg_attribute joined with pg_collation. A failed lookup gives an empty
 * name, which never matches, so a missing table or column counts as not Hungarian.
 */
#include "data/text_collation.h"

#include "common/hungarian_collation.h"
#include "common/sql.h"
#include "data/schema.h"
#include "data/store.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace ravaru {

namespace {

QString sqliteCollation(const QSqlDatabase& db, const QString& table, const QString& column) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return {};
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.data());
    const char* collation = nullptr;
    // With a null database name SQLite searches every attached database. A column declared without
    // a collation reports BINARY, which does not match.
    if (!raw ||
        sqlite3_table_column_metadata(raw, nullptr, table.toUtf8().constData(), column.toUtf8().constData(),
                                      nullptr, &collation, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !collation)
        return {};
    return QString::fromUtf8(collation);
}

QString postgresCollation(const QSqlDatabase& db, const QString& table, const QString& column) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT c.collname FROM pg_attribute a JOIN pg_collation c ON "
                             "c.oid=a.attcollation WHERE a.attrelid=to_regclass(?) AND a.attname=? AND "
                             "NOT a.attisdropped"));
    // The names are lower-cased because PostgreSQL folds unquoted identifiers. to_regclass yields
    // NULL for an unknown table, so no row comes back.
    q.addBindValue(table.toLower());
    q.addBindValue(column.toLower());
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

} // namespace

bool columnSortsInHungarian(const QString& connectionName, const QString& table, const QString& column) {
    const Sql sql(connectionName);
    if (sql.backend() == Backend::Sqlite)
        return sqliteCollation(sql.database(), table, column)
                   .compare(QLatin1String(kSqliteCollation), Qt::CaseInsensitive) == 0;
    return postgresCollation(sql.database(), table, column) == QLatin1String(kPostgresCollation);
}

bool tableSortsInHungarian(const QString& connectionName, const QString& table) {
    const schema::Table* described = schema::table(table);
    if (!described)
        return false;
    const QStringList present = storeColumns(connectionName, table);
    // Text fields the store lacks are skipped, so a table with none of them present counts as
    // Hungarian.
    for (const schema::Field& field : described->fields)
        if (field.type == schema::FieldType::Char && present.contains(field.name) &&
            !columnSortsInHungarian(connectionName, table, field.name))
            return false;
    return true;
}

} // namespace ravaru
