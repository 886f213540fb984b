/*
 * Builds a store in the layout it had before the schema upgrade and fills it with synthetic
 * registry records and clients. For each table of origin Existing, the columns listed by
 * addedColumns() are removed from the schema definition before the table is created. The seed
 * rows, the bulk rows and the indexes are written in one transaction on the MaintBenchBuild
 * connection, and ANALYZE runs after the commit. The engine generates the bulk rows itself, from a
 * recursive CTE on SQLite or generate_series on PostgreSQL, and they go through engineExecute;
 * schema statements go through Sql::execute.
 */
#include "bench/maint_bench_old_store.h"

#include "common/connection.h"
#include "common/sql.h"
#include "data/schema.h"
#include "maint/schema_upgrade.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ravaru::bench {

namespace {

// Connection name used by both buildOldStore and engineExecute. The connection opened in
// buildOldStore must still be open whenever engineExecute runs.
const QString kBuilder = QStringLiteral("MaintBenchBuild");

// Scans addedColumns() linearly for this exact table and column pair, so the old layout leaves out
// only the fields the upgrade adds.
bool addedByUpgrade(const QString& table, const QString& column) {
    for (const AddedColumn& added : addedColumns())
        if (added.table == table && added.column == column)
            return true;
    return false;
}

// Fills the {placeholders} of a statement; the engine's "%" operator keeps QString::arg away.
QString filled(QString text, const QList<std::pair<const char*, QString>>& values) {
    // Each {name} is replaced at every occurrence in list order. A name that does not appear
    // leaves the text unchanged.
    for (const auto& [name, value] : values)
        text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), value);
    return text;
}

// A statement over the numbers 1 … count as `n(i)` in the engine's own SQL.
QString overNumbers(Backend backend, int count, const QString& insert, const QString& select) {
    // SQLite counts with a recursive CTE that stops at count, so a count of 3 yields i = 1, 2, 3.
    // The WITH clause precedes the insert text.
    if (backend == Backend::Sqlite)
        return filled(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<{count}) "
                           "{insert} SELECT {select} FROM n"),
            {{"count", QString::number(count)}, {"insert", insert}, {"select", select}});
    // PostgreSQL draws the same numbers from generate_series, aliased to n(i), so the select text
    // is shared by both engines.
    return filled(QStringLiteral("{insert} SELECT {select} FROM generate_series(1,{count}) AS n(i)"),
                  {{"count", QString::number(count)}, {"insert", insert}, {"select", select}});
}

// perYear is a tenth of records, at least 1. With 1000 records it is 100: i=1 becomes number 1 of
// 2015 and i=101 becomes number 1 of 2016. A remainder spills into an eleventh year.
QString recordInsert(Backend backend, int records) {
    // Builds a date by adding a day offset to 2015-01-01. SQLite does this with a modifier string
    // built from the offset, and PostgreSQL adds the integer to a DATE. {days} is filled
    // separately for each date column.
    const QString day = backend == Backend::Sqlite
                            ? QStringLiteral("date('2015-01-01', '+' || ({days}) || ' days')")
                            : QStringLiteral("DATE '2015-01-01' + ({days})");
    // Received dates step by 7 days and wrap after 3650. Deadlines come 30 days later and
    // retention dates 365 days later. For example, i=2 gives offsets 14, 44 and 379.
    const QString select = filled(
        QStringLiteral("(i-1)%{perYear}+1, 2015+(i-1)/{perYear}, i%4999+1, i%7, "
                       "'Kérelem ' || (i%9973) || ' ügyében: tájékoztatás és határidő-módosítás', 'N', "
                       "'Önkormányzat ' || (i%811), 'Címzett Ügyintéző ' || (i%593), "
                       "'Irattár ' || (i%57) || '. polc', {erk}, {hatid}, {megorzes}, 'Előadó ' || (i%41), "
                       "'H-' || i, 'T-' || (i%300), 'N', 'N', i%20, 'Projekt ' || (i%20), i%30, "
                       "'Munkaszám ' || (i%30)"),
        {{"perYear", QString::number(std::max(1, records / 10))},
         {"erk", filled(day, {{"days", QStringLiteral("(i*7)%3650")}})},
         {"hatid", filled(day, {{"days", QStringLiteral("(i*7)%3650+30")}})},
         {"megorzes", filled(day, {{"days", QStringLiteral("(i*7)%3650+365")}})}});
    // The column list has 21 names, and they pair one by one with the 21 select expressions above,
    // in the same order.
    return overNumbers(
        backend, records,
        QStringLiteral("INSERT INTO ravaru (ravaru,ev,az1,az2,targy,gyujtos,kitol,hova,tarolo,dat_erk,"
                       "dat_hatid,dat_megorzes,intezkedesre,hivszam,tetelszam,torolve,nyomtatni,"
                       "projekt,projekt_nev,munkaszam,munkaszam_nev)"),
        select);
}

