// The quick search on the column of folded fields finds exactly the rows of the condition on
// the eight fields, and the column follows every change of the fields.
#include "common/connection.h"
#include "common/sql.h"
#include "data/list_query.h"
#include "data/schema.h"
#include "data/search_text.h"
#include "data/store.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace ravaru;

namespace {

// Keys of the rows the statement returns, in its order.
QStringList keysOf(const QString& statement) {
    QStringList out;
    QSqlQuery q = Sql().query(statement);
    while (q.next())
        out.append(q.value(QStringLiteral("ev")).toString() + QLatin1Char('/') +
                   q.value(QStringLiteral("ravaru")).toString());
    return out;
}

int countOf(const ListQuery& query) {
    return int(Sql().scalarInteger(query.countStatement(), -1));
}

ListQuery listOf(const QString& typed, bool searchColumn, Direction direction = Direction::All) {
    ListQuery q;
    q.year = 2024;
    q.direction = direction;
    q.quickSearch = typed;
    q.searchColumn = searchColumn;
    return q;
}

// The rows of the list with the condition as the program writes it and as it runs it.
void compareWithCondition(const QString& typed, Direction direction = Direction::All) {
    const Backend backend = Sql().backend();
    const ListQuery specified = listOf(typed, false, direction);
    const ListQuery fast = listOf(typed, true, direction);
    QCOMPARE(fast.lines(), specified.lines());
    QCOMPARE(keysOf(fast.allRowsStatement(backend)), keysOf(specified.allRowsStatement(backend)));
    QCOMPARE(countOf(fast), countOf(specified));
}

} // namespace

class TestSearchText : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;

    static void insert(int number, int irany, const QVariantList& fields) {
        QVariantList values{number, irany};
        values += fields;
        Sql().execute(
            QStringLiteral("INSERT INTO ravaru (ravaru,ev,irany,targy,kitol,hova,tarolo,intezkedesre,"
                           "hivszam,projekt_nev,munkaszam_nev) VALUES (?,2024,?,?,?,?,?,?,?,?,?);"),
            values);
    }

