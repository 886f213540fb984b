// The rules under the list windows: their SQL text, the search and the column widths.
#include "common/text_routines.h"
#include "master/list_rows.h"

#include <QtTest>

using namespace ravaru;

namespace {

// Tests the rules behind the list windows without a store: the SQL text listSql builds, the search
// and key lookup over an in-memory ListRows, which characters start a search, and how columnWidths
// splits a width. sampleRows builds a fresh four-row table for each call, with a null name in row
// 1 and names in mixed case with accents.
ListRows sampleRows() {
    ListRows rows;
    rows.fields = {QStringLiteral("statusz"), QStringLiteral("statusz_nev")};
    rows.rows = {{1, QStringLiteral("Beérkezett")},
                 {2, QVariant(QMetaType::fromType<QString>())},
                 {7, QStringLiteral("Élő ügy")},
                 {12, QStringLiteral("élesítve")}};
    return rows;
}

} // namespace

class TestListRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // When the sort field equals the key, the key is not repeated; a non-empty condition adds a
    // WHERE line before ORDER BY.
    void listSqlOrdersByTheFieldThenTheKey() {
        QCOMPARE(listSql("statusz", "", "statusz", "statusz"), QStringLiteral("SELECT * FROM statusz\n"
                                                                              "ORDER BY statusz;"));
        QCOMPARE(listSql("ugyfel", "ugyfel>0", "irsz", "ugyfel"), QStringLiteral("SELECT * FROM ugyfel\n"
                                                                                 "WHERE ugyfel>0\n"
                                                                                 "ORDER BY irsz,ugyfel;"));
    }

    void searchRow_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row"); // -1: no move
        // Text rows match a name's beginning whatever its case, so "é" passes row 0 and the null
        // name in row 1 and stops at "Élő ügy", while "éle" goes on to "élesítve". Number rows
        // must equal a key whole, so "1" finds key 1, not 12.
        QTest::newRow("name, any case") << "statusz_nev" << false << "bEÉ" << 0;
        QTest::newRow("accented capital matches small") << "statusz_nev" << false << "é" << 2;
        QTest::newRow("second letter decides") << "statusz_nev" << false << "éle" << 3;
        QTest::newRow("no name begins so") << "statusz_nev" << false << "x" << -1;
        QTest::newRow("empty name text: first row") << "statusz_nev" << false << "" << 0;
        QTest::newRow("number") << "statusz" << true << "12" << 3;
        QTest::newRow("number is whole, not a beginning") << "statusz" << true << "1" << 0;
        QTest::newRow("missing number") << "statusz" << true << "5" << -1;
        QTest::newRow("letters in a number field") << "statusz" << true << "x" << -1;
        QTest::newRow("empty number text") << "statusz" << true << "" << -1;
    }
    void searchRow() {
        QFETCH(QString, field);
        QFETCH(bool, number);
        QFETCH(QString, text);
        QFETCH(int, row);
        // value_or(-1) turns no match into the -1 the data rows use for no move.
        QCOMPARE(ravaru::searchRow(sampleRows(), field, number, text).value_or(-1), row);
    }

    void rowOfKey() {
        QCOMPARE(ravaru::rowOfKey(sampleRows(), "statusz", 7), 2);
        QCOMPARE(ravaru::rowOfKey(sampleRows(), "statusz", -1), -1);
        // The field name is matched whatever its case.
        QCOMPARE(ravaru::rowOfKey(sampleRows(), "STATUSZ", 12), 3);
    }

    void startsSearch() {
        // Digits, plain letters and the Hungarian accented letters start a search; spaces,
        // punctuation, tabs and other accented letters do not.
        for (const QChar c : QStringLiteral("09azAZáéíóöőúüűÁÉÍÓÖŐÚÜŰ"))
            QVERIFY2(ravaru::startsSearch(c), qPrintable(QString(c)));
        for (const QChar c : QStringLiteral(" -.%'äôñ\t"))
            QVERIFY2(!ravaru::startsSearch(c), qPrintable(QString(c)));
    }

    void columnWidthsTruncateTheShares() {
        // The expected widths are each share of the width less 40, truncated. 540 gives 500, so
        // 0.33 of it is 165. 541 gives 501, and 165.33 and 335.67 truncate to 165 and 335. A width
        // of 20 yields 0 rather than a negative column.
        QCOMPARE(columnWidths(540, {0.33, 0.67}), (QVector<int>{165, 335}));
        QCOMPARE(columnWidths(541, {0.33, 0.67}), (QVector<int>{165, 335}));
        QCOMPARE(columnWidths(300, {1.0}), (QVector<int>{260}));
        QCOMPARE(columnWidths(1040, {0.30, 0.07, 0.18, 0.25, 0.20}), (QVector<int>{300, 70, 180, 250, 200}));
        QCOMPARE(columnWidths(20, {1.0}), (QVector<int>{0}));
    }
};

QTEST_MAIN(TestListRules)
#include "test_list_rules.moc"
