/*
 * Checks how a registry record is turned into the texts the lists show: the padded identifier
 * built from number, two sub-numbers and year, the subject shortened to 40 characters, the
 * direction and issued names, and shortened file paths. Most cases call the single-field helpers
 * directly, while wholeRow feeds a whole QSqlRecord to displayFields and checks every derived
 * field at once.
 */
#include "data/record_rules.h"

#include <QSqlField>
#include <QtTest>

using namespace ravaru;

class TestDisplayFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void identifier_data() {
        QTest::addColumn<QVariant>("ravaru");
        QTest::addColumn<QVariant>("az1");
        QTest::addColumn<QVariant>("az2");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // 12 is padded to the width 5 as "00012", az1 3 becomes "03", the null az2 becomes "00",
        // and the year is appended with the same separator.
        QTest::newRow("main list") << QVariant(12) << QVariant(3) << QVariant() << 5 << "/"
                                   << "00012/03/00/2024";
        QTest::newRow("detailed search") << QVariant(12) << QVariant(3) << QVariant() << 4 << "/"
                                         << "0012/03/00/2024";
        // Values wider than their padding are not cut: 123456 stays whole at width 5, and 123
        // keeps its three digits.
        QTest::newRow("long number in full") << QVariant(123456) << QVariant(123) << QVariant(7) << 5 << "-"
                                             << "123456-123-07-2024";
        // With an empty separator the identifier still uses "/".
        QTest::newRow("empty separator") << QVariant(1) << QVariant() << QVariant() << 5 << ""
                                         << "00001/00/00/2024";
    }

    void identifier() {
        QFETCH(QVariant, ravaru);
        QFETCH(QVariant, az1);
        QFETCH(QVariant, az2);
        QFETCH(int, width);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(displayIdentifier(ravaru, az1, az2, QVariant(2024), width, separator), expected);
    }

    void texts() {
        // Up to 40 characters are kept as they are. At 41, the first 37 are kept and "..." is
        // added, which again gives 40.
        QCOMPARE(shortSubject(QString(40, QLatin1Char('a'))), QString(40, QLatin1Char('a')));
        QCOMPARE(shortSubject(QString(37, QLatin1Char('a')) + "bcde"), QString(37, QLatin1Char('a')) + "...");
        QCOMPARE(shortSubject(QString()), QString());
        // A null direction is read as incoming; 1 is outgoing and 2 is other.
        QCOMPARE(directionName(QVariant()), QStringLiteral("Bejövő"));
        QCOMPARE(directionName(1), QStringLiteral("Kimenő"));
        QCOMPARE(directionName(2), QStringLiteral("Egyéb"));
        QCOMPARE(issuedText(QStringLiteral("I")), QStringLiteral("igen"));
        QCOMPARE(issuedText(QVariant()), QStringLiteral("nem"));
        // Tab 3 maps to direction 0, while tab 2 maps to its own index.
        QCOMPARE(directionOfTab(3), 0);
        QCOMPARE(directionOfTab(2), 2);
    }

    void wholeRow() {
        QSqlRecord row;
        for (const char* name :
             {"ravaru", "ev", "az1", "az2", "targy", "irany", "kiadva", "filenev", "filenev2", "filenev3"})
            row.append(QSqlField(QString::fromLatin1(name)));
        row.setValue("ravaru", 7);
        row.setValue("ev", 2024);
        row.setValue("targy", QString("Árvíztűrő tükörfúrógép és még sok más szöveg"));
        row.setValue("irany", 1);
        row.setValue("kiadva", "I");
        row.setValue("filenev", "/home/iroda/dokumentumok/level.pdf");
        row.setValue("filenev2", "/tmp/a.doc");
        // Only some fields are set; az1, az2 and filenev3 stay null to check how missing values
        // are shown.
        const DisplayFields f = displayFields(row, kMainListIdentifierWidth, "/");
        QCOMPARE(f.iktatoaz, QStringLiteral("00007/00/00/2024"));
        QCOMPARE(f.xtargy, QStringLiteral("Árvíztűrő tükörfúrógép és még sok más..."));
        QCOMPARE(f.iranyNev, QStringLiteral("Kimenő"));
        QCOMPARE(f.kiadvaNev, QStringLiteral("igen"));
        // A long path keeps its first three characters and its tail, joined by "...", for 25
        // characters in all; the short "/tmp/a.doc" and the null filenev3 are not altered.
        QCOMPARE(f.filenevr, QStringLiteral("/ho...umentumok/level.pdf"));
        QCOMPARE(f.filenev2r, QStringLiteral("/tmp/a.doc"));
        QCOMPARE(f.filenev3r, QString());
    }
};

QTEST_GUILESS_MAIN(TestDisplayFields)
#include "test_display_fields.moc"
