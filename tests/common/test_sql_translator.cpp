/*
 * Checks translateSql, which rewrites the application's SQL for the chosen backend. A SqlDialect
 * carries the backend and the names of the date columns. A quoted MM/DD/YYYY literal becomes an
 * ISO date only where it is assigned to, compared with or inserted into one of those columns. An
 * empty literal that is assigned or inserted becomes NULL, while one used in a WHERE comparison
 * stays. CHAR and AUTOINC map to each backend's types, SQLite adds a length CHECK, and an optional
 * third argument adds a COLLATE clause to text columns. On Postgres, a LIKE without ESCAPE gains
 * an empty one, and ORDER BY items get explicit NULLS placement.
 */
#include "common/sql_translator.h"
#include "common/text_collation_sql.h"

#include <QtTest>

using namespace ravaru;

class TestSqlTranslator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void translates_data() {
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");

        QTest::newRow("date literal in SET")
            << false << "UPDATE ravaru SET dat_figy='03/15/2024',figy_szoveg='x';"
            << "UPDATE ravaru SET dat_figy='2024-03-15',figy_szoveg='x';";
        QTest::newRow("between dates") << false << "WHERE dat_erk BETWEEN '01/02/2024' AND '12/31/2024';"
                                       << "WHERE dat_erk BETWEEN '2024-01-02' AND '2024-12-31';";
        // hivszam is not a listed date column, so its date-looking value stays as written.
        QTest::newRow("date-looking text stays text") << false << "UPDATE ravaru SET hivszam='03/15/2024';"
                                                      << "UPDATE ravaru SET hivszam='03/15/2024';";
        // In an INSERT, values are matched to columns by position: the second value goes to
        // dat_erk and is converted, the third goes to targy and is kept.
        QTest::newRow("insert by position")
            << false << "INSERT INTO ravaru (ravaru,dat_erk,targy) VALUES (1,'03/15/2024','03/15/2024');"
            << "INSERT INTO ravaru (ravaru,dat_erk,targy) VALUES (1,'2024-03-15','03/15/2024');";
        // A table prefix on the column still counts as the date column.
        QTest::newRow("qualified date column") << false << "WHERE ravaru.dat_hatid<'02/29/2024'"
                                               << "WHERE ravaru.dat_hatid<'2024-02-29'";
        QTest::newRow("empty text assigned")
            << false << "UPDATE ravaru SET kiadva_kinek='',targy='a' WHERE kitol='';"
            << "UPDATE ravaru SET kiadva_kinek=NULL,targy='a' WHERE kitol='';";
        QTest::newRow("empty text inserted") << false << "INSERT INTO tulajdonos (tulajdonos) VALUES ('');"
                                             << "INSERT INTO tulajdonos (tulajdonos) VALUES (NULL);";
        // Doubled quotes and keywords inside a literal are text, so nothing in it is rewritten.
        QTest::newRow("quotes and keywords inside literals")
            << false << "UPDATE ravaru SET targy='O''Brien SET x='''' WHERE' WHERE ravaru=1;"
            << "UPDATE ravaru SET targy='O''Brien SET x='''' WHERE' WHERE ravaru=1;";
        // On SQLite, AUTOINC becomes an INTEGER PRIMARY KEY AUTOINCREMENT column, so the separate
        // PRIMARY KEY clause is dropped, leaving "  );" as the closing line.
        QTest::newRow("sqlite char and autoinc")
            << false
            << "CREATE TABLE statusz(\n statusz AUTOINC,\n statusz_nev CHAR(25),\n kesz CHAR(1),\nPRIMARY "
               "KEY (statusz));"
            << "CREATE TABLE statusz(\n statusz INTEGER PRIMARY KEY AUTOINCREMENT,\n statusz_nev VARCHAR(25) "
               "CHECK(length(statusz_nev)<=25),\n kesz VARCHAR(1) CHECK(length(kesz)<=1)\n  );";
        QTest::newRow("sqlite alter add char")
            << false << "ALTER TABLE ravaru ADD felhasznalo CHAR(15);"
            << "ALTER TABLE ravaru ADD felhasznalo VARCHAR(15) CHECK(length(felhasznalo)<=15);";
        QTest::newRow("postgres char and autoinc")
            << true << "CREATE TABLE vkod(\n azon AUTOINC,\n vkod CHAR(7),\nPRIMARY KEY (azon));"
            << "CREATE TABLE vkod(\n azon SERIAL,\n vkod VARCHAR(7),\nPRIMARY KEY (azon));";
        // The added ESCAPE '' keeps a backslash in the pattern literal; a LIKE that already has
        // its own ESCAPE is left unchanged.
        QTest::newRow("postgres like has no escape character")
            << true << "WHERE (UPPER(targy) LIKE '%A\\B%') OR (x LIKE 'y' ESCAPE '!')"
            << "WHERE (UPPER(targy) LIKE '%A\\B%' ESCAPE '') OR (x LIKE 'y' ESCAPE '!')";
        QTest::newRow("postgres nulls first")
            << true << "SELECT DISTINCT kitol FROM ravaru WHERE torolve='N' ORDER BY 1;"
            << "SELECT DISTINCT kitol FROM ravaru WHERE torolve='N' ORDER BY 1 NULLS FIRST;";
        // Ascending items get NULLS FIRST and DESC items get NULLS LAST.
        QTest::newRow("postgres order list")
            << true << "ORDER BY ravaru.ev,ravaru.ravaru DESC"
            << "ORDER BY ravaru.ev NULLS FIRST,ravaru.ravaru DESC NULLS LAST";
        QTest::newRow("sqlite order unchanged") << false << "ORDER BY hova, ravaru;"
                                                << "ORDER BY hova, ravaru;";
        // Text after "--" up to the end of the line is a comment, so the SET inside it is not
        // translated.
        QTest::newRow("comment kept") << false << "-- SET x=''\nSELECT 1"
                                      << "-- SET x=''\nSELECT 1";
    }

    void translates() {
        QFETCH(bool, postgres);
        QFETCH(QString, in);
        QFETCH(QString, out);
        // Only these three columns count as dates.
        SqlDialect dialect{
            postgres ? Backend::Postgres : Backend::Sqlite,
            {QStringLiteral("dat_erk"), QStringLiteral("dat_hatid"), QStringLiteral("dat_figy")}};
        QCOMPARE(translateSql(in, dialect), out);
    }

    // Text columns are declared in the connection's text collation, before SQLite's width check.
    void textColumnsInTheCollation() {
        const QString create = QStringLiteral("CREATE TABLE t(\n a CHAR(25),\n b INT);");
        // COLLATE is placed before SQLite's CHECK, and the collation name is inserted exactly as
        // given, quotes included.
        QCOMPARE(translateSql(create, SqlDialect{Backend::Sqlite, {}}, QStringLiteral("hungarian")),
                 QStringLiteral(
                     "CREATE TABLE t(\n a VARCHAR(25) COLLATE hungarian CHECK(length(a)<=25),\n b INT);"));
        QCOMPARE(translateSql(QStringLiteral("ALTER TABLE t ADD c CHAR(5);"),
                              SqlDialect{Backend::Postgres, {}}, QStringLiteral("\"hu-HU-x-icu\"")),
                 QStringLiteral("ALTER TABLE t ADD c VARCHAR(5) COLLATE \"hu-HU-x-icu\";"));
        // An empty collation adds no clause.
        QCOMPARE(translateSql(create, SqlDialect{Backend::Postgres, {}}, QString()),
                 QStringLiteral("CREATE TABLE t(\n a VARCHAR(25),\n b INT);"));
    }
};

QTEST_GUILESS_MAIN(TestSqlTranslator)
#include "test_sql_translator.moc"
