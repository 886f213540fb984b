// How the suggestion lists match typed text, and the seeks that find the matches in an index
// ordered by code points, checked against a plain filter of the whole list.
#include "entry/record_suggestion_rules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <string>
#include <vector>

using namespace ravaru;

namespace {

// An index ordered by code points, as SQLite keeps one.
class CodePointIndex {
public:
    // Each value is held as UTF-32, so std::sort compares whole code points and the order is
    // code-point order even for characters outside the first plane, where a UTF-16 comparison
    // would differ. Duplicates are then dropped, so each value appears once to both filtered() and
    // the seeks.
    explicit CodePointIndex(const QStringList& values) {
        for (const QString& v : values)
            m_values.push_back(v.toStdU32String());
        std::sort(m_values.begin(), m_values.end());
        m_values.erase(std::unique(m_values.begin(), m_values.end()), m_values.end());
    }

    // The returned function captures this, so the index must outlive every IndexSeek made from it.
    // Each call adds one to seeks. An inclusive seek gives the first value not below the bound
    // (lower_bound). An exclusive one gives the first value above it (upper_bound). Running off
    // the end gives nullopt. For example, over {"Sa","Sz"}, seeking "Sa" exclusively gives "Sz",
    // and seeking "Sz" exclusively gives nullopt.
    IndexSeek seek() {
        return [this](const QString& bound, bool inclusive) -> std::optional<QString> {
            ++seeks;
            const std::u32string b = bound.toStdU32String();
            const auto it = inclusive ? std::lower_bound(m_values.begin(), m_values.end(), b)
                                      : std::upper_bound(m_values.begin(), m_values.end(), b);
            if (it == m_values.end())
                return std::nullopt;
            return QString::fromStdU32String(*it);
        };
    }

    // The reference answer: it walks every value in code-point order and keeps those
    // beginsWithIgnoringCase accepts. The seek-based search must return the same list in the same
    // order.
    QStringList filtered(const QString& typed) const {
        QStringList out;
        for (const std::u32string& v : m_values) {
            const QString value = QString::fromStdU32String(v);
            if (beginsWithIgnoringCase(value, typed))
                out.append(value);
        }
        return out;
    }

