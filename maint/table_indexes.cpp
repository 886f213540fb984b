#include "maint/table_indexes.h"

#include "common/app_error.h"
#include "common/connection.h"
#include "common/hungarian_collation.h"
#include "common/sql.h"
#include "common/text_collation_sql.h"
#include "data/search_text.h"
#include "data/store.h"
#include "data/text_collation.h"
#include "maint/maint_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ravaru {

namespace {

// A statement of the backend's own SQL (catalog queries), with positional values.
QSqlQuery engineQuery(const QString& statement, const QVariantList& values = {}) {
    QSqlQuery q(Sql(kMaintConnection).database());
    q.setForwardOnly(true);
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(statement); // PostgreSQL prepares no structure statements
    } else {
        ok = q.prepare(statement);
        for (const QVariant& value : values)
            q.addBindValue(value);
        ok = ok && q.exec();
    }
    if (!ok)
        throw DbError(engineText(q.lastError()));
    return q;
}

QStringList firstColumn(const QString& statement, const QVariantList& values = {}) {
    QSqlQuery q = engineQuery(statement, values);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString keyList(const schema::Table& table) {
    return table.primaryKey.join(QLatin1Char(','));
}

QString keyClause(const schema::Table& table) {
    return QStringLiteral("%1 (%2)").arg(
        table.keyMayBeEmpty ? QStringLiteral("UNIQUE") : QStringLiteral("PRIMARY KEY"), keyList(table));
}

QStringList lowerCased(QStringList names) {
    for (QString& name : names)
        name = name.toLower();
    return names;
}

void createSecondaryIndexes(const schema::Table& table) {
    for (const QString& statement : schema::createIndexSql(table, Connection::backend(kMaintConnection)))
        executeStatement(statement);
}

// --- SQLite -------------------------------------------------------------------------------

QStringList sqliteKey(const schema::Table& table) {
    if (table.keyMayBeEmpty) {
        QSqlQuery list = engineQuery(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table.name)));
        QStringList uniqueIndexes;
        while (list.next())
            if (list.value(2).toInt() == 1)
                uniqueIndexes.append(list.value(1).toString());
        for (const QString& index : uniqueIndexes) {
            const QStringList columns = lowerCased(
                firstColumn(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index}));
            if (columns == lowerCased(table.primaryKey))
                return columns;
        }
        return {};
    }
    return lowerCased(firstColumn(
        QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk>0 ORDER BY pk"), {table.name}));
}

// The schema's declaration of the table over the columns it has now, in their order: a
// column the schema knows gets the schema's type, any other keeps its own, and the key is the
// schema's, whatever the old declaration said about keys. A key field the table lacks makes
// the engine refuse the declaration.
QString keyedDeclaration(const schema::Table& table, const QStringList& columns,
                         const QStringList& ownTypes) {
    QStringList lines{QStringLiteral("CREATE TABLE %1(").arg(table.name)};
    for (int i = 0; i < columns.size(); ++i) {
        const schema::Field* field = table.field(columns.at(i).toLower());
        lines.append(QStringLiteral(" %1 %2,").arg(field ? field->name : quoted(columns.at(i)),
                                                   field ? schema::fieldTypeSql(*field) : ownTypes.at(i)));
    }
    lines.append(keyClause(table) + QStringLiteral(");"));
    return lines.join(QLatin1Char('\n'));
}

// SQLite adds no key to an existing table: the table steps aside, and a table declared by
// the schema takes its name and its rows. Rows with equal keys make the copy fail with the
// engine's words about the table itself; the caller rolls everything back. An automatic key
// keeps its highest number ever assigned.
void sqliteCopyIntoKeyedTable(const schema::Table& table) {
    QStringList columns;
    QStringList types;
    for (QSqlQuery q = engineQuery(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"),
                                   {table.name});
         q.next();) {
        columns.append(q.value(0).toString());
        types.append(q.value(1).toString());
    }
    QStringList quotedColumns;
    for (const QString& column : std::as_const(columns))
        quotedColumns.append(quoted(column));
    const QString columnList = quotedColumns.join(QLatin1Char(','));
    const QString oldName = table.name + QStringLiteral("__karbantarto");
    engineQuery(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(table.name), oldName));
    executeStatement(keyedDeclaration(table, columns, types));
    engineQuery(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(table.name, columnList, oldName));
    if (!firstColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE name='sqlite_sequence'")).isEmpty())
        engineQuery(QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq,coalesce((SELECT max(seq) FROM "
                                   "sqlite_sequence WHERE name=?),0)) WHERE name=?"),
                    {oldName, table.name});
    engineQuery(QStringLiteral("DROP TABLE %1").arg(oldName));
    // The old table took its triggers along.
    if (table.name == QLatin1String("ravaru") &&
        storeColumns(kMaintConnection, table.name).contains(QLatin1String(kSearchColumn)))
        installSearchText(kMaintConnection);
}

void rebuildSqlite(const schema::Table& table) {
    const QStringList indexes = firstColumn(
        QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='index' AND lower(tbl_name)=? AND sql IS NOT NULL"),
        {table.name});
    for (const QString& index : indexes)
        engineQuery(QStringLiteral("DROP INDEX %1").arg(quoted(index)));
    // A table whose text columns are declared without the Hungarian collation is declared
    // anew as well: SQLite cannot change a column's collation in place.
    if (sqliteKey(table) == lowerCased(table.primaryKey) &&
        tableSortsInHungarian(kMaintConnection, table.name))
        engineQuery(QStringLiteral("REINDEX %1").arg(quoted(table.name)));
    else
        sqliteCopyIntoKeyedTable(table);
    createSecondaryIndexes(table);
}

// --- PostgreSQL ---------------------------------------------------------------------------

const QString kTableOid = QStringLiteral("(SELECT oid FROM pg_class WHERE relname=? AND relkind='r' AND "
                                         "relnamespace=current_schema()::regnamespace)");

// Name and definition of every index of the table that does not belong to a key.
QSqlQuery postgresPlainIndexes(const QString& table) {
    return engineQuery(
        QStringLiteral("SELECT ic.relname, pg_get_indexdef(x.indexrelid) FROM pg_index x "
                       "JOIN pg_class ic ON ic.oid=x.indexrelid WHERE x.indrelid=%1 AND NOT EXISTS "
                       "(SELECT 1 FROM pg_constraint c WHERE c.conindid=x.indexrelid AND "
                       "c.conrelid=x.indrelid) ORDER BY ic.relname")
            .arg(kTableOid),
        {table});
}

// Text columns declared in another collation than the store's text collation take it, keeping
// their type and width; the indexes over them are rebuilt by the server.
void postgresCollateTextColumns(const schema::Table& table) {
    const QString collation = textCollation(kMaintConnection);
    if (collation.isEmpty())
        return;
    QStringList alterations;
    for (QSqlQuery q = engineQuery(
             QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                            "WHERE a.attrelid=%1 AND a.attnum>0 AND NOT a.attisdropped AND a.attcollation<>0 "
                            "AND a.attcollation<>(SELECT oid FROM pg_collation WHERE collname=?) "
                            "ORDER BY a.attnum")
                 .arg(kTableOid),
             {table.name, QString::fromLatin1(kPostgresCollation)});
         q.next();)
        alterations.append(QStringLiteral("ALTER COLUMN %1 TYPE %2 COLLATE %3")
                               .arg(quoted(q.value(0).toString()), q.value(1).toString(), collation));
    if (alterations.isEmpty())
        return;
    const bool triggers = table.name == QLatin1String("ravaru") && dropSearchTriggers(kMaintConnection);
    engineQuery(QStringLiteral("ALTER TABLE %1 %2").arg(table.name, alterations.join(QStringLiteral(", "))));
    if (triggers)
        createSearchTriggers(kMaintConnection);
}

void rebuildPostgres(const schema::Table& table) {
    QStringList indexes;
    for (QSqlQuery q = postgresPlainIndexes(table.name); q.next();)
        indexes.append(q.value(0).toString());
    for (const QString& index : indexes)
        engineQuery(QStringLiteral("DROP INDEX %1").arg(quoted(index)));
    postgresCollateTextColumns(table);
    const QStringList keys = firstColumn(
        QStringLiteral("SELECT conname FROM pg_constraint WHERE conrelid=%1 AND contype IN ('p','u')")
            .arg(kTableOid),
        {table.name});
    for (const QString& key : keys)
        engineQuery(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table.name, quoted(key)));
    engineQuery(QStringLiteral("ALTER TABLE %1 ADD %2").arg(table.name, keyClause(table)));
    createSecondaryIndexes(table);
    // The quick search's trigram index is not in the schema: it needs an extension of the server.
    if (table.name == QLatin1String("ravaru") &&
        storeColumns(kMaintConnection, table.name).contains(QLatin1String(kSearchColumn)))
        installTrigramIndex(kMaintConnection);
}

} // namespace

