#pragma once
// Stores as older versions of the registry left them, and what the maintenance tests read
// back from a store. Used on the test's own connection "Ravaru".

#include "common/sql.h"
#include "data/schema.h"
#include "data/store.h"
#include "maint/index_rebuild.h"
#include "maint/operation_report.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/table_layout.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace ravaru::test {

// Columns missing from a table of an older store: table name → column names.
using MissingColumns = QHash<QString, QStringList>;

// The CREATE TABLE statement of a table without the missing columns; `keyed` false leaves
// out the key, as in stores whose key was lost.
inline QString oldTableSql(const schema::Table& table, const QStringList& missing, bool keyed) {
    schema::Table old = table;
    old.fields.clear();
    for (const schema::Field& f : table.fields)
        if (!missing.contains(f.name))
            old.fields.append(f);
    QString sql = schema::createTableSql(old);
    if (!keyed) {
        static const QRegularExpression key(QStringLiteral(",\\n(PRIMARY KEY|UNIQUE) \\([^)]*\\)\\);$"));
        sql.replace(key, QStringLiteral(");"));
    }
    return sql;
}

// Creates the tables that every store holds from its start, without their secondary indexes,
// the beallit and tulajdonos rows, and three registry records.
inline void createOldStore(const MissingColumns& missing = {}, bool ravaruKeyed = true) {
    const Sql sql;
    for (const schema::Table& t : schema::tables()) {
        if (t.origin != schema::Origin::Existing)
            continue;
        sql.execute(oldTableSql(t, missing.value(t.name), ravaruKeyed || t.name != QLatin1String("ravaru")));
    }
    sql.execute(missing.value(QStringLiteral("beallit")).contains(QStringLiteral("elvalaszto"))
                    ? QStringLiteral("INSERT INTO beallit (vanbelep) VALUES ('N');")
                    : QStringLiteral("INSERT INTO beallit (vanbelep,elvalaszto) VALUES ('N','-');"));
    sql.execute(QStringLiteral("INSERT INTO tulajdonos (tulajdonos) VALUES ('Hivatal');"));
    sql.execute(QStringLiteral(
        "INSERT INTO ravaru (ravaru,ev,targy,dat_erk) VALUES (1,2023,'Árvíztűrő','03/15/2023');"));
    sql.execute(QStringLiteral(
        "INSERT INTO ravaru (ravaru,ev,targy,dat_erk) VALUES (1,2024,'Kérelem','01/02/2024');"));
    sql.execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy) VALUES (2,2024,'Levél');"));
}

