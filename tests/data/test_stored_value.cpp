// Values as the fields of the schema store them, before they are bound to a statement.
#include "common/app_error.h"
#include "data/stored_value.h"

#include <QDate>
#include <QtTest>

using namespace ravaru;

// storedValue converts a value to the type of its schema field: text is cut to the field width,
// empty text becomes null, dates are parsed, and numbers are trimmed and parsed.
class TestStoredValue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedValue_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");
        // Typed nulls. The checks compare meta type as well as value, so a null text and a null
        // date are told apart.
        const QVariant nullText(QMetaType::fromType<QString>());
        const QVariant nullDate(QMetaType::fromType<QDate>());
        const QVariant nullNumber(QMetaType::fromType<int>());
        // kiadva_kinek is 25 wide, so 30 "Ő" are cut to 25; the width counts characters, not
        // bytes.
        QTest::newRow("text cut to the width")
            << "ravaru"
            << "kiadva_kinek" << QVariant(QString(30, u'Ő')) << QVariant(QString(25, u'Ő'));
        QTest::newRow("text kept") << "felhasznalo"
                                   << "jelszo" << QVariant("a'b%_") << QVariant("a'b%_");
        // Empty text is stored as a null, but blanks are kept as they are.
        QTest::newRow("empty text") << "ravaru"
                                    << "targy" << QVariant(QString("")) << nullText;
        QTest::newRow("null text") << "ugyfel"
                                   << "ugyfel_nev" << QVariant() << nullText;
        QTest::newRow("blanks are a text") << "ravaru"
                                           << "targy" << QVariant("  ") << QVariant("  ");
        QTest::newRow("date") << "ravaru"
                              << "dat_erk" << QVariant(QDate(2024, 2, 29)) << QVariant(QDate(2024, 2, 29));
        // ISO date text is turned into a QDate of that day.
        QTest::newRow("date as ISO text")
            << "ravaru"
            << "dat_figy" << QVariant("2024-03-15") << QVariant(QDate(2024, 3, 15));
        QTest::newRow("invalid date") << "ravaru"
                                      << "dat_erk" << QVariant(QDate()) << nullDate;
        QTest::newRow("number") << "ravaru"
                                << "statusz" << QVariant(7) << QVariant(7);
        // Blanks around a number are trimmed before parsing: " 1234 " becomes 1234.
        QTest::newRow("number typed with blanks") << "irsz"
                                                  << "id" << QVariant(" 1234 ") << QVariant(1234);
        QTest::newRow("blank number") << "ravaru"
                                      << "az1" << QVariant("   ") << nullNumber;
        // By default, text that is not a whole number becomes a null int rather than an error.
        QTest::newRow("not a number") << "ravaru"
                                      << "az1" << QVariant("12a") << nullNumber;
        // A field missing from the schema still gets "5" stored as the number 5.
        QTest::newRow("field not in the schema") << "ravaru"
                                                 << "nincs" << QVariant("5") << QVariant(5);
    }

    void storedValue() {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        const QVariant got = ravaru::storedValue(table, field, value);
        // Type, nullness and value are compared one by one, so a failure shows which of them
        // differs.
        QCOMPARE(got.metaType(), stored.metaType());
        QCOMPARE(got.isNull(), stored.isNull());
        QCOMPARE(got, stored);
    }

    void numberTypedByTheUserIsRefused() {
        try {
            // With NotANumber::Refuse, the same "12a" throws a DbError whose message quotes the
            // typed text.
            ravaru::storedValue(QStringLiteral("irsz"), QStringLiteral("id"), QStringLiteral("12a"),
                                NotANumber::Refuse);
            QFAIL("no refusal");
        } catch (const DbError& error) {
            QCOMPARE(error.message(), QStringLiteral("„12a” nem egész szám."));
        }
    }

    void widthsComeFromTheSchema() {
        QCOMPARE(fieldWidth(QStringLiteral("felhasznalo"), QStringLiteral("felhasznalo")), 20);
        QCOMPARE(fieldWidth(QStringLiteral("felhasznalo"), QStringLiteral("jelszo")), 10);
        // ev is not a text field, so its width is 0.
        QCOMPARE(fieldWidth(QStringLiteral("ravaru"), QStringLiteral("ev")), 0);
    }
};

QTEST_GUILESS_MAIN(TestStoredValue)
#include "test_stored_value.moc"
