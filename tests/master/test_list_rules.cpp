// The rules under the list windows: their SQL text, the search, the column widths and the
// descriptions of the members.
#include "master/list_description.h"
#include "master/list_rows.h"

#include <QtTest>

using namespace ravaru;

namespace {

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
    void listSqlOrdersByTheFieldThenTheKey() {
        QCOMPARE(listSql("statusz", "", "statusz", "statusz"), QStringLiteral("SELECT * FROM statusz\n"
                                                                              "ORDER BY statusz;"));
        QCOMPARE(listSql("ugyfel", "ugyfel>0", "irsz", "ugyfel"), QStringLiteral("SELECT * FROM ugyfel\n"
                                                                                 "WHERE ugyfel>0\n"
                                                                                 "ORDER BY irsz,ugyfel;"));
    }

    void containsConditionUpperCasesAndQuotesTheText() {
        QCOMPARE(containsCondition({"ugyfel_nev", "ui"}, QStringLiteral("o'bő%")),
                 QStringLiteral("(UPPER(ugyfel_nev) LIKE '%O''BŐ%%') OR (UPPER(ui) LIKE '%O''BŐ%%')"));
    }

    void searchRow_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row"); // -1: no move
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
        QCOMPARE(ravaru::searchRow(sampleRows(), field, number, text).value_or(-1), row);
    }

    void rowOfKey() {
        QCOMPARE(ravaru::rowOfKey(sampleRows(), "statusz", 7), 2);
        QCOMPARE(ravaru::rowOfKey(sampleRows(), "statusz", -1), -1);
        QCOMPARE(ravaru::rowOfKey(sampleRows(), "STATUSZ", 12), 3);
    }

    void startsSearch() {
        for (const QChar c : QStringLiteral("09azAZáéíóöőúüűÁÉÍÓÖŐÚÜŰ"))
            QVERIFY2(ravaru::startsSearch(c), qPrintable(QString(c)));
        for (const QChar c : QStringLiteral(" -.%'äôñ\t"))
            QVERIFY2(!ravaru::startsSearch(c), qPrintable(QString(c)));
    }

    void columnWidthsTruncateTheShares() {
        QCOMPARE(columnWidths(540, {0.33, 0.67}), (QVector<int>{165, 335}));
        QCOMPARE(columnWidths(541, {0.33, 0.67}), (QVector<int>{165, 335}));
        QCOMPARE(columnWidths(300, {1.0}), (QVector<int>{260}));
        QCOMPARE(columnWidths(1040, {0.30, 0.07, 0.18, 0.25, 0.20}), (QVector<int>{300, 70, 180, 250, 200}));
        QCOMPARE(columnWidths(20, {1.0}), (QVector<int>{0}));
    }

    void membersDiffer_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("click");
        QTest::addColumn<QString>("deleteText");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("statuses") << int(MasterTable::Statusz) << "frm_TorzsStatusz"
                                  << "Statuszok"
                                  << "Státuszok"
                                  << "statusz" << QStringList{"Státusz kód", "Státusz"}
                                  << int(HeaderClick::Resort) << "Sor törlése"
                                  << "frm_TorzsStatusz_Szerkeszt|Státusz szerkesztés"
                                  << QStringList{"Státusz neve"};
        QTest::newRow("groups") << int(MasterTable::Csoport) << "frm_TorzsCsoport"
                                << "Csoportok"
                                << "Csoportok"
                                << "csoport" << QStringList{"csoport", "csoport neve"}
                                << int(HeaderClick::Resort) << "Sor törlése"
                                << "frm_TorzsCsoport_Szerkeszt|Csoport szerkesztés"
                                << QStringList{"csoport", "csoport neve"};
        QTest::newRow("types") << int(MasterTable::Tipus) << "frm_TorzsTipus"
                               << "Típusok"
                               << "Típusok"
                               << "tipus_nev" << QStringList{"típus"} << int(HeaderClick::FocusSearch)
                               << "Töröl"
                               << "frm_TorzsTipus_Szerkeszt|Típus szerkesztés" << QStringList{"típus"};
        QTest::newRow("job numbers") << int(MasterTable::Munkaszam) << "frm_TorzsMunkaszam"
                                     << "Munkaszámok"
                                     << "Munkaszámok"
                                     << "munkaszam_nev" << QStringList{"munkaszám"}
                                     << int(HeaderClick::FocusSearch) << "Töröl"
                                     << "frm_TorzsMunkaszam_Szerkeszt|Munkaszám szerkesztés"
                                     << QStringList{"munkaszám"};
        QTest::newRow("projects") << int(MasterTable::Projekt) << "frm_TorzsProject"
                                  << "Projektek"
                                  << "Projektek"
                                  << "projekt_nev" << QStringList{"projekt"} << int(HeaderClick::Nothing)
                                  << "Töröl"
                                  << "frm_TorzsProject_Szerkeszt|Projekt szerkesztés"
                                  << QStringList{"projekt"};
    }
    void membersDiffer() {
        QFETCH(int, table);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QString, order);
        QFETCH(QStringList, titles);
        QFETCH(int, click);
        QFETCH(QString, deleteText);
        QFETCH(QString, dialog);
        QFETCH(QStringList, labels);
        const ListDescription& d = masterDescription(static_cast<MasterTable>(table));
        QCOMPARE(d.formName, form);
        QCOMPARE(d.title, title);
        QCOMPARE(d.caption, caption);
        QCOMPARE(d.initialOrder, order);
        QStringList shownTitles;
        for (const ListColumn& column : d.columns)
            shownTitles.append(column.title);
        QCOMPARE(shownTitles, titles);
        QCOMPARE(int(d.headerClick), click);
        QCOMPARE(d.deleteText, deleteText);
        QCOMPARE(d.deleteHint, QStringLiteral("Sor törlése"));
        QCOMPARE(d.dialogName + "|" + d.dialogTitle, dialog);
        QStringList shownLabels;
        for (const EditField& field : d.dialogFields)
            shownLabels.append(field.label);
        QCOMPARE(shownLabels, labels);
        QCOMPARE(d.keyAssigned, static_cast<MasterTable>(table) != MasterTable::Csoport);
        QCOMPARE(d.rowsKind, ListRowsKind::Table);
        QVERIFY(d.searchFields.isEmpty());
    }
};

QTEST_MAIN(TestListRules)
#include "test_list_rules.moc"