    // Public so a test can read how many seeks a search needed, as
    // seeksJumpOverValuesThatCannotMatch does.
    int seeks = 0;

private:
    std::vector<std::u32string> m_values;
};

// bounded(n) yields 0..n-1, so the length runs from 0 to maxLength inclusive and an empty text is
// possible. Each character is drawn uniformly from the alphabet.
QString randomText(QRandomGenerator& random, const QString& alphabet, int maxLength) {
    QString text;
    const int length = int(random.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text.append(alphabet.at(int(random.bounded(int(alphabet.size())))));
    return text;
}

} // namespace

class TestRecordSuggestionRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Case is ignored, but an accented letter is a letter of its own: "sza" does not begin
    // "Számla", and "o" does not begin "Ödön". Quote and percent are compared as plain characters,
    // not as SQL wildcards or delimiters.
    void lettersMatchApartFromCase_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("match");
        QTest::newRow("capital typed small") << "Számla"
                                             << "szá" << true;
        QTest::newRow("all capitals") << "SZÁMLA"
                                      << "számla" << true;
        QTest::newRow("an accent counts") << "Számla"
                                          << "sza" << false;
        QTest::newRow("ő and Ő") << "ŐSZI LOMB"
                                 << "ősz" << true;
        QTest::newRow("ű and Ű") << "Űrlap"
                                 << "űR" << true;
        QTest::newRow("o is not ö") << "Ödön"
                                    << "o" << false;
        QTest::newRow("longer than the value") << "ab"
                                               << "abc" << false;
        QTest::newRow("nothing typed") << "x"
                                       << "" << true;
        QTest::newRow("quote and percent as written") << "O'Brien 5%"
                                                      << "o'brien 5%" << true;
        QTest::newRow("percent is no wildcard") << "O'Brien 5x"
                                                << "o'brien 5%" << false;
    }
    // Runs each row above through beginsWithIgnoringCase.
    void lettersMatchApartFromCase() {
        QFETCH(QString, value);
        QFETCH(QString, typed);
        QFETCH(bool, match);
        QCOMPARE(beginsWithIgnoringCase(value, typed), match);
    }

    // In code-point order every capital comes before every small letter, so the bounds step
    // through the spellings of the typed text from the all-capital one upwards. After "S{", where
    // '{' lies past both 'Z' and 'z', no spelling starting with 'S' is left, so the next begins
    // with small 's'.
    void nextBoundSkipsWhatCannotMatch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("bound"); // "-" for none
        QTest::newRow("first spelling") << "sz"
                                        << ""
                                        << "SZ";
        QTest::newRow("next spelling of the second letter") << "sz"
                                                            << "Sa"
                                                            << "Sz";
        QTest::newRow("past every spelling: the first letter in small") << "sz"
                                                                        << "S{"
                                                                        << "sZ";
        QTest::newRow("past the last spelling") << "sz"
                                                << "s{"
                                                << "-";
        QTest::newRow("a shorter beginning") << "sza"
                                             << "sz"
                                             << "szA";
        // Á is U+00C1 and á is U+00E1, so after "B" the capital is the nearest spelling. After "Â"
        // (U+00C2), which is already past Á, the small á is next.
        QTest::newRow("accented letters: the capital comes first") << "á"
                                                                   << "B"
                                                                   << "Á";
        QTest::newRow("accented letters: then the small one") << "á"
                                                              << "Â"
                                                              << "á";
    }
    // An empty value selects the first bound of all (leastMatchBound). Otherwise nextMatchBound
    // gives the bound after the value, and nullopt is shown as "-".
    void nextBoundSkipsWhatCannotMatch() {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(QString, bound);
        if (value.isEmpty()) {
            QCOMPARE(leastMatchBound(typed), bound);
            return;
        }
        const std::optional<QString> next = nextMatchBound(typed, value);
        QCOMPARE(next.value_or(QStringLiteral("-")), bound);
    }

    // Every typed text over a mixed alphabet finds exactly what filtering the whole list finds,
    // in the same order.
    void codePointSeeksFindEveryMatch() {
        // A fixed seed makes every run draw the same values and typed texts. The alphabet mixes
        // both cases, accented pairs, a space, the quote and the two LIKE wildcards.
        QRandomGenerator random(20240917);
        const QString alphabet = QStringLiteral("aAáÁsSzZőŐ %'_b");
        QStringList values;
        for (int i = 0; i < 400; ++i)
            values.append(randomText(random, alphabet, 6));
        CodePointIndex index(values);
        // Each typed text is checked twice. The first run uses a limit far above the 400 values,
        // so the whole match list is expected. The second uses a limit of 3, which must give
        // exactly the first three matches.
        for (int i = 0; i < 400; ++i) {
            const QString typed = randomText(random, alphabet, 4);
            const QStringList expected = index.filtered(typed);
            QCOMPARE(matchesByCodePoints(typed, 100000, index.seek(), 100000), expected);
            QCOMPARE(matchesByCodePoints(typed, 3, index.seek(), 100000), expected.mid(0, 3));
        }
    }

    // The capital and small spellings stand far apart in such an index; the seeks jump across
    // what lies between instead of reading it.
    void seeksJumpOverValuesThatCannotMatch() {
        // In code-point order the values run "SZABÓ" < "Szabó" < every "T…x" < every "sa…" <
        // "szabó". So 10000 values sit between the second and third spelling, and a search that
        // read them one by one would need far more than 30 seeks.
        QStringList values{QStringLiteral("Szabó"), QStringLiteral("szabó"), QStringLiteral("SZABÓ")};
        for (int i = 0; i < 5000; ++i)
            values.append(QStringLiteral("T%1").arg(i) + QStringLiteral("x"));
        for (int i = 0; i < 5000; ++i)
            values.append(QStringLiteral("sa%1").arg(i));
        CodePointIndex index(values);
        const QStringList found = matchesByCodePoints(QStringLiteral("szab"), 50, index.seek(), 100000);
        QCOMPARE(found,
                 QStringList({QStringLiteral("SZABÓ"), QStringLiteral("Szabó"), QStringLiteral("szabó")}));
        QVERIFY2(index.seeks < 30, qPrintable(QString::number(index.seeks)));
    }

    // collationLetters upper-cases the text, drops accents and everything but letters and digits,
    // and writes the doubled "ssz" out as "SZSZ". stretchLetters gives the same result except
    // where the text stops partway through a doubled letter: "ass" gives "ASS" from the first but
    // "AS" from the second.
    void collationLettersOfHungarianText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("stretch");
        QTest::newRow("accents, spaces and punctuation") << "Számla 2015/09."
                                                         << "SZAMLA201509"
                                                         << "SZAMLA201509";
        QTest::newRow("doubled double letter") << "Asszony"
                                               << "ASZSZONY"
                                               << "ASZSZONY";
        QTest::newRow("typed up to a doubled letter") << "ass"
                                                      << "ASS"
                                                      << "AS";
        QTest::newRow("plain double letter") << "sz"
                                             << "SZ"
                                             << "SZ";
    }
    void collationLettersOfHungarianText() {
        QFETCH(QString, text);
        QFETCH(QString, letters);
        QFETCH(QString, stretch);
        QCOMPARE(collationLetters(text), letters);
        QCOMPARE(stretchLetters(text), stretch);
    }
};

// Builds a main that runs every private slot of the class as a test function.
QTEST_MAIN(TestRecordSuggestionRules)
#include "test_record_suggestion_rules.moc"