// The key and the secondary indexes of a table as "key(a,b)" or "unique(a)" and
// "name(field)" or "name(field DESC)", sorted.
inline QStringList indexLayout(const QString& table) {
    const Sql sql;
    QStringList out;
    if (sql.backend() == Backend::Sqlite) {
        QStringList key;
        QSqlQuery columns = sql.query(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE pk>0 "
                                                     "ORDER BY pk")
                                          .arg(table));
        while (columns.next())
            key.append(columns.value(0).toString());
        if (!key.isEmpty())
            out.append(QStringLiteral("key(%1)").arg(key.join(QLatin1Char(','))));
        QSqlQuery indexes =
            sql.query(QStringLiteral("SELECT name, origin FROM pragma_index_list('%1')").arg(table));
        while (indexes.next()) {
            const QString name = indexes.value(0).toString();
            const QString origin = indexes.value(1).toString();
            if (origin == QLatin1String("pk"))
                continue;
            QStringList parts;
            QSqlQuery info = sql.query(
                QStringLiteral(
                    "SELECT name, \"desc\" FROM pragma_index_xinfo('%1') WHERE key=1 ORDER BY seqno")
                    .arg(name));
            while (info.next())
                parts.append(info.value(0).toString() +
                             (info.value(1).toInt() ? QStringLiteral(" DESC") : QString()));
            out.append((origin == QLatin1String("u") ? QStringLiteral("unique") : name) + QLatin1Char('(') +
                       parts.join(QLatin1Char(',')) + QLatin1Char(')'));
        }
    } else {
        QSqlQuery keys =
            sql.query(QStringLiteral("SELECT contype, pg_get_constraintdef(oid) FROM pg_constraint "
                                     "WHERE conrelid='%1'::regclass AND contype IN ('p','u')")
                          .arg(table));
        static const QRegularExpression inner(QStringLiteral("\\((.*)\\)"));
        while (keys.next())
            out.append((keys.value(0).toString() == QLatin1String("p") ? QStringLiteral("key")
                                                                       : QStringLiteral("unique")) +
                       QLatin1Char('(') +
                       inner.match(keys.value(1).toString()).captured(1).remove(QLatin1Char(' ')) +
                       QLatin1Char(')'));
        QSqlQuery indexes = sql.query(
            QStringLiteral("SELECT i.indexname, i.indexdef FROM pg_indexes i WHERE i.tablename='%1' AND "
                           "i.schemaname=current_schema() AND NOT EXISTS (SELECT 1 FROM pg_constraint c "
                           "WHERE c.conrelid='%1'::regclass AND c.conname=i.indexname) AND i.indexname NOT "
                           "LIKE '%trigram'") // the quick search's, outside the schema (dbtest_search_text)
                .arg(table));
        while (indexes.next())
            out.append(indexes.value(0).toString() + QLatin1Char('(') +
                       inner.match(indexes.value(1).toString())
                           .captured(1)
                           .replace(QStringLiteral(", "), QStringLiteral(",")) +
                       QLatin1Char(')'));
    }
    out.sort();
    return out;
}

// The key and indexes the schema gives a table, in the form of indexLayout().
inline QStringList schemaIndexLayout(const QString& table) {
    const schema::Table* t = schema::table(table);
    QStringList out{(t->keyMayBeEmpty ? QStringLiteral("unique(") : QStringLiteral("key(")) +
                    t->primaryKey.join(QLatin1Char(',')) + QLatin1Char(')')};
    for (const schema::Index& i : t->indexes)
        if (schema::hasIndex(i, Sql().backend()))
            out.append(i.name + QLatin1Char('(') + i.field +
                       (i.descending ? QStringLiteral(" DESC") : QString()) + QLatin1Char(')'));
    out.sort();
    return out;
}

// Every table of the store with its layout, key, indexes and rows: equal snapshots mean an
// unchanged store.
inline QString storeSnapshot() {
    QStringList tables = storeTables(kRavaruConnection);
    tables.sort();
    QStringList out;
    for (const QString& t : tables) {
        const QStringList layout = tableLayout(t);
        QStringList order;
        for (int i = 1; i <= layout.size(); ++i)
            order.append(QString::number(i));
        out.append(t + QStringLiteral(": ") + layout.join(QStringLiteral(", ")));
        out.append(QStringLiteral("  ") + indexLayout(t).join(QStringLiteral(", ")));
        out.append(
            QStringLiteral("  ") +
            queryText(QStringLiteral("SELECT * FROM %1 ORDER BY %2;").arg(t, order.join(QLatin1Char(',')))));
    }
    return out.join(QLatin1Char('\n'));
}

// Records what an operation reports, one line per call.
class RecordingReport : public OperationReport {
public:
    QStringList lines;
    void setStatus(const QString& text) override { lines.append(QStringLiteral("status: ") + text); }
    void setProgressMaximum(int maximum) override { lines.append(QStringLiteral("max: %1").arg(maximum)); }
    void stepProgress() override { lines.append(QStringLiteral("step")); }
    void resetProgress() override { lines.append(QStringLiteral("reset")); }
    void showError(const QString& text) override { lines.append(QStringLiteral("error: ") + text); }
    void showMessage(const QString& text) override { lines.append(QStringLiteral("message: ") + text); }
};

} // namespace ravaru::test
