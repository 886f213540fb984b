/*
 * Copies a Paradox registry folder into the maintenance store, one schema table at a time. For
 * each schema table whose .DB file is in the folder, importTable plans columns from the Paradox
 * fields and the schema, creates the table, streams rows through RowWriter, moves the automatic
 * key past the highest key seen and counts the rows written, all inside one MaintTransaction. A
 * ParadoxError or AppError ends only that table: its message goes into the ImportedTable and is
 * shown, and the remaining tables still run. Afterwards every schema table of origin Existing that
 * the store still lacks is created empty with its seed statements, and a summary is shown.
 */
#include "maint/paradox_import.h"

#include "common/app_error.h"
#include "common/connection.h"
#include "common/sql.h"
#include "data/schema.h"
#include "data/store.h"
#include "maint/maint_store.h"
#include "maint/operation_report.h"
#include "maint/paradox/paradox_table.h"
#include "maint/sqlite_row_insert.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <optional>

namespace ravaru {

namespace {

using paradox::FieldKind;

// Rows sent to PostgreSQL in one statement: one round trip each instead of one per row.
constexpr int kPostgresRowsPerStatement = 100;

// One column of the new table and where its values come from.
struct Column {
    QString name;                            // as written in SQL
    QString type;                            // in the registry's SQL dialect
    // Index into the record's values, not into the columns: skipped fields have no column, so the
    // two indexes can differ.
    int field = 0;                           // index of the Paradox field
    // Empty for a field the schema does not know; stored() then passes that column's values
    // through unchanged.
    std::optional<schema::FieldType> stored; // the schema's type of a known field
    bool autoKey = false;                    // the table's automatic key
};

// The table's .DB file in the folder, in any letter case; empty when there is none.
QString tableFileIn(const QString& folder, const QString& table) {
    // Only files are listed, and the first entry in list order whose base name and suffix match
    // wins, so "RAVARU.db" is found for "ravaru".
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (QFileInfo(entry).completeBaseName().compare(table, Qt::CaseInsensitive) == 0 &&
            QFileInfo(entry).suffix().compare(QLatin1String("DB"), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// Lowercases the name and returns it bare when it is a plain identifier, else double-quoted with
// inner quotes doubled: "KOD" gives kod, while "Ár 2" gives "ár 2" in quotes, since a non-ASCII
// letter or space fails the pattern.
QString columnName(const QString& fieldName) {
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    const QString lower = fieldName.toLower();
    if (plain.match(lower).hasMatch())
        return lower;
    return QLatin1Char('"') + QString(lower).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The type of a field that the schema does not know, from its Paradox type.
QString ownType(const paradox::Field& field) {
    // Skipped gives an empty type, but plannedColumns never calls this for a skipped field.
    switch (field.kind) {
    case FieldKind::Text:
        return QStringLiteral("CHAR(%1)").arg(field.width);
    case FieldKind::Memo:
        return QStringLiteral("TEXT");
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        return QStringLiteral("INT");
    case FieldKind::Date:
        return QStringLiteral("DATE");
    case FieldKind::Flag:
        return QStringLiteral("CHAR(1)");
    case FieldKind::Number:
        return QStringLiteral("FLOAT");
    case FieldKind::Skipped:
        break;
    }
    return {};
}

// The schema's type of a known field; a text wider in the old table keeps its width, and a
// memo stays a text of any length, so that nothing is cut.
QString knownType(const schema::Field& known, const paradox::Field& field) {
    // Only a schema text type can be widened: a schema CHAR(20) meeting a Paradox alpha of width
    // 30 becomes CHAR(30), while width 10 keeps CHAR(20).
    if (known.type != schema::FieldType::Char)
        return schema::fieldTypeSql(known);
    if (field.kind == FieldKind::Memo)
        return QStringLiteral("TEXT");
    if (field.kind == FieldKind::Text && field.width > known.width)
        return QStringLiteral("CHAR(%1)").arg(field.width);
    return schema::fieldTypeSql(known);
}

// Builds columns in field order, leaving out skipped fields. Names are compared after columnName,
// so "KOD" and "kod" collide and raise DbError naming the field.
QVector<Column> plannedColumns(const schema::Table& table, const QVector<paradox::Field>& fields) {
    QVector<Column> columns;
    QStringList seen;
    for (int i = 0; i < fields.size(); ++i) {
        const paradox::Field& field = fields.at(i);
        if (field.kind == FieldKind::Skipped)
            continue;
        Column column;
        column.name = columnName(field.name);
        column.field = i;
        if (seen.contains(column.name))
            throw DbError(QStringLiteral("A tábla két mezőjének neve azonos: %1").arg(field.name));
        seen.append(column.name);
        if (const schema::Field* known = table.field(field.name)) {
            column.type = knownType(*known, field);
            column.stored = known->type;
            column.autoKey = known->type == schema::FieldType::AutoInc;
        } else {
            column.type = ownType(field);
        }
        columns.append(column);
    }
    return columns;
}

// Emits one line per column, then a key line only when every primary-key name is among the column
// names; keyMayBeEmpty turns the key into UNIQUE.
QString createSql(const schema::Table& table, const QVector<Column>& columns) {
    QStringList lines{QStringLiteral("CREATE TABLE %1(").arg(table.name)};
    QStringList names;
    for (const Column& c : columns) {
        lines.append(QStringLiteral(" %1 %2,").arg(c.name, c.type));
        names.append(c.name);
    }
    bool keyed = true;
    for (const QString& key : table.primaryKey)
        keyed = keyed && names.contains(key);
    if (keyed) {
        const QString key = table.keyMayBeEmpty ? QStringLiteral("UNIQUE") : QStringLiteral("PRIMARY KEY");
        lines.append(QStringLiteral("%1 (%2));").arg(key, table.primaryKey.join(QLatin1Char(','))));
    } else {
        // Without a key line the last column line's trailing comma must go, or the statement would
        // end in ",\n);".
        lines.last().chop(1);
        lines.append(QStringLiteral(");"));
    }
    return lines.join(QLatin1Char('\n'));
}

// A value as the column stores it: numbers kept in text fields as text, whole numbers of a
// floating-point field in integer fields as integers.
QVariant stored(const QVariant& value, const Column& column) {
    // Nulls and columns of unknown fields keep whatever the Paradox reader produced.
    if (value.isNull() || !column.stored)
        return value;
    switch (*column.stored) {
    case schema::FieldType::Char:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("yyyy.MM.dd"));
        return value.toString();
    case schema::FieldType::Int:
    case schema::FieldType::AutoInc:
        if (value.typeId() == QMetaType::Double) {
            const double d = value.toDouble();
            // A whole double such as 12.0 becomes the integer 12; 12.5 stays a double.
            if (d == static_cast<double>(static_cast<int>(d)))
                return static_cast<int>(d);
        } else if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            // A text such as " 42 " becomes 42 once trimmed; a text that is not a number stays as
            // it is.
            const int number = value.toString().trimmed().toInt(&ok);
            if (ok)
                return number;
        }
        return value;
    case schema::FieldType::Date:
        return value;
    }
    return value;
}

// Inserts rows: on SQLite one by one straight through the library, on PostgreSQL in
// statements of `rowsPerStatement` rows (one round trip each), the rest one by one.
class RowWriter {
public:
    // On SQLite only a one-row insert is set up, and the early return leaves m_single and m_batch
    // unprepared. Otherwise two statements are prepared: one row, and rowsPerStatement rows; with
    // 3 columns and 100 rows the batch has 300 placeholders.
    RowWriter(const schema::Table& table, const QVector<Column>& columns, int rowsPerStatement)
        : m_columns(columns), m_rowsPerStatement(rowsPerStatement) {
        QStringList names;
        QStringList marks;
        for (const Column& c : columns) {
            names.append(c.name);
            marks.append(QStringLiteral("?"));
        }
        const QString head =
            QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table.name, names.join(QLatin1Char(',')));
        const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        const Sql sql(kMaintConnection);
        if (sql.backend() == Backend::Sqlite) {
            m_sqlite.emplace(kMaintConnection, sql.translate(head + row + QLatin1Char(';')));
            return;
        }
        m_single = sql.prepare(head + row + QLatin1Char(';'));
        QStringList rows;
        for (int i = 0; i < rowsPerStatement; ++i)
            rows.append(row);
        m_batch = sql.prepare(head + rows.join(QLatin1Char(',')) + QLatin1Char(';'));
    }

    // On SQLite each row is bound at indexes 0.. and run at once. Otherwise rows are buffered, and
    // a full buffer goes out as one batch in which row i's values start at placeholder i times the
    // column count: with 3 columns, row 2 starts at 6.
    void add(const QVariantList& values) {
        if (m_sqlite) {
            for (int i = 0; i < m_columns.size(); ++i)
                m_sqlite->bind(i, stored(values.at(m_columns.at(i).field), m_columns.at(i)));
            m_sqlite->run();
            return;
        }
        m_pending.append(values);
        if (m_pending.size() == m_rowsPerStatement) {
            for (int i = 0; i < m_pending.size(); ++i)
                bind(m_batch, i * m_columns.size(), m_pending.at(i));
            Sql::exec(m_batch);
            m_pending.clear();
        }
    }

    // Must follow the last add: rows short of a full batch are only written here, one statement
    // each. With 250 rows, two batches and then 50 single inserts run. On SQLite the buffer is
    // always empty.
    void finish() {
        for (const QVariantList& values : std::as_const(m_pending)) {
            bind(m_single, 0, values);
            Sql::exec(m_single);
        }
        m_pending.clear();
    }

private:
    void bind(QSqlQuery& query, int first, const QVariantList& values) {
        for (int i = 0; i < m_columns.size(); ++i) {
            const Column& c = m_columns.at(i);
            query.bindValue(first + i, stored(values.at(c.field), c));
        }
    }

    QVector<Column> m_columns;
    int m_rowsPerStatement;
    std::optional<SqliteRowInsert> m_sqlite;
    QSqlQuery m_single;
    QSqlQuery m_batch;
    QVector<QVariantList> m_pending;
};

// The automatic key continues after `highest`: the highest number ever assigned.
void continueAutoKey(const schema::Table& table, const Column& key, qint64 highest) {
    const Sql sql(kMaintConnection);
    if (sql.backend() == Backend::Sqlite) {
        QSqlQuery q =
            sql.execute(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?"), {table.name});
        if (q.next()) {
            if (q.value(0).toLongLong() < highest)
                sql.execute(QStringLiteral("UPDATE sqlite_sequence SET seq=? WHERE name=?"),
                            {highest, table.name});
        } else if (highest > 0) {
            sql.execute(QStringLiteral("INSERT INTO sqlite_sequence (name,seq) VALUES (?,?)"),
                        {table.name, highest});
        }
        return;
    }
    if (highest > 0)
        sql.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?,?),?)"),
                    {table.name, key.name, highest});
}

ImportedTable importTable(const schema::Table& table, const QString& path, OperationReport& report) {
    // Read and written start at 0 and the error at empty; they stay so when the import fails.
    ImportedTable result{table.name, QFileInfo(path).fileName(), 0, 0, {}};
    report.setStatus(QStringLiteral("Paradox tábla átvétele: ") + result.file);
    try {
        paradox::ParadoxTable source = paradox::ParadoxTable::open(path);
        const QVector<Column> columns = plannedColumns(table, source.fields());
        // Points into columns, which is not changed after this, so the pointer stays valid; if
        // several columns are automatic keys, the last one wins.
        const Column* autoKey = nullptr;
        for (const Column& c : columns)
            if (c.autoKey)
                autoKey = &c;

        // Table creation, inserts, key continuation and the count all run before the single
        // commit.
        MaintTransaction transaction;
        executeStatement(createSql(table, columns));
        RowWriter writer(table, columns, kPostgresRowsPerStatement);
        // Starts from the header's value and rises to the largest key actually read, so the
        // sequence continues past both.
        qint64 highestKey = source.autoIncrement();
        QVariantList values;
        int read = 0;
        while (source.next(values)) {
            ++read;
            if (autoKey && !values.at(autoKey->field).isNull())
                highestKey = std::max<qint64>(highestKey, values.at(autoKey->field).toLongLong());
            writer.add(values);
        }
        writer.finish();
        if (autoKey)
            continueAutoKey(table, *autoKey, highestKey);
        // Counted from the new table rather than taken from the rows read, so the summary can show
        // a difference between the two.
        const int written = Sql(kMaintConnection)
                                .scalarInteger(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table.name), 0);
        transaction.commit();
        result.read = read;
        result.written = written;
    } catch (const paradox::ParadoxError& e) {
        result.error = e.message();
    } catch (const AppError& e) {
        result.error = e.message();
    }
    if (!result.error.isEmpty())
        report.showError(QStringLiteral("A(z) %1 tábla nem vehető át:\n%2").arg(result.file, result.error));
    return result;
}

