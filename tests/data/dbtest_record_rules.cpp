// Numbering and new-record defaults on the backend under test.
#include "common/sql.h"
#include "data/beallit_table.h"
#include "data/record_rules.h"
#include "data/store.h"
#include "tests/fixtures/test_store.h"

#include <QSqlError>
#include <QtTest>

using namespace ravaru;

class TestRecordRules : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;

    // Replaces every record with the listed ones. Each ';'-separated group gives the ravaru, ev,
    // az1 and az2 of one row, and empty groups are skipped, so an empty string only clears the
    // table.
    static void records(const QString& values) {
        Sql().execute("DELETE FROM ravaru;");
        for (const QString& v : values.split(';', Qt::SkipEmptyParts))
            Sql().execute("INSERT INTO ravaru (ravaru,ev,az1,az2) VALUES (" + v + ");");
    }

private Q_SLOTS:
    void initTestCase() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
    }
    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    void numbering() {
        const Sql sql;
        records("");
        // An empty table starts both the sequence number and the main number at 1.
        QCOMPARE(nextSequenceNumber(sql, 2024), 1);
        QCOMPARE(nextMainNumber(sql, 2024), qint64(1));
        // 2024 gets three rows: sequence numbers 1, 2 and 7, and main numbers 5, 5 and 3. The 2023
        // row's numbers must not count for 2024.
        records("1,2024,5,1;2,2024,5,2;7,2024,3,NULL;40,2023,9,9");
        QCOMPARE(nextSequenceNumber(sql, 2024), 8); // gaps are not refilled
        QCOMPARE(nextSequenceNumber(sql, 2025), 1); // a new year starts again
        // The highest 2024 main number is 5, so the next is 6. The 2023 row's 9 is left out.
        QCOMPARE(nextMainNumber(sql, 2024), qint64(6));
        // Main number 5 already has sub numbers 1 and 2 in 2024, which gives 3.
        QCOMPARE(nextSubNumber(sql, 5, 2024), qint64(3));
        QCOMPARE(nextSubNumber(sql, 3, 2024), qint64(1)); // NULL sub numbers count as none
        QCOMPARE(nextSubNumber(sql, 9, 2024), qint64(1)); // another year's main number
        // Without a main number the sub number still starts at 1.
        QCOMPARE(nextSubNumber(sql, QVariant(), 2024), qint64(1));
        // Years outside the usual range hold no rows, so each starts at 1.
        for (int year : {0, -5, 99999})
            QCOMPARE(nextSequenceNumber(sql, year), 1);
    }

    void subNumbersOfANewMainNumber() {
        const Sql sql;
        records("1,2024,NULL,NULL");
        // The only row has neither a main nor a sub number, so main number 5 starts at 1. It moves
        // on to 2 once a row holds sub number 1 under it.
        QCOMPARE(nextSubNumber(sql, 5, 2024), qint64(1));
        Sql().execute("INSERT INTO ravaru (ravaru,ev,az1,az2) VALUES (2,2024,5,1);");
        QCOMPARE(nextSubNumber(sql, 5, 2024), qint64(2));
    }

    void newRecordOfAnEarlierYear() {
        const Sql sql;
        // The 2023 sequence goes on from 2 to 3, and the 2024 row numbered 1 does not affect it.
        records("1,2023,NULL,NULL;2,2023,NULL,NULL;1,2024,NULL,NULL");
        // Today is a leap day, so the retention date one year on falls back to 28 February.
        const QDate today(2024, 2, 29);
        const NewRecordDefaults d = newRecordDefaults(sql, 2023, QStringLiteral("kovacs.eva.iktato1"), today);
        QCOMPARE(d.ravaru, 3);
        QCOMPARE(d.ev, 2023);
        QCOMPARE(d.datErk, today);
        QCOMPARE(d.datHatid, today);
        QCOMPARE(d.datMegorzes, QDate(2025, 2, 28));
        // The 18-character login is cut to its first 15 characters.
        QCOMPARE(d.felhasznalo, QStringLiteral("kovacs.eva.ikta"));

        // Saved as the edit form saves it, and read back.
        QSqlRecord row = sql.database().record(QStringLiteral("ravaru"));
        applyNewRecordDefaults(row, d);
        QSqlQuery insert(sql.database());
        QStringList names, marks;
        // Only the fields the defaults set are named in the insert. Every other column is left to
        // the table itself.
        for (int i = 0; i < row.count(); ++i)
            if (!row.isNull(i)) {
                names << row.fieldName(i);
                marks << "?";
            }
        QVERIFY(
            insert.prepare("INSERT INTO ravaru (" + names.join(',') + ") VALUES (" + marks.join(',') + ")"));
        for (int i = 0; i < row.count(); ++i)
            if (!row.isNull(i))
                insert.addBindValue(row.value(i));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        QSqlQuery back =
            sql.query("SELECT gyujtos,torolve,nyomtatni,kiadva,irany,statusz,dat_megorzes,felhasznalo "
                      "FROM ravaru WHERE ravaru=3 AND (ev=2023);");
        QVERIFY(back.next());
        // The four flag columns are joined and read back together, and each must be 'N'.
        QCOMPARE(back.value(0).toString() + back.value(1).toString() + back.value(2).toString() +
                     back.value(3).toString(),
                 QStringLiteral("NNNN"));
        QCOMPARE(back.value(4).toInt(), 0);
        QCOMPARE(back.value(5).toInt(), 1);
        QCOMPARE(back.value(6).toDate(), QDate(2025, 2, 28));
        QCOMPARE(back.value(7).toString(), QStringLiteral("kovacs.eva.ikta"));
    }

    void separator() {
        const Sql sql;
        // A fresh store's separator is '/'.
        QCOMPARE(readBeallit(sql).elvalaszto, QStringLiteral("/"));
        sql.execute("UPDATE beallit SET elvalaszto=NULL,vanbelep='I';");
        const BeallitRow row = readBeallit(sql);
        // A NULL separator still reads as '/', and 'I' in vanbelep reads as true.
        QCOMPARE(row.elvalaszto, QStringLiteral("/"));
        QVERIFY(row.vanBelep);
        // A separator that is set is kept as it is, and an empty vanbelep reads as false.
        sql.execute("UPDATE beallit SET elvalaszto='-',vanbelep='';");
        QCOMPARE(readBeallit(sql).elvalaszto, QStringLiteral("-"));
        QVERIFY(!readBeallit(sql).vanBelep);
    }
};

QTEST_GUILESS_MAIN(TestRecordRules)
#include "dbtest_record_rules.moc"
