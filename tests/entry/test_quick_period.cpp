// The spans of the period dialog's buttons.
#include "entry/quick_period.h"

#include <QtTest>

using namespace ravaru;

// Needed for QuickPeriod to travel through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(QuickPeriod)

class TestQuickPeriod : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spans_data() {
        QTest::addColumn<QuickPeriod>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");

        using Q = QuickPeriod;
        // Weeks run Monday to Sunday: Wednesday 13 March 2024 falls in 11 to 17 March, and both
        // ends of that span map to the same week.
        QTest::newRow("week, Wednesday")
            << Q::ThisWeek << QDate(2024, 3, 13) << QDate(2024, 3, 11) << QDate(2024, 3, 17);
        QTest::newRow("week, Monday")
            << Q::ThisWeek << QDate(2024, 3, 11) << QDate(2024, 3, 11) << QDate(2024, 3, 17);
        QTest::newRow("week, Sunday")
            << Q::ThisWeek << QDate(2024, 3, 17) << QDate(2024, 3, 11) << QDate(2024, 3, 17);
        QTest::newRow("week across the new year")
            << Q::ThisWeek << QDate(2024, 12, 30) << QDate(2024, 12, 30) << QDate(2025, 1, 5);
        // 1 January 2021 is a Friday, so its week starts on Monday 28 December 2020, in the year
        // before.
        QTest::newRow("week of 1 January in the year before")
            << Q::ThisWeek << QDate(2021, 1, 1) << QDate(2020, 12, 28) << QDate(2021, 1, 3);
        QTest::newRow("month, leap February")
            << Q::ThisMonth << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("month, 31 days")
            << Q::ThisMonth << QDate(2023, 12, 31) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        // Last month is taken whole: from 31 March 2024 it is 1 to 29 February, the leap day
        // included, with no day of the month carried over.
        QTest::newRow("last month from 31 March")
            << Q::LastMonth << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("last month in January")
            << Q::LastMonth << QDate(2024, 1, 15) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        QTest::newRow("this year") << Q::ThisYear << QDate(2024, 7, 4) << QDate(2024, 1, 1)
                                   << QDate(2024, 12, 31);
    }
    void spans() {
        QFETCH(QuickPeriod, kind);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // The braced Period is wrapped in parentheses because its comma would otherwise split the
        // QCOMPARE macro arguments.
        QCOMPARE(quickPeriod(kind, today), (Period{from, to}));
    }
};

QTEST_MAIN(TestQuickPeriod)
#include "test_quick_period.moc"