// A registry table that the folder lacked or that failed, created as a new store has it.
void createEmpty(const schema::Table& table) {
    // Uses the schema's own create statement, not the column plan, followed by its seed statements
    // in one transaction.
    MaintTransaction transaction;
    executeStatement(schema::createTableSql(table));
    for (const QString& statement : table.seedStatements)
        executeStatement(statement);
    transaction.commit();
}

} // namespace

bool holdsParadoxRegistry(const QString& folder) {
    // A folder counts as a registry when it holds ravaru.DB in any letter case; an empty folder
    // string is rejected without listing anything.
    return !folder.isEmpty() && !tableFileIn(folder, QStringLiteral("ravaru")).isEmpty();
}

QVector<ImportedTable> importParadoxFolder(const QString& folder, OperationReport& report) {
    QVector<std::pair<const schema::Table*, QString>> found;
    for (const schema::Table& table : schema::tables()) {
        const QString path = tableFileIn(folder, table.name);
        if (!path.isEmpty())
            found.append({&table, path});
    }
    // One progress step for each table found, plus one for the pass that creates missing tables.
    report.setProgressMaximum(static_cast<int>(found.size()) + 1);
    QVector<ImportedTable> imported;
    for (const auto& [table, path] : found) {
        report.stepProgress();
        imported.append(importTable(*table, path, report));
    }
    // Listed after the imports, so only Existing-origin tables that are still absent are created
    // empty.
    const QStringList present = storeTables(kMaintConnection);
    for (const schema::Table& table : schema::tables())
        if (table.origin == schema::Origin::Existing && !present.contains(table.name))
            createEmpty(table);
    report.stepProgress();
    report.showMessage(importSummary(imported));
    report.resetProgress();
    return imported;
}

// One header line, then one line per table with its read and written counts and, when there is
// one, its error.
QString importSummary(const QVector<ImportedTable>& tables) {
    QStringList lines{QStringLiteral("Paradox adatok átvétele kész.")};
    for (const ImportedTable& t : tables) {
        QString line =
            QStringLiteral("%1: %2 sor beolvasva, %3 sor átírva").arg(t.name).arg(t.read).arg(t.written);
        if (!t.error.isEmpty())
            line += QStringLiteral(" (hiba: %1)").arg(t.error);
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace ravaru
