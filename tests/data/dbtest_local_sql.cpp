// The statements that the registry program and the maintenance tool issue, run as written
// on the backend under test, with their effect read back.
#include "common/app_error.h"
#include "common/sql.h"
#include "data/store.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QtTest>

using namespace ravaru;

namespace {

// Begins with DELETE, so every data row starts from the same four records whatever earlier rows
// changed in the shared store. Record number 1 exists in both 2023 and 2024, to show that a
// condition keeps to one year. The texts carry a doubled quote, %, _ and a backslash for the
// search rows. Dates are written as MM/DD/YYYY.
const char* const kFixture[] = {
    "DELETE FROM ravaru;",
    "INSERT INTO ravaru (ravaru,ev,az1,az2,targy,kitol,irany,nyomtatni,torolve,dat_erk,projekt_nev,statusz) "
    "VALUES (1,2024,1,1,'Árvíztűrő tükörfúrógép','Kovács Éva',0,'N','N','03/15/2024','Híd',1);",
    "INSERT INTO ravaru (ravaru,ev,az1,az2,targy,kitol,irany,nyomtatni,torolve,dat_erk,projekt_nev,statusz) "
    "VALUES (2,2024,1,2,'O''Brien levele 50% _kész_','',1,'I','N','03/20/2024','',3);",
    "INSERT INTO ravaru (ravaru,ev,az1,targy,irany,nyomtatni,torolve,dat_erk,statusz) "
    "VALUES (7,2024,5,'C:\\a\\b.doc',2,'N','N','12/31/2024',2);",
    "INSERT INTO ravaru (ravaru,ev,az1,targy,irany,nyomtatni,torolve,dat_erk) "
    "VALUES (1,2023,1,'Tavalyi',0,'N','N','01/01/2023');",
};

// Lists every record's print mark, ordered by year and then by number, so each expected text
// begins with 1|2023.
const QString kMarks = QStringLiteral("SELECT ravaru,ev,nyomtatni FROM ravaru ORDER BY ev,ravaru;");
// The condition names the year, so a record command on record 1 of 2024 leaves record 1 of 2023
// alone.
const QString kRecordOne = QStringLiteral(" WHERE ravaru=1 AND (ev=2024);");

} // namespace

