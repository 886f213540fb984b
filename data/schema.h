#pragma once

#include "common/db_location.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ravaru::schema {

enum class FieldType { Int, Char, Date, AutoInc };

struct Field {
    QString name;
    FieldType type;
    int width = 0; // characters, for Char
};

struct Index {
    QString name;
    QString field; // or several, separated by commas
    bool descending = false;
    bool caseInsensitive = true;
    // Made on SQLite only. The quick search's count reads the folded fields of a year from
    // this index instead of the table's rows; PostgreSQL's indexes refuse entries above a
    // size that such a text may reach, and its table scan is fast enough.
    bool sqliteOnly = false;
};

// Tables that no operation of the system creates exist in every store from its creation;
// the others are created by the schema upgrade of the maintenance tool as well.
enum class Origin { Existing, Upgrade };

struct Table {
    QString name;
    Origin origin;
    QVector<Field> fields;
    QStringList primaryKey;
    QVector<Index> indexes;
    QStringList seedStatements; // run once when a store is created
    // The owner row starts empty, so its text key may be NULL: it is kept unique rather
    // than declared as a primary key, which PostgreSQL would refuse.
    bool keyMayBeEmpty = false;

    const Field* field(const QString& name) const;
};

// Every table, in the order in which a new store creates them.
const QVector<Table>& tables();
const Table* table(const QString& name);

// Names (lower case) of every DATE field of every table.
QSet<QString> dateColumns();

// The type of a field in the registry's SQL dialect: INT, CHAR(n), DATE or AUTOINC.
QString fieldTypeSql(const Field& field);
// CREATE TABLE statement of the registry's SQL dialect, one line per field.
QString createTableSql(const Table& table);
// Whether the index is made on the backend.
bool hasIndex(const Index& index, Backend backend);
// CREATE INDEX statements of the backend for the table's secondary indexes.
QStringList createIndexSql(const Table& table, Backend backend);

} // namespace ravaru::schema
