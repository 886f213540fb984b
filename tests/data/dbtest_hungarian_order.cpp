// Lists sorted by text come in Hungarian alphabetical order on both backends: the text columns
// of a new store are declared in the Hungarian collation, which their indexes, ORDER BY and
// comparisons use.
#include "common/hungarian_collation.h"
#include "common/sql.h"
#include "data/list_query.h"
#include "data/schema.h"
#include "data/store.h"
#include "data/text_collation.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QSqlQuery>
#include <QtTest>

using namespace ravaru;

namespace {

// In Hungarian order: a double letter (cs, dz, dzs, sz, zs) is one letter after its first one,
// ö after o, accents and letter case decide only between otherwise equal texts.
const QStringList kHungarian{"alma",  "Alma", "Cukor",  "Csiga", "Dezső",  "dz",        "dzsungel",
                             "érték", "fa",   "Oszkár", "Ödön",  "Számla", "Szerződés", "zsák"};

QStringList column(const QString& statement) {
    QStringList out;
    QSqlQuery q = Sql().query(statement);
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

} // namespace

class TestHungarianOrder : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;

private Q_SLOTS:
    void initTestCase() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        // Inserted backwards, so that neither the order of insertion nor code points give the order.
        for (qsizetype i = kHungarian.size() - 1; i >= 0; --i) {
            const QString text = kHungarian.at(i);
            Sql().execute(
                QStringLiteral("INSERT INTO ravaru (ravaru,ev,irany,targy,kitol,hova,torolve) VALUES "
                               "(?,2024,0,?,?,?,'N');"),
                {int(100 - i), text, text, text});
            Sql().execute(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev) VALUES (?);"), {text});
            Sql().execute(QStringLiteral("INSERT INTO tipus (tipus_nev) VALUES (?);"), {text});
        }
    }

    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    void everyTextColumnOfANewStoreSortsInHungarian() {
        for (const schema::Table& table : schema::tables())
            QVERIFY2(tableSortsInHungarian(kRavaruConnection, table.name), qPrintable(table.name));
    }

    void theProgramSortsTextsAsTheStoreDoes() {
        QStringList shuffled = kHungarian;
        std::reverse(shuffled.begin(), shuffled.end());
        std::sort(shuffled.begin(), shuffled.end(), hungarianLess);
        QCOMPARE(shuffled, kHungarian);
    }

    void registryListBySenderAndSubject_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("sender") << "kitol";
        QTest::newRow("addressee") << "hova";
        QTest::newRow("subject") << "targy";
    }
    void registryListBySenderAndSubject() {
        QFETCH(QString, field);
        ListQuery query;
        query.year = 2024;
        query.sortField = field;
        // The statement the list shows is the one written, the order the store's.
        QCOMPARE(query.lines().last(), QStringLiteral("ORDER BY %1;").arg(field));
        QStringList shown;
        QSqlQuery q = Sql().query(query.allRowsStatement(Sql().backend()));
        while (q.next())
            shown.append(q.value(field).toString());
        QCOMPARE(shown, kHungarian);
        QCOMPARE(column(query.text()), column(query.allRowsStatement(Sql().backend())));
    }

    void clientsMasterTablesAndSuggestions_data() {
        QTest::addColumn<QString>("statement");
        QTest::newRow("clients") << "SELECT ugyfel_nev FROM ugyfel ORDER BY ugyfel_nev,ugyfel;";
        QTest::newRow("document types") << "SELECT tipus_nev FROM tipus ORDER BY tipus_nev,tipus;";
        QTest::newRow("suggestions") << "SELECT DISTINCT kitol FROM ravaru WHERE torolve='N' ORDER BY 1;";
        QTest::newRow("values of a field")
            << "SELECT hova FROM ravaru WHERE torolve='N'\nGROUP BY hova\nORDER BY 1;";
    }
    void clientsMasterTablesAndSuggestions() {
        QFETCH(QString, statement);
        QCOMPARE(column(statement), kHungarian);
    }

    // Comparisons agree with the order, so that a list counts the rows before a value right.
    void comparisonsFollowTheOrder() {
        for (qsizetype i = 0; i < kHungarian.size(); ++i) {
            QSqlQuery q = Sql().execute(QStringLiteral("SELECT COUNT(*) FROM ravaru WHERE kitol<?;"),
                                        {kHungarian.at(i)});
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toLongLong(), qlonglong(i));
        }
    }

    // The indexes of the text fields are made in the same collation.
    void indexesUseTheCollation() {
        const QString collation =
            Sql().backend() == Backend::Sqlite
                ? test::queryText("SELECT coll FROM pragma_index_xinfo('idx_kitol') WHERE key=1;")
                : test::queryText("SELECT c.collname FROM pg_index i JOIN pg_collation c ON "
                                  "c.oid=i.indcollation[0] WHERE i.indexrelid='idx_kitol'::regclass;");
        QCOMPARE(collation, Sql().backend() == Backend::Sqlite ? QString::fromLatin1(kSqliteCollation)
                                                               : QString::fromLatin1(kPostgresCollation));
    }
};

QTEST_GUILESS_MAIN(TestHungarianOrder)
#include "dbtest_hungarian_order.moc"