// The store is opened once for the whole class. Each data row reloads the fixture, and
// upgradeStatements, the last slot to run, rebuilds tables for itself.
class TestLocalSql : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;

    // Only ravaru is reset here; statusz and the other tables keep what the new store was created
    // with.
    void loadFixture() {
        for (const char* statement : kFixture)
            Sql().execute(QString::fromUtf8(statement));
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

    // In the expected texts, rows are separated by ';', columns by '|', NULL appears as NULL, and
    // no rows gives an empty text. An empty change runs nothing before the check.
    void statements_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");

        // Numbering
        QTest::newRow("next sequence") << ""
                                       << "SELECT MAX(ravaru) FROM ravaru WHERE ev=2024;"
                                       << "7";
        // A year without records gives NULL rather than 0.
        QTest::newRow("empty year gives NULL") << ""
                                               << "SELECT MAX(ravaru) FROM ravaru WHERE ev=2025;"
                                               << "NULL";
        // Record 7 has az1 5, the highest in 2024.
        QTest::newRow("next main number") << ""
                                          << "SELECT MAX(az1) FROM ravaru WHERE ev=2024;"
                                          << "5";
        // Records 1 and 2 of 2024 have az1 1 and az2 1 and 2, so the maximum is 2; record 7 has no
        // az2.
        QTest::newRow("next sub number")
            << ""
            << "SELECT MAX(az2) AS maxaz2 FROM ravaru WHERE (az1=1) AND (ev=2024);"
            << "2";

        // Record commands: the record condition touches one year only
        QTest::newRow("mark one record") << "UPDATE ravaru SET nyomtatni='I'" + kRecordOne << kMarks
                                         << "1|2023|N;1|2024|I;2|2024|I;7|2024|N";
        // The date goes in as 03/15/2024 and reads back as 2024-03-15.
        QTest::newRow("hand out")
            << "UPDATE ravaru SET kiadva='I',dat_kiadva='03/15/2024',kiadva_kinek='Nagy Ödön'" + kRecordOne
            << "SELECT ravaru,ev,kiadva,dat_kiadva,kiadva_kinek FROM ravaru WHERE kiadva='I';"
            << "1|2024|I|2024-03-15|Nagy Ödön";
        // An empty kiadva_kinek reads back as NULL.
        QTest::newRow("hand out to nobody")
            << "UPDATE ravaru SET kiadva='I',dat_kiadva='03/15/2024',kiadva_kinek=''" + kRecordOne
            << "SELECT kiadva_kinek FROM ravaru WHERE kiadva='I';"
            << "NULL";
        QTest::newRow("take back") << "UPDATE ravaru SET kiadva='N',dat_kiadva=NULL,kiadva_kinek=NULL" +
                                          kRecordOne
                                   << "SELECT kiadva,dat_kiadva,kiadva_kinek FROM ravaru" + kRecordOne
                                   << "N|NULL|NULL";
        // 02/29/2024 is accepted because 2024 is a leap year, and the empty reminder text reads
        // back as NULL.
        QTest::newRow("reminder with empty text")
            << "UPDATE ravaru SET dat_figy='02/29/2024',figy_szoveg=''" + kRecordOne
            << "SELECT dat_figy,figy_szoveg FROM ravaru" + kRecordOne << "2024-02-29|NULL";
        // The 2023 record got no statusz in the fixture, so it stays NULL.
        QTest::newRow("status") << "UPDATE ravaru SET statusz=2 WHERE (ravaru=1) AND (ev=2024);"
                                << "SELECT ev,statusz FROM ravaru WHERE ravaru=1 ORDER BY ev;"
                                << "2023|NULL;2024|2";
        // The record condition here has spaces around the = and still removes only the 2024
        // record.
        QTest::newRow("delete") << "DELETE FROM ravaru WHERE (ravaru=1) AND (ev = 2024);"
                                << "SELECT ravaru,ev FROM ravaru ORDER BY ev,ravaru;"
                                << "1|2023;2|2024;7|2024";
        // The doubled quote is stored as one quote, and % is an ordinary character outside LIKE.
        QTest::newRow("attach path with quote")
            << "UPDATE ravaru SET filenev='/home/éva/O''Brien 100%.pdf'" + kRecordOne
            << "SELECT filenev FROM ravaru" + kRecordOne << "/home/éva/O'Brien 100%.pdf";

        // Print marking
        QTest::newRow("clear all marks")
            << "UPDATE ravaru SET nyomtatni='N';" << kMarks << "1|2023|N;1|2024|N;2|2024|N;7|2024|N";
        // az1=1 has no year condition, so it marks 1/2023, 1/2024 and 2/2024.
        QTest::newRow("main number") << "UPDATE ravaru SET nyomtatni='I' WHERE az1=1;" << kMarks
                                     << "1|2023|I;1|2024|I;2|2024|I;7|2024|N";
        // Record 1 of 2023 falls outside 2 to 7, so no year condition is needed to leave it
        // unmarked.
        QTest::newRow("sequence range") << "UPDATE ravaru SET nyomtatni='I' WHERE ravaru BETWEEN 2 AND 7;"
                                        << kMarks << "1|2023|N;1|2024|N;2|2024|I;7|2024|I";
        // Marks are cleared first because record 2 starts marked 'I'. A BETWEEN whose low end is
        // above its high end matches no row.
        QTest::newRow("reversed range marks nothing")
            << "UPDATE ravaru SET nyomtatni='N';UPDATE ravaru SET nyomtatni='I' WHERE ravaru BETWEEN 7 AND 2;"
            << kMarks << "1|2023|N;1|2024|N;2|2024|N;7|2024|N";
        QTest::newRow("incoming of every year") << "UPDATE ravaru SET nyomtatni='I' WHERE irany=0;" << kMarks
                                                << "1|2023|I;1|2024|I;2|2024|I;7|2024|N";
        QTest::newRow("by project") << "UPDATE ravaru SET nyomtatni='I' WHERE projekt_nev='Híd';" << kMarks
                                    << "1|2023|N;1|2024|I;2|2024|I;7|2024|N";
        // Record 2's empty projekt_nev is not matched by '', so after clearing nothing gets
        // marked.
        QTest::newRow("empty choice marks nothing")
            << "UPDATE ravaru SET nyomtatni='N';UPDATE ravaru SET nyomtatni='I' WHERE projekt_nev='';"
            << kMarks << "1|2023|N;1|2024|N;2|2024|N;7|2024|N";
        // 03/15/2024 lies before the start of the period, so of the 2024 records only 2 (03/20)
        // and 7 (12/31) are marked.
        QTest::newRow("period")
            << "UPDATE ravaru SET nyomtatni='I' WHERE dat_erk BETWEEN '03/20/2024' AND '12/31/2024';"
            << kMarks << "1|2023|N;1|2024|N;2|2024|I;7|2024|I";
        // Record 2's empty value comes first, as NULL, before "Híd".
        QTest::newRow("chooser values, empty first")
            << ""
            << "SELECT projekt_nev FROM ravaru WHERE torolve='N'\nGROUP BY projekt_nev\nORDER BY 1;"
            << "NULL;Híd";
        QTest::newRow("distinct, empty first")
            << ""
            << "SELECT DISTINCT kitol FROM ravaru WHERE torolve='N' ORDER BY 1;"
            << "NULL;Kovács Éva";

        // Searching: Hungarian letters fold in UPPER; LIKE itself keeps letter case
        QTest::newRow("upper folds Hungarian")
            << ""
            << "SELECT UPPER(targy) FROM ravaru" + kRecordOne << "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP";
        // UPPER turns "tükör" in record 1's subject into "TÜKÖR", so the upper-case pattern
        // matches it.
        QTest::newRow("quick search")
            << ""
            << "SELECT ravaru FROM ravaru WHERE (ev=2024) AND ((UPPER(targy) LIKE '%TÜKÖR%') "
               "OR (UPPER(kitol) LIKE '%TÜKÖR%')) ORDER BY ravaru;"
            << "1";
        QTest::newRow("search by sender, lower case typed")
            << ""
            << "SELECT ravaru FROM ravaru WHERE UPPER(kitol) LIKE '%ÉVA%';"
            << "1";
        // Without UPPER the lower-case subject does not match, so no row is returned.
        QTest::newRow("like keeps letter case") << ""
                                                << "SELECT ravaru FROM ravaru WHERE targy LIKE '%TÜKÖR%';"
                                                << "";
        QTest::newRow("apostrophe in search")
            << ""
            << "SELECT ravaru FROM ravaru WHERE UPPER(targy) LIKE '%O''BRIEN%';"
            << "2";
        // In '%50%_KÉSZ_%' each % and _ is a wildcard, and the pattern still matches record 2's
        // "50% _KÉSZ_".
        QTest::newRow("percent and underscore are wildcards")
            << ""
            << "SELECT ravaru FROM ravaru WHERE UPPER(targy) LIKE '%50%_KÉSZ_%' ORDER BY 1;"
            << "2";
        // The C++ "\\B" is the SQL text \B, matched as it stands, so it finds record 7's
        // 'C:\a\b.doc' ending.
        QTest::newRow("backslash is no escape")
            << ""
            << "SELECT ravaru FROM ravaru WHERE UPPER(targy) LIKE '%\\B.DOC';"
            << "7";

        // The registry list
        QTest::newRow("list query") << ""
                                    << "SELECT\n ravaru.ravaru,\n tipus.tipus_nev,\n "
                                       "statusz.statusz_nev\nFROM ravaru\n LEFT OUTER JOIN tipus ON "
                                       "(ravaru.tipus=tipus.tipus)\n LEFT OUTER JOIN statusz ON "
                                       "(ravaru.statusz=statusz.statusz)\nWHERE "
                                       "(ev=2024) and (irany=0)\nORDER BY ravaru.ev,ravaru.ravaru;"
                                    << "1|NULL|Beérkezett";
        // Only record 1 of 2024 sits on 03/15/2024 and the 2023 record comes earlier, so 2 and 7
        // are counted.
        QTest::newRow("date comparison") << ""
                                         << "SELECT COUNT(*) FROM ravaru WHERE dat_erk > '03/15/2024';"
                                         << "2";
        // As dates, 01/01/2023 comes first, then 03/15, 03/20 and 12/31 of 2024.
        QTest::newRow("order by a date") << ""
                                         << "SELECT ravaru,ev FROM ravaru ORDER BY dat_erk;"
                                         << "1|2023;1|2024;2|2024;7|2024";
    }

    // The change is split at each ';' and every part runs as a statement of its own, with its ';'
    // put back.
    void statements() {
        QFETCH(QString, change);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        loadFixture();
        for (const QString& statement : change.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Sql().execute(statement + QLatin1Char(';'));
        QCOMPARE(test::queryText(check), expected);
    }

    // An empty mentions matches any message, for errors where no particular word is checked.
    void engineErrors_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("unknown column") << "SELECT nincsilyen FROM ravaru;"
                                        << "nincsilyen";
        QTest::newRow("duplicate key") << "INSERT INTO ravaru (ravaru,ev) VALUES (1,2024);"
                                       << "";
        // 51 characters are one more than the 50 that widthIsCharacters shows to fit in tarolo.
        QTest::newRow("text wider than its field")
            << "UPDATE ravaru SET tarolo='" + QString(51, QChar(u'ő')) + "' WHERE ravaru=7;"
            << "";
        QTest::newRow("missing table") << "SELECT * FROM nincs_tabla;"
                                       << "nincs_tabla";
    }

    // The statement must throw DbError with a non-empty message that contains mentions; if it
    // runs, the test fails.
    void engineErrors() {
        QFETCH(QString, statement);
        QFETCH(QString, mentions);
        loadFixture();
        try {
            Sql().execute(statement);
            QFAIL("the engine accepted the statement");
        } catch (const DbError& e) {
            QVERIFY(!e.message().isEmpty());
            QVERIFY2(e.message().contains(mentions), qPrintable(e.message()));
        }
    }

    void widthIsCharacters() {
        loadFixture();
        // Each ű takes two bytes in UTF-8, so 50 of them make 100 bytes. The column still takes
        // them, which shows that its width counts characters.
        Sql().execute("UPDATE ravaru SET tarolo='" + QString(50, QChar(u'ű')) + "' WHERE ravaru=7;");
        QCOMPARE(test::queryText("SELECT tarolo FROM ravaru WHERE ravaru=7;"), QString(50, QChar(u'ű')));
    }

    // The schema upgrade's statements on a store of an older layout.
    void upgradeStatements() {
        // Drops three tables and rebuilds them in an older layout, then runs the upgrade's
        // statements on them. As the last slot, it changes no other test's store.
        Sql sql;
        sql.execute("DROP TABLE ravaru;");
        sql.execute("DROP TABLE statusz;");
        sql.execute("DROP TABLE beallit;");
        sql.execute(
            "CREATE TABLE ravaru(\n ravaru INT,\n ev INT,\n targy CHAR(255),\nPRIMARY KEY (ravaru,ev));");
        sql.execute("CREATE TABLE beallit(\n beallit AUTOINC,\n vanbelep CHAR(1),\nPRIMARY KEY (beallit));");
        sql.execute("INSERT INTO beallit (vanbelep) VALUES ('N');");
        sql.execute("INSERT INTO ravaru (ravaru,ev,targy) VALUES (1,2020,'régi');");
        sql.execute("INSERT INTO ravaru (ravaru,ev,targy) VALUES (2,2020,'régebbi');");

        sql.execute(
            "CREATE TABLE statusz(\n statusz AUTOINC,\n statusz_nev CHAR(25),\n kesz CHAR(1),\nPRIMARY KEY "
            "(statusz));");
        sql.execute("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Beérkezett','N');");
        sql.execute("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Feldolgozás alatt','N');");
        sql.execute("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Kész','I');");
        // A new column starts out NULL in the existing rows, so each ADD that needs a value is
        // followed by an UPDATE.
        sql.execute("ALTER TABLE ravaru ADD statusz INT;");
        sql.execute("UPDATE ravaru SET statusz=1;");
        sql.execute("ALTER TABLE ravaru ADD kiadva CHAR(1);");
        sql.execute("UPDATE ravaru SET kiadva='N';");
        sql.execute("ALTER TABLE ravaru ADD dat_kiadva DATE;");
        sql.execute("ALTER TABLE ravaru ADD csoport_nev CHAR(25);");
        sql.execute("UPDATE ravaru SET csoport_nev='Alap csoport';");
        sql.execute("ALTER TABLE beallit ADD elvalaszto CHAR(1);");
        sql.execute("UPDATE beallit SET elvalaszto='/';");

        QCOMPARE(test::queryText("SELECT statusz,statusz_nev,kesz FROM statusz ORDER BY statusz;"),
                 QStringLiteral("1|Beérkezett|N;2|Feldolgozás alatt|N;3|Kész|I"));
        QCOMPARE(test::queryText(
                     "SELECT ravaru,statusz,kiadva,dat_kiadva,csoport_nev FROM ravaru ORDER BY ravaru;"),
                 QStringLiteral("1|1|N|NULL|Alap csoport;2|1|N|NULL|Alap csoport"));
        QCOMPARE(test::queryText("SELECT vanbelep,elvalaszto FROM beallit;"), QStringLiteral("N|/"));

        // Added columns keep their width and date type.
        sql.execute("UPDATE ravaru SET dat_kiadva='11/30/2026' WHERE ravaru=1;");
        QCOMPARE(test::queryText(
                     "SELECT dat_kiadva FROM ravaru WHERE dat_kiadva BETWEEN '11/01/2026' AND '12/01/2026';"),
                 QStringLiteral("2026-11-30"));
        // Two characters do not fit in the added CHAR(1) column.
        QVERIFY_THROWS_EXCEPTION(DbError, sql.execute("UPDATE ravaru SET kiadva='II';"));

        // An automatic key is one more than the highest ever assigned.
        sql.execute("DELETE FROM statusz WHERE statusz=3;");
        sql.execute("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Új','N');");
        QCOMPARE(test::queryText("SELECT MAX(statusz) FROM statusz;"), QStringLiteral("4"));
    }
};

QTEST_GUILESS_MAIN(TestLocalSql)
#include "dbtest_local_sql.moc"
