/*
 * Fills the registry table with generated records for benchmarks. One prepared INSERT is bound
 * anew for each record inside one transaction on the program's own connection, so all rows appear
 * at the commit.
 */
#include "bench/sample_records.h"

#include "common/sql.h"

#include <QDate>
#include <QSqlQuery>

namespace ravaru::bench {

void insertSampleRecords(int count) {
    const Sql sql;
    QSqlDatabase db = sql.openDatabase();
    db.transaction();
    // The last three flags are literal 'N', so only the first sixteen columns take bound values,
    // one for each entry of the values list below.
    QSqlQuery insert = sql.prepare(QStringLiteral(
        "INSERT INTO ravaru (ravaru,ev,az1,az2,irany,targy,kitol,hova,tarolo,dat_erk,dat_hatid,intezkedesre,"
        "hivszam,tetelszam,gyujtos,filenev,nyomtatni,kiadva,torolve) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'N','N','N');"));
    const QDate first(2024, 1, 1);
    for (int i = 1; i <= count; ++i) {
        // The values cycle with i. For example, i = 401 gives az1 1, az2 2, irany 2, and dat_erk
        // 2024-02-06 (401 % 365 = 36 days after January 1), with dat_hatid 30 days later.
        const QVariantList values{i,
                                  2024,
                                  i % 100,
                                  i % 7,
                                  i % 3,
                                  QStringLiteral("Árvíztűrő tükörfúrógép beszerzése, %1. ütem").arg(i),
                                  QStringLiteral("Őrségi Űrkutató Hivatal %1").arg(i % 50),
                                  QStringLiteral("Kiss Ödön ügyintéző"),
                                  QStringLiteral("Irattár %1. polc").arg(i % 40),
                                  first.addDays(i % 365),
                                  first.addDays(i % 365 + 30),
                                  QStringLiteral("Válaszlevél megírása és postázása"),
                                  QStringLiteral("HIV-%1/2024").arg(i),
                                  QStringLiteral("T-%1").arg(i % 900),
                                  QStringLiteral("N"),
                                  QStringLiteral("/srv/iratok/2024/%1.pdf").arg(i)};
        // Binding by position from 0 relies on this list keeping the order of the column list in
        // the INSERT.
        for (int v = 0; v < values.size(); ++v)
            insert.bindValue(v, values.at(v));
        Sql::exec(insert);
    }
    db.commit();
}

} // namespace ravaru::bench
