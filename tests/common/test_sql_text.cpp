/*
 * Checks the routines that edit a query held as a list of lines. containsCondition builds an
 * upper-cased LIKE test over several columns. The three editors rewrite, or append to, the first
 * line that starts with WHERE or ORDER BY in any letter case, and they return whether such a line
 * was found. When no line opens with the keyword at column zero, the list is left untouched and
 * they return false.
 */
#include "common/sql_text.h"

#include <QtTest>

using namespace ravaru;

namespace {

// The WHERE and ORDER lines are in lower case, so the editors must match the keyword regardless of
// case.
const QStringList kQuery{QStringLiteral("SELECT * FROM ugyfel"), QStringLiteral("where ugyfel > 0"),
                         QStringLiteral("order by y;")};

} // namespace

class TestSqlText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void containsConditionUpperCasesAndQuotesTheText() {
        // The text is upper-cased and its single quote doubled, a '%' inside it is kept, and each
        // column gets its own LIKE, joined with OR.
        QCOMPARE(containsCondition({"ugyfel_nev", "ui"}, QStringLiteral("o'bő%")),
                 QStringLiteral("(UPPER(ugyfel_nev) LIKE '%O''BŐ%%') OR (UPPER(ui) LIKE '%O''BŐ%%')"));
    }

    void setOrderReplacesLowerCaseLine() {
        QStringList sql = kQuery;
        QVERIFY(setOrder(sql, QStringLiteral("ugyfel_nev")));
        QCOMPARE(sql, QStringList({kQuery[0], kQuery[1], QStringLiteral("ORDER BY ugyfel_nev;")}));
    }

    void setConditionReplacesLine() {
        QStringList sql = kQuery;
        QVERIFY(setCondition(sql, QStringLiteral("(UPPER(ugyfel_nev) LIKE '%A%')")));
        QCOMPARE(sql,
                 QStringList({kQuery[0], QStringLiteral("WHERE (UPPER(ugyfel_nev) LIKE '%A%')"), kQuery[2]}));
    }

    // addCondition appends the text as given, so the caller must supply any leading space.
    void addConditionAppendsWithoutSpace() {
        QStringList sql = kQuery;
        QVERIFY(addCondition(sql, QStringLiteral(" and (nyomtatni='I')")));
        QCOMPARE(sql[1], QStringLiteral("where ugyfel > 0 and (nyomtatni='I')"));
        QVERIFY(addCondition(sql, QStringLiteral("x")));
        QCOMPARE(sql[1], QStringLiteral("where ugyfel > 0 and (nyomtatni='I')x"));
    }

    // Only the first WHERE line changes; the later one stays as it was.
    void onlyFirstMatchingLine() {
        QStringList sql{QStringLiteral("SELECT a FROM t"), QStringLiteral("WHERE a=1"),
                        QStringLiteral("WHERE b=2")};
        QVERIFY(setCondition(sql, QStringLiteral("c=3")));
        QCOMPARE(sql, QStringList({sql[0], QStringLiteral("WHERE c=3"), QStringLiteral("WHERE b=2")}));
    }

    // The keyword must open the line: a keyword in mid-line or after indentation does not count,
    // and an empty list finds nothing.
    void withoutKeywordLineUnchanged_data() {
        QTest::addColumn<QStringList>("sql");
        QTest::newRow("no where or order line") << QStringList{QStringLiteral("SELECT * FROM statusz;")};
        QTest::newRow("keyword not at line start")
            << QStringList{QStringLiteral("SELECT * FROM ravaru WHERE ev=2024 ORDER BY 1;")};
        QTest::newRow("indented keyword")
            << QStringList{QStringLiteral("SELECT * FROM ravaru"), QStringLiteral("  WHERE ev=2024"),
                           QStringLiteral("  ORDER BY 1;")};
        QTest::newRow("empty") << QStringList();
    }
    void withoutKeywordLineUnchanged() {
        QFETCH(QStringList, sql);
        QStringList edited = sql;
        QVERIFY(!setOrder(edited, QStringLiteral("a")));
        QVERIFY(!setCondition(edited, QStringLiteral("a=1")));
        QVERIFY(!addCondition(edited, QStringLiteral(" AND b=2")));
        QCOMPARE(edited, sql);
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "test_sql_text.moc"
