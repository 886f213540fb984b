// The checks of the number input dialog's "OK" and the character filter of number fields.
#include "entry/number_entry.h"

#include <QtTest>

using namespace ravaru;

class TestNumberEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void check_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: refused
        QTest::addColumn<QString>("error");

        // hu_HU has the comma as its decimal sign, which the fraction and full stop rows below
        // depend on.
        const QString hu = QStringLiteral("hu_HU");
        const QString refused = QStringLiteral("Nem megfelelő érték.");
        QTest::newRow("plain") << hu << "2024" << 2024 << "";
        QTest::newRow("year 0") << hu << "0" << 0 << "";
        QTest::newRow("large year") << hu << "99999" << 99999 << "";
        // A leading minus is accepted but the value comes out positive, so -5 gives 5. A minus
        // inside the number or a doubled minus is refused.
        QTest::newRow("minus sign does not reach the result") << hu << "-5" << 5 << "";
        QTest::newRow("spaces are removed") << hu << " 1 2 " << 12 << "";
        // The largest accepted value is 2147483647, the top of a 32-bit int. One more, or any
        // longer digit string, gets its own message naming the maximum instead of wrapping round.
        QTest::newRow("maximum") << hu << "2147483647" << 2147483647 << "";
        QTest::newRow("fraction in the regional format gives 0") << hu << "1,5" << 0 << "";
        QTest::newRow("fraction in another format") << "C"
                                                    << "1.5" << 0 << "";
        // In hu_HU a full stop is no decimal sign, so "1.5" is refused, while under C the same
        // text is taken as a fraction.
        QTest::newRow("full stop is no decimal sign here") << hu << "1.5" << -1 << refused;
        QTest::newRow("minus inside") << hu << "1-2" << -1 << refused;
        QTest::newRow("two minus signs") << hu << "--5" << -1 << refused;
        QTest::newRow("empty") << hu << "" << -1 << refused;
        QTest::newRow("only spaces") << hu << "   " << -1 << refused;
        QTest::newRow("letters") << hu << "abc" << -1 << refused;
        QTest::newRow("above the maximum")
            << hu << "2147483648" << -1 << "Túl nagy érték. Maximum 2147483647 lehet.";
        QTest::newRow("far above the maximum")
            << hu << "99999999999999999999999" << -1 << "Túl nagy érték. Maximum 2147483647 lehet.";
    }
    void check() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, error);

        // The locale is passed in, so each row gives the same result whatever the machine's own
        // locale is.
        const NumberEntry entry = checkNumberEntry(text, QLocale(locale));
        QCOMPARE(entry.error, error);
        // A refused row must carry no value at all, and an accepted one exactly the expected
        // number. An empty error marks acceptance.
        QCOMPARE(entry.value.has_value(), value >= 0);
        if (entry.value)
            QCOMPARE(*entry.value, value);
    }

    void validatorKeepsOnlyItsCharacters_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");

        QTest::newRow("typed letter at the end") << "12a" << 3 << "12" << 2;
        // Removed characters before the cursor move it back: of the first four characters of "1x
        // y-2", only "1" stays, so the cursor goes from 4 to 1.
        QTest::newRow("pasted in the middle") << "1x y-2" << 4 << "1-2" << 1;
        QTest::newRow("letters after the cursor") << "5abc" << 1 << "5" << 1;
        QTest::newRow("all allowed") << "-42" << 2 << "-42" << 2;
    }
    void validatorKeepsOnlyItsCharacters() {
        QFETCH(QString, input);
        QFETCH(int, cursor);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);

        const CharacterSetValidator validator(kDigits + QLatin1Char('-'), nullptr);
        // The validator does not refuse here. It strips disallowed characters from the text in
        // place, moves the cursor to match and reports Acceptable.
        QCOMPARE(validator.validate(input, cursor), QValidator::Acceptable);
        QCOMPARE(input, kept);
        QCOMPARE(cursor, keptCursor);
    }
};

QTEST_MAIN(TestNumberEntry)
#include "test_number_entry.moc"
