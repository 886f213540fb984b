/*
 * Checks the small text helpers through table-driven cases: splitting fields on any of several
 * separator characters, shortening paths for display, removing and replacing characters, lenient
 * integer parsing, joining lines, building file names, converting to DOS bytes and making
 * upper-case identifiers. Several helpers treat a character according to whether Windows-1250 can
 * encode it, so those tables include a row with a character it cannot.
 */
#include "common/text_routines.h"

#include <QtTest>

using namespace ravaru;

class TestTextRoutines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldOf_data() {
        QTest::addColumn<QString>("separators");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");

        // Fields are counted from 1, and a trailing separator leaves an empty third field.
        const QString entry = QStringLiteral("1. Teszt adatbázis;C:\\D\\Data;");
        QTest::newRow("database entry name") << ";" << entry << 1 << "1. Teszt adatbázis";
        QTest::newRow("database entry folder") << ";" << entry << 2 << "C:\\D\\Data";
        QTest::newRow("after the closing separator") << ";" << entry << 3 << "";
        QTest::newRow("after an empty field") << ";"
                                              << "a;;b" << 3 << "b";
        QTest::newRow("empty field") << ";"
                                     << "a;;b" << 2 << "";
        QTest::newRow("any separator character") << ";,"
                                                 << "a,b;c" << 3 << "c";
        // Asking for field 0 gives an empty string.
        QTest::newRow("n zero") << ";"
                                << "a;b" << 0 << "";
    }
    void fieldOf() {
        QFETCH(QString, separators);
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(field(separators, text, n), expected);
    }

    // Paths of up to n characters stay whole. Longer ones keep the first three characters, then
    // three dots, then the tail, filling exactly n: 26 characters at n=25 become 3+3+19.
    void shorten_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << "" << 25 << "";
        QTest::newRow("short path whole") << "C:\\a.doc" << 25 << "C:\\a.doc";
        QTest::newRow("exactly n whole") << "/home/iroda/levelek/a.odt" << 25 << "/home/iroda/levelek/a.odt";
        QTest::newRow("one over n") << "/home/iroda/levelek/ab.odt" << 25 << "/ho...roda/levelek/ab.odt";
        QTest::newRow("long path") << "/srv/iktato/2024/bejovo/szerzodes_tervezet.pdf" << 25
                                   << "/sr...rzodes_tervezet.pdf";
    }
    void shorten() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        const QString shown = shortenForDisplay(text, n);
        QCOMPARE(shown, expected);
        // Every row also checks that the result fits in n characters.
        QVERIFY(shown.size() <= n);
    }

    void simpleEdits() {
        QCOMPARE(removeSpaces(QStringLiteral(" 12 345 Ft ")), QStringLiteral("12345Ft"));
        QCOMPARE(replaceCharacter(QStringLiteral("a|b|c"), u'|', u','), QStringLiteral("a,b,c"));
        // A null QVariant gives an empty string, and a number is converted to text first, so 2024
        // becomes 3034.
        QCOMPARE(replaceCharacter(QVariant(), u'|', u','), QString());
        QCOMPARE(replaceCharacter(QVariant(2024), u'2', u'3'), QStringLiteral("3034"));
        // Only digits, commas and periods remain, so the minus sign, letters and spaces are
        // removed.
        QCOMPARE(numericCharacters(QStringLiteral("Ár: -1 234,50 Ft.")), QStringLiteral("1234,50."));
        QCOMPARE(countCharacter(u'/', QStringLiteral("00012/00/00/2024")), 3);
        QCOMPARE(countCharacter(u'x', QString()), 0);
    }

    // Spaces, letters and a minus sign around the digits are ignored. A decimal comma, no digits
    // at all, or a value too large for int each give 0.
    void integers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");

        QTest::newRow("plain") << "2024" << 2024;
        QTest::newRow("among other characters") << " év: 2 024 " << 2024;
        QTest::newRow("minus sign dropped") << "-5" << 5;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("decimal comma") << "1,5" << 0;
        QTest::newRow("out of range") << "99999999999" << 0;
    }
    void integers() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(parseInteger(text), expected);
    }

    // Each form of line break ends a line, and a final break adds no empty line. A two-character
    // separator turns "a\nb" into "a, b,".
    void joined_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");

        QTest::newRow("two lines") << "a\r\nb"
                                   << ";"
                                   << "a;b";
        QTest::newRow("final break adds no line") << "a\r\nb\r\n"
                                                  << "|"
                                                  << "a|b";
        QTest::newRow("unix and old mac breaks") << "a\nb\rc"
                                                 << "|"
                                                 << "a|b|c";
        QTest::newRow("inner empty line kept") << "a\n\nb"
                                               << "|"
                                               << "a||b";
        QTest::newRow("one line") << "abc"
                                  << "|"
                                  << "abc";
        QTest::newRow("empty") << ""
                               << "|"
                               << "";
        QTest::newRow("two-character separator keeps its first") << "a\nb"
                                                                 << ", "
                                                                 << "a, b,";
    }
    void joined() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(joinLines(text, separator), expected);
    }

    // The result is lower-cased. Spaces and the listed punctuation become '-', and other non-ASCII
    // letters become '_', while the euro sign stays.
    void fileNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("title with space") << "Ravarutt dokumentumok"
                                          << "ravarutt-dokumentumok.htm";
        QTest::newRow("accented capital") << "Ügyfelek"
                                          << "_gyfelek.htm";
        QTest::newRow("every listed punctuation") << "a !\"#%&'*+/:?@\\b"
                                                  << "a--------------b.htm";
        QTest::newRow("other ascii stays") << "A(1)_[x]-y;z"
                                           << "a(1)_[x]-y;z.htm";
        QTest::newRow("hungarian letters") << "Árvíztűrő ŐZ"
                                           << "_rv_zt_r_-_z.htm";
        QTest::newRow("euro sign stays") << "€ ár"
                                         << "€-_r.htm";
        QTest::newRow("outside windows-1250") << "Straße ñ Ж"
                                              << "stra_e-_-_.htm";
    }
    void fileNames() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(fileNameSafe(text + QStringLiteral(".htm")), expected);
    }

    void dosBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("hungarian capitals")
            << "ÁÉÍÓÖŐÚÜŰ" << QByteArray("\xB5\x90\xD6\xE0\x99\x8A\xE9\x9A\xEB");
        QTest::newRow("hungarian small letters")
            << "áéíóöőúüű" << QByteArray("\xA0\x82\xA1\xA2\x94\x8B\xA3\x81\xFB");
        QTest::newRow("identifier unchanged") << "00012/00/00/2024" << QByteArray("00012/00/00/2024");
        // A tab becomes one space, and CR and LF each become one space.
        QTest::newRow("control characters") << "a\tb\r\nc" << QByteArray("a b  c");
        QTest::newRow("other letters keep windows-1250") << "äČ€" << QByteArray("\xE4\xC8\x80");
        // A character that Windows-1250 cannot encode becomes '?'.
        QTest::newRow("outside windows-1250") << "Ж" << QByteArray("?");
    }
    void dosBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(dosLetters(text), expected);
    }

    // Hungarian accented letters lose their accents and everything is upper-cased. Quotes become
    // spaces, other non-ASCII letters become '#', and the euro sign stays.
    void identifiers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("accented vowels") << "árvíztűrő tükörfúrógép"
                                         << "ARVIZTURO TUKORFUROGEP";
        QTest::newRow("accented capitals") << "ÁÉÍÓÖŐÚÜŰ"
                                           << "AEIOOOUUU";
        QTest::newRow("quotes become spaces") << "O'Brien \"Kft\""
                                              << "O BRIEN  KFT ";
        QTest::newRow("other high characters") << "Čaj ß ä"
                                               << "#AJ # #";
        QTest::newRow("euro sign stays") << "5€"
                                         << "5€";
        QTest::newRow("outside windows-1250") << "Жx"
                                              << "#X";
    }
    void identifiers() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(upperCaseIdentifier(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestTextRoutines)
#include "test_text_routines.moc"
