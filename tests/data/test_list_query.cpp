/*
 * Checks the registry list's SELECT as ListQuery builds it from year, direction, filter, quick
 * search and sort field. lines() gives the statement as nine lines, and condition() gives the
 * WHERE text that the count, page and all-rows statements share. The page and all-rows statements
 * always end with year and number as tie breakers, and only the page statement's form depends on
 * the backend.
 */
#include "data/list_query.h"

#include <QtTest>

using namespace ravaru;

class TestListQuery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesAsTheListShowsThem() {
        ListQuery q;
        q.year = 2024;
        q.direction = Direction::Outgoing;
        // The direction enum Outgoing is written as irany=1. Without a sort field, the order is
        // year, then number.
        QCOMPARE(q.lines(),
                 (QStringList{"SELECT", " ravaru.*,", " tipus.tipus_nev,", " statusz.statusz_nev",
                              "FROM ravaru", " LEFT OUTER JOIN tipus ON (ravaru.tipus=tipus.tipus)",
                              " LEFT OUTER JOIN statusz ON (ravaru.statusz=statusz.statusz)",
                              "WHERE (ev=2024) and (irany=1)", "ORDER BY ravaru.ev,ravaru.ravaru;"}));
        q.sortField = "kitol";
        QCOMPARE(q.lines().at(8), QStringLiteral("ORDER BY kitol;"));
        // text() joins the nine lines with newlines, hence eight of them.
        QCOMPARE(q.text().count('\n'), 8);
    }

    void condition_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("incoming") << 0 << ""
                                  << ""
                                  << "(ev=2024) and (irany=0)";
        QTest::newRow("other") << 2 << ""
                               << ""
                               << "(ev=2024) and (irany=2)";
        // Direction 3 means all directions, so no irany term appears. The filter brings its own
        // leading " and", and is appended as it is.
        QTest::newRow("all, filtered") << 3 << " and (nyomtatni='I')"
                                       << ""
                                       << "(ev=2024) and (nyomtatni='I')";
        // The typed text follows the filter, is upper-cased, has its quote doubled, and is
        // searched in eight fields joined by OR inside one AND group.
        QTest::newRow("quick search after the filter, quote doubled")
            << 0 << " and (az1=3)"
            << "o'a"
            << "(ev=2024) and (irany=0) and (az1=3) AND ((UPPER(targy) LIKE '%O''A%') OR "
               "(UPPER(kitol) LIKE '%O''A%') OR (UPPER(hova) LIKE '%O''A%') OR (UPPER(tarolo) LIKE '%O''A%') "
               "OR "
               "(UPPER(intezkedesre) LIKE '%O''A%') OR (UPPER(hivszam) LIKE '%O''A%') OR "
               "(UPPER(projekt_nev) LIKE '%O''A%') OR (UPPER(munkaszam_nev) LIKE '%O''A%'))";
        // Upper-casing handles Hungarian letters: "ő" is searched as "Ő".
        QTest::newRow("Hungarian letters upper-cased")
            << 1 << ""
            << "ő"
            << "(ev=2024) and (irany=1) AND ((UPPER(targy) LIKE '%Ő%') OR "
               "(UPPER(kitol) LIKE '%Ő%') OR (UPPER(hova) LIKE '%Ő%') OR "
               "(UPPER(tarolo) LIKE '%Ő%') OR (UPPER(intezkedesre) LIKE "
               "'%Ő%') OR (UPPER(hivszam) LIKE '%Ő%') OR "
               "(UPPER(projekt_nev) LIKE '%Ő%') OR (UPPER(munkaszam_nev) "
               "LIKE '%Ő%'))";
    }

    void condition() {
        QFETCH(int, direction);
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        ListQuery q;
        q.year = 2024;
        q.direction = static_cast<Direction>(direction);
        q.filter = filter;
        q.quickSearch = typed;
        QCOMPARE(q.condition(), expected);
        QCOMPARE(q.lines().at(7), "WHERE " + expected);
    }

    void countJoinsOnlyForAJoinedSortField_data() {
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<bool>("joined");
        QTest::newRow("key order") << "" << false;
        QTest::newRow("sender") << "kitol" << false;
        QTest::newRow("type name") << "tipus_nev" << true;
        QTest::newRow("status name") << "statusz_nev" << true;
    }

    // The count statement joins the type and status tables only when the list is sorted by their
    // names. Otherwise it counts ravaru alone, with the same WHERE text.
    void countJoinsOnlyForAJoinedSortField() {
        QFETCH(QString, sortField);
        QFETCH(bool, joined);
        ListQuery q;
        q.year = 2023;
        q.sortField = sortField;
        const QString count = q.countStatement();
        QVERIFY(count.startsWith("SELECT COUNT(*)\nFROM ravaru"));
        QVERIFY(count.endsWith("WHERE (ev=2023) and (irany=0);"));
        QCOMPARE(count.contains("JOIN"), joined);
    }

    void pagesBreakTiesByYearAndNumber() {
        ListQuery q;
        q.year = 2024;
        // Both page statements end with year and number, so pages stay stable when the sort field
        // has equal values. Postgres puts NULLS LAST on each key, and the SQLite form is written
        // without it.
        QVERIFY(q.pageStatement(Backend::Sqlite, 200, 400)
                    .endsWith("ORDER BY ravaru.ev,ravaru.ravaru LIMIT 200 OFFSET 400;"));
        QVERIFY(q.pageStatement(Backend::Postgres, 200, 0)
                    .endsWith("ORDER BY ravaru.ev NULLS LAST,ravaru.ravaru NULLS LAST LIMIT 200 OFFSET 0;"));
        q.sortField = "hova";
        // A chosen sort field comes first, and year and number still follow as tie breakers.
        QVERIFY(q.allRowsStatement(Backend::Sqlite).endsWith("ORDER BY hova,ravaru.ev,ravaru.ravaru;"));
        // locateField is the sort field, or "ravaru" when none is set.
        QCOMPARE(q.locateField(), QStringLiteral("hova"));
        QCOMPARE(ListQuery{}.locateField(), QStringLiteral("ravaru"));
    }
};

QTEST_APPLESS_MAIN(TestListQuery)
#include "test_list_query.moc"