IndexesSetAside::IndexesSetAside(const QString& table) {
    QStringList names;
    if (Connection::backend(kMaintConnection) == Backend::Sqlite) {
        for (QSqlQuery q =
                 engineQuery(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' "
                                            "AND lower(tbl_name)=? AND sql IS NOT NULL"),
                             {table});
             q.next();) {
            names.append(q.value(0).toString());
            m_definitions.append(q.value(1).toString());
        }
    } else {
        for (QSqlQuery q = postgresPlainIndexes(table); q.next();) {
            names.append(q.value(0).toString());
            m_definitions.append(q.value(1).toString());
        }
    }
    for (const QString& name : names)
        engineQuery(QStringLiteral("DROP INDEX %1").arg(quoted(name)));
}

void IndexesSetAside::restore() {
    MaintTransaction transaction;
    for (const QString& definition : std::as_const(m_definitions))
        engineQuery(definition);
    transaction.commit();
    m_definitions.clear();
}

void compactTable(const QString& table) {
    if (Connection::backend(kMaintConnection) != Backend::Postgres)
        return;
    try {
        engineQuery(QStringLiteral("VACUUM FULL %1").arg(quoted(table)));
    } catch (const DbError&) {
        // Not enough room for the compact copy, say: the space is reused by later rows anyway.
    }
}

void rebuildTableIndexes(const schema::Table& table) {
    MaintTransaction transaction;
    // A missing table fails here with the engine's own words.
    executeStatement(QStringLiteral("SELECT * FROM %1 WHERE 1=0;").arg(table.name));
    if (Connection::backend(kMaintConnection) == Backend::Sqlite)
        rebuildSqlite(table);
    else
        rebuildPostgres(table);
    transaction.commit();
}

} // namespace ravaru
