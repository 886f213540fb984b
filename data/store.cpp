#include "data/store.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/schema.h"
#include "data/search_text.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace ravaru {

QStringList storeTables(const QString& connectionName) {
    const Sql sql(connectionName);
    QStringList names;
    const QString list =
        sql.backend() == Backend::Sqlite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                             "'sqlite_%'")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                             "table_schema=current_schema() AND table_type='BASE TABLE'");
    QSqlQuery q(sql.database());
    if (!q.exec(list))
        throw DbError(engineText(q.lastError()));
    while (q.next())
        names.append(q.value(0).toString().toLower());
    return names;
}

void createCompleteStore(const QString& connectionName) {
    const Sql sql(connectionName);
    QSqlDatabase db = sql.database();
    if (!db.transaction())
        throw DbError(engineText(db.lastError()));
    try {
        for (const schema::Table& table : schema::tables()) {
            sql.execute(schema::createTableSql(table));
            for (const QString& statement : schema::createIndexSql(table, sql.backend()))
                sql.execute(statement);
            for (const QString& statement : table.seedStatements)
                sql.execute(statement);
        }
        installSearchText(connectionName);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw DbError(engineText(db.lastError()));
}

QSqlDatabase openStore(const QString& connectionName, const DbLocation& location) {
    Connection::open(connectionName, location, schema::dateColumns());
    try {
        const QStringList tables = storeTables(connectionName);
        if (tables.isEmpty())
            createCompleteStore(connectionName);
        else if (!tables.contains(QStringLiteral("ravaru")))
            throw DbError(QStringLiteral("%1: ez nem iktatókönyv-adatbázis (nincs benne ravaru tábla), "
                                         "ezért a program nem nyitja meg és nem módosítja.")
                              .arg(location.displayName()));
    } catch (const DbError& e) {
        Connection::close(connectionName);
        if (e.message().startsWith(location.displayName()))
            throw;
        throw DbError(QStringLiteral("%1: %2").arg(location.displayName(), e.message()));
    }
    return QSqlDatabase::database(connectionName, false);
}

void ensureStore(const DbLocation& location) {
    if (location.backend == Backend::Sqlite && !location.folder.isEmpty())
        QDir().mkpath(location.folder);
    const QString name = QStringLiteral("ensure-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    openStore(name, location);
    Connection::close(name);
}

} // namespace ravaru

namespace ravaru {

QStringList storeColumns(const QString& connectionName, const QString& table) {
    const QSqlRecord record = Sql(connectionName).database().record(table.toLower());
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i).toLower());
    return names;
}

} // namespace ravaru