// Only five columns are listed. The ugyfel key column is not given a value here.
QString clientInsert(Backend backend, int clients) {
    return overNumbers(backend, clients, QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,irsz,varos,cim,ui)"),
                       QStringLiteral("'Ügyfél ' || i, '1' || (i%900+100), 'Város ' || (i%300), "
                                      "'Fő utca ' || (i%200) || '.', 'Kapcsolattartó ' || (i%77)"));
}

// Runs raw SQL on the builder connection, bypassing Sql::execute. On failure it throws DbError
// carrying the engine's text, a newline and the statement itself.
void engineExecute(const QString& statement) {
    QSqlQuery q(Sql(kBuilder).database());
    if (!q.exec(statement))
        throw DbError(engineText(q.lastError()) + QStringLiteral("\n") + statement);
}

} // namespace

// The inner block releases the Sql object and the database handle before Connection::close runs,
// so no handle to the connection outlives it.
void buildOldStore(const DbLocation& location, int records) {
    Connection::open(kBuilder, location, schema::dateColumns());
    {
        const Sql sql(kBuilder);
        QSqlDatabase db = sql.database();
        db.transaction();
        for (const schema::Table& table : schema::tables()) {
            // Tables that the upgrade introduces are not created at all.
            if (table.origin != schema::Origin::Existing)
                continue;
            // Copies the table definition and keeps its fields in their order, except those the
            // upgrade adds.
            schema::Table old = table;
            old.fields.clear();
            for (const schema::Field& field : table.fields)
                if (!addedByUpgrade(table.name, field.name))
                    old.fields.append(field);
            sql.execute(schema::createTableSql(old));
        }
        // One seed row each for beallit and tulajdonos goes in before the bulk rows.
        sql.execute(QStringLiteral("INSERT INTO beallit (vanbelep) VALUES ('N');"));
        sql.execute(QStringLiteral("INSERT INTO tulajdonos (tulajdonos) VALUES ('Polgármesteri Hivatal');"));
        engineExecute(recordInsert(location.backend, records));
        // There is one client per hundred records, at least one. 1,000,000 records give 10,000
        // clients, and 50 records give 1.
        engineExecute(clientInsert(location.backend, std::max(1, records / 100)));
        // Indexes are created after the bulk rows are in, and only for these four tables. Any
        // statement naming idx_intezkedesre is skipped.
        for (const char* name : {"ravaru", "ugyfel", "projekt", "munkaszam"}) {
            const schema::Table& table = *schema::table(QString::fromLatin1(name));
            for (const QString& statement : schema::createIndexSql(table, location.backend))
                if (!statement.contains(QStringLiteral("idx_intezkedesre")))
                    sql.execute(statement);
        }
        db.commit();
        // Runs outside the committed transaction, so the statistics cover all rows written above.
        engineExecute(QStringLiteral("ANALYZE"));
    }
    Connection::close(kBuilder);
}

} // namespace ravaru::bench