private Q_SLOTS:
    void initTestCase() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        const QVariant none;
        insert(1, 0, {"Árvíztűrő tükörfúrógép", "Kovács Ödön", "ŐRSÉGI ÜZEM", "A-1", none, none, none, none});
        insert(2, 1, {"árvíztűrő TÜKÖRFÚRÓGÉP", none, none, none, "50% kedvezmény", "ab_c", none, none});
        insert(3, 2,
               {"O'Brien levele", "\"Idézett\" cég", none, "raktár", none, none, "Projekt ő", "ű munka"});
        // A field ending in "AB" and the next one starting with "CD": "bc" is in neither.
        insert(4, 0, {"xab", "cdx", "e", "f", "g", "h", "i", "j"});
        insert(5, 0, {none, none, none, none, none, none, none, "Szőlő Űrhajó"});
        insert(6, 1, {"abxc", "100 %", "a_b", "it's", "say \"hi\"", "ÍÉÁÓÖŐÚÜŰ", "íéáóöőúüű", "tab\there"});
        Sql().execute(
            QStringLiteral("INSERT INTO ravaru (ravaru,ev,irany,kitol) VALUES (1,2023,0,'Kovács');"));
    }

    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    void newStoreKeepsTheColumn() { QVERIFY(storeHasSearchText(kRavaruConnection)); }

    // A new server store has the trigram indexes of the column and of the group name, and making
    // them again changes nothing.
    void serverStoreHasTrigramIndexes() {
        if (test::testBackend() != Backend::Postgres)
            QSKIP("The trigram index is PostgreSQL's");
        const auto indexes = [] {
            return Sql().scalarInteger(
                "SELECT COUNT(*) FROM pg_indexes WHERE tablename='ravaru' AND indexname IN "
                "('idx_ravaru_kereso_trigram','idx_ravaru_csoport_trigram');",
                -1);
        };
        QCOMPARE(indexes(), 2);
        QVERIFY(installTrigramIndex(kRavaruConnection));
        QCOMPARE(indexes(), 2);
    }

    // A user who may create tables but not extensions still gets a complete store, searched
    // without the trigram index.
    void storeIsMadeWhenTheExtensionIsRefused() {
        if (test::testBackend() != Backend::Postgres)
            QSKIP("The trigram index is PostgreSQL's");
        const test::TestStore other;
        const QString name = QStringLiteral("KiterjesztesNelkul");
        Connection::open(name, other.location(), {});
        const Sql sql(name);
        const auto server = [&name](const QString& statement) {
            QSqlQuery q(QSqlDatabase::database(name, false));
            QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
        };
        server("DO $$BEGIN CREATE ROLE ravaru_kiterjesztes_nelkul NOLOGIN; EXCEPTION WHEN duplicate_object "
               "THEN NULL; END$$");
        server("GRANT CREATE ON SCHEMA public TO ravaru_kiterjesztes_nelkul");
        server("SET ROLE ravaru_kiterjesztes_nelkul");
        createCompleteStore(name);
        QVERIFY(storeTables(name).contains("ravaru", Qt::CaseInsensitive));
        QVERIFY(storeHasSearchText(name));
        QCOMPARE(sql.scalarInteger("SELECT COUNT(*) FROM pg_indexes WHERE indexname LIKE '%trigram';", -1),
                 0);
        sql.execute("INSERT INTO ravaru (ravaru,ev,targy) VALUES (1,2024,'Határozat');");
        QCOMPARE(sql.scalarInteger("SELECT COUNT(*) FROM ravaru WHERE kereso LIKE '%HATÁROZAT%';", -1), 1);
        server("RESET ROLE");
        Connection::close(name);
    }

    void sameRowsAsTheCondition_data() {
        QTest::addColumn<QString>("typed");
        for (const char* typed :
             {"a",    "Á",    "á",       "árvíz",   "ÁRVÍZTŰRŐ", "tükör",   "ödön",  "ŐRS",   "őrs",
              "ű",    "Ű",    "íéáóöőú", "ÍÉÁÓÖŐÚ", "szőlő",     "SZŐLŐ Ű", "%",     "50%",   "%k",
              "_",    "a_c",  "b_c",     "a%c",     "b%c",       "bc",      "ab",    "cd",    "abc",
              "'",    "o'b",  "O'BRIEN", "it's",    "\"",        "\"hi\"",  "\"idé", "100 %", "\t",
              "b\th", "\x1f", "x\x1f",   "xyz",     "1"})
            QTest::newRow(typed) << QString::fromUtf8(typed);
    }

    void sameRowsAsTheCondition() {
        QFETCH(QString, typed);
        compareWithCondition(typed);
        compareWithCondition(typed, Direction::Incoming);
    }

    // A typed "%" or "_" may match across two fields in the column, so the column is not used.
    void wildcardsAndTheSeparatorUseTheFields() {
        for (const char* typed : {"b%c", "b_c", "%", "_", "\x1f"})
            QVERIFY(!searchColumnCondition(QString::fromUtf8(typed)));
        QCOMPARE(keysOf(listOf(QStringLiteral("b%c"), true).allRowsStatement(Sql().backend())),
                 (QStringList{"2024/2", "2024/6"}));
        QCOMPARE(keysOf(listOf(QStringLiteral("bc"), true).allRowsStatement(Sql().backend())), QStringList());
    }

    // Every searched field, changed, emptied and given again, is found by its new text only.
    void columnFollowsEveryField() {
        for (const QString& field : searchedFields()) {
            Sql().execute(QStringLiteral("UPDATE ravaru SET %1=? WHERE ravaru=4 AND ev=2024;").arg(field),
                          {QStringLiteral("Új érték: ŐÜ")});
            QCOMPARE(keysOf(listOf(QStringLiteral("új érték: őü"), true).allRowsStatement(Sql().backend())),
                     QStringList{"2024/4"});
            compareWithCondition(QStringLiteral("ÚJ ÉRTÉK"));
            compareWithCondition(QStringLiteral("xab"));
            Sql().execute(QStringLiteral("UPDATE ravaru SET %1=NULL WHERE ravaru=4 AND ev=2024;").arg(field));
            QCOMPARE(countOf(listOf(QStringLiteral("új érték"), true)), 0);
            compareWithCondition(QStringLiteral("x"));
        }
        // A record copied with a stale column value gets its own.
        Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,irany,targy,kereso) VALUES "
                                     "(7,2024,0,'Friss tárgy','ELAVULT');"));
        QCOMPARE(countOf(listOf(QStringLiteral("elavult"), true)), 0);
        QCOMPARE(countOf(listOf(QStringLiteral("friss TÁRGY"), true)), 1);
        Sql().execute(QStringLiteral("UPDATE ravaru SET kereso='ELAVULT' WHERE ravaru=7 AND ev=2024;"));
        QCOMPARE(countOf(listOf(QStringLiteral("elavult"), true)), 0);
        compareWithCondition(QStringLiteral("friss"));
    }

    // The rows read for the list carry the registry's fields, not the search column.
    void listRowsLeaveTheColumnOut() {
        ListQuery q = listOf(QStringLiteral("a"), true);
        QSqlQuery rows = Sql().query(q.pageStatement(Sql().backend(), 10, 0));
        QVERIFY(rows.record().indexOf(QStringLiteral("kereso")) < 0);
        QVERIFY(rows.record().indexOf(QStringLiteral("statusz")) >= 0);
        QCOMPARE(rows.record().count(), schema::table(QStringLiteral("ravaru"))->fields.size() - 1 + 2);
    }
};

QTEST_GUILESS_MAIN(TestSearchText)
#include "dbtest_search_text.moc"
