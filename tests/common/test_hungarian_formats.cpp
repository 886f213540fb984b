#include "common/hungarian_formats.h"

#include <QDate>
#include <QtTest>

using namespace ravaru;

// Registered twice: once under the Hungarian locale of the tests, once under LC_ALL=C as a
// fresh machine is left.
class TestHungarianFormats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void machineLocales_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("C/POSIX") << "C"
                                 << "2026. 12. 12."
                                 << "21,2";
        QTest::newRow("English") << "en_US"
                                 << "2026. 12. 12."
                                 << "21,2";
        QTest::newRow("German") << "de_DE"
                                << "2026. 12. 12."
                                << "21,2";
        QTest::newRow("Hungarian") << "hu_HU"
                                   << "2026. 12. 12."
                                   << "21,2";
    }
    void machineLocales() {
        QFETCH(QString, machine);
        QFETCH(QString, date);
        QFETCH(QString, decimal);
        const QLocale shown = formatsLocale(QLocale(machine));
        QCOMPARE(shown.toString(QDate(2026, 12, 12), QLocale::ShortFormat), date);
        QCOMPARE(shown.toString(21.2), decimal);
    }

    // A Hungarian locale is taken as it is, whatever country it is set up for.
    void hungarianLocaleFollowed() {
        const QLocale romania(QLocale::Hungarian, QLocale::Romania);
        QCOMPARE(formatsLocale(romania), romania);
    }

    // What the program does at start on this machine's locale.
    void programStart() {
        useHungarianFormats();
        QCOMPARE(QLocale().language(), QLocale::Hungarian);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 12), QLocale::ShortFormat),
                 QStringLiteral("2026. 12. 12."));
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        QVERIFY(
            !QLocale().toString(QDate(2026, 12, 12), QLocale::ShortFormat).contains(QLatin1String("Dec")));
    }
};

QTEST_GUILESS_MAIN(TestHungarianFormats)
#include "test_hungarian_formats.moc"
