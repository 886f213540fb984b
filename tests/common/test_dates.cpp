/*
 * Checks sqlDateLiteral, weekOf, yearOf and monthOf. A literal is a quoted month/day/year with
 * zero padding, or NULL for an invalid date. The expected week numbers follow ISO 8601 weeks,
 * which start on Monday and may spill across the turn of the year.
 */
#include "common/dates.h"

#include <QLocale>
#include <QtTest>

using namespace ravaru;

class TestDates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // If the suite runs under any other locale, the whole test case fails here.
    void initTestCase() {
        // The literal must not follow the regional settings the tests run under.
        QCOMPARE(QLocale().name(), QStringLiteral("hu_HU"));
    }

    void literals_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");

        QTest::newRow("march") << QDate(2024, 3, 15) << "'03/15/2024'";
        QTest::newRow("end of year") << QDate(2024, 12, 31) << "'12/31/2024'";
        QTest::newRow("leap day") << QDate(2024, 2, 29) << "'02/29/2024'";
        // Year 999 is padded to four digits.
        QTest::newRow("early year padded") << QDate(999, 1, 2) << "'01/02/0999'";
        // An invalid date gives an unquoted NULL.
        QTest::newRow("invalid") << QDate() << "NULL";
    }
    void literals() {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(sqlDateLiteral(date), expected);
    }

    void weeks_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("week");

        // 1 January 2021 is a Friday, so it still belongs to week 53 of 2020.
        QTest::newRow("new year's day in the last week before") << QDate(2021, 1, 1) << 53;
        QTest::newRow("first monday") << QDate(2021, 1, 4) << 1;
        // 30 December 2024 is a Monday in the week that holds 2 January 2025, so it is week 1.
        QTest::newRow("december in the next year's first week") << QDate(2024, 12, 30) << 1;
        QTest::newRow("new year's day a monday") << QDate(2024, 1, 1) << 1;
        QTest::newRow("sunday before") << QDate(2023, 12, 31) << 52;
        QTest::newRow("mid march") << QDate(2024, 3, 15) << 11;
    }
    void weeks() {
        QFETCH(QDate, date);
        QFETCH(int, week);
        QCOMPARE(weekOf(date), week);
    }

    void parts() {
        const QDate d(2024, 3, 15);
        QCOMPARE(yearOf(d), 2024);
        QCOMPARE(monthOf(d), 3);
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "test_dates.moc"
