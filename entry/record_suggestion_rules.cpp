/*
 * Matches typed text against values as a prefix, letter case aside, and searches an index that is
 * reached only through callbacks. Two characters count as the same letter when one is among the
 * lower, upper and title-case forms of the other. For indexes ordered by code point,
 * leastMatchBound and nextMatchBound give the least text a match could still be, so
 * matchesByCodePoints passes over each run of non-matches with one seek. For indexes ordered by a
 * collation, collationLetters and stretchLetters approximate how the collation reads letters, so
 * that matchesByCollation knows when the stretch of possible matches has ended. It reads values
 * one at a time at first, then in batches, keeping only those that listed accepts.
 */
#include "entry/record_suggestion_rules.h"

#include <QChar>
#include <QStringList>
#include <algorithm>
#include <array>
#include <string>

namespace ravaru {

namespace {

using Text = std::u32string;

Text codePoints(const QString& text) {
    return text.toStdU32String();
}

QString fromCodePoints(const Text& text) {
    return QString::fromStdU32String(text);
}

// The spellings of one character that count as the same letter, in code-point order.
std::array<char32_t, 4> spellings(char32_t c, int& count) {
    // For 'a' the four forms are a, a, A, A; after sorting and removing duplicates this gives {A,
    // a} with a count of 2.
    std::array<char32_t, 4> all{c, QChar::toLower(c), QChar::toUpper(c), QChar::toTitleCase(c)};
    std::sort(all.begin(), all.end());
    count = int(std::unique(all.begin(), all.end()) - all.begin());
    return all;
}

// Only the spellings of the typed character are checked, and an accented letter is a different
// character, so 'á' never matches a typed 'a'.
bool sameLetter(char32_t value, char32_t typed) {
    int count = 0;
    const auto all = spellings(typed, count);
    return std::find(all.begin(), all.begin() + count, value) != all.begin() + count;
}

// The least code point among the spellings, e.g. 'A' for a typed 'a'.
char32_t leastSpelling(char32_t c) {
    int count = 0;
    return spellings(c, count)[0];
}

// The least spelling of `typed` that comes after `c`, or 0 when there is none.
char32_t spellingAfter(char32_t typed, char32_t c) {
    // For typed 'a' the spellings are {A, a}: after 'A' the result is 'a', and after 'a' it is 0.
    int count = 0;
    const auto all = spellings(typed, count);
    for (int i = 0; i < count; ++i)
        if (all[i] > c)
            return all[i];
    return 0;
}

// Lowers every position from `from` on to its least spelling.
Text leastSpellings(const Text& typed, size_t from) {
    Text out;
    for (size_t i = from; i < typed.size(); ++i)
        out.push_back(leastSpelling(typed[i]));
    return out;
}

} // namespace

// Works by position on code points; an empty typed text matches every value.
bool beginsWithIgnoringCase(const QString& value, const QString& typed) {
    const Text v = codePoints(value);
    const Text t = codePoints(typed);
    if (v.size() < t.size())
        return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (!sameLetter(v[i], t[i]))
            return false;
    return true;
}

// For "ab" this gives "AB": no match can be less in code-point order, since no spelling is below
// the least one.
QString leastMatchBound(const QString& typed) {
    return fromCodePoints(leastSpellings(codePoints(typed), 0));
}

// For typed "ab" and value "Ac", the loop stops at i = 1. 'c' has no greater spelling of 'b', so
// position 0 is raised from 'A' to 'a', and the result is "aB".
std::optional<QString> nextMatchBound(const QString& typed, const QString& value) {
    const Text t = codePoints(typed);
    const Text v = codePoints(value);
    size_t i = 0;
    while (i < t.size() && i < v.size() && sameLetter(v[i], t[i]))
        ++i;
    if (i == t.size())
        return std::nullopt; // a match: the caller goes on after it
    // For value "A" with typed "ab", this returns "AB", the least match that can follow it.
    if (i == v.size())       // the value is a shorter beginning of a match
        return fromCodePoints(v + leastSpellings(t, i));
    // Raise the first position that can still be raised, at or before the mismatch, to the next
    // spelling of its letter; whatever follows it starts again at the least spellings.
    for (size_t j = i + 1; j-- > 0;) {
        if (const char32_t next = spellingAfter(t[j], v[j]))
            return fromCodePoints(v.substr(0, j) + next + leastSpellings(t, j + 1));
    }
    // No position can be raised, so every later text is beyond all the spellings of the typed
    // prefix.
    return std::nullopt;
}

QString collationLetters(const QString& text) {
    QString letters;
    // NFD splits accents off as combining marks, which are not letters or numbers and are dropped
    // with spaces and punctuation, e.g. "Kis-Pál" becomes "KISPAL".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            letters.append(c.toUpper());
    }
    // A doubled Hungarian double letter (ssz, ccs, ggy, ...) is collated as the double letter
    // twice.
    static const std::array<std::pair<const char*, const char*>, 8> doubled{{{"CCS", "CSCS"},
                                                                             {"DDZS", "DZSDZS"},
                                                                             {"GGY", "GYGY"},
                                                                             {"LLY", "LYLY"},
                                                                             {"NNY", "NYNY"},
                                                                             {"SSZ", "SZSZ"},
                                                                             {"TTY", "TYTY"},
                                                                             {"ZZS", "ZSZS"}}};
    // replace works on every occurrence, e.g. "ASSZONY" becomes "ASZSZONY".
    for (const auto& [written, collated] : doubled)
        letters.replace(QLatin1String(written), QLatin1String(collated));
    return letters;
}

QString stretchLetters(const QString& typed) {
    QString letters = collationLetters(typed);
    // Typed "ass" also begins "asszony", which the collation reads as a, sz, sz: its stretch
    // is that of "as".
    static const QStringList doubledStarts{QStringLiteral("CC"), QStringLiteral("DD"), QStringLiteral("GG"),
                                           QStringLiteral("LL"), QStringLiteral("NN"), QStringLiteral("SS"),
                                           QStringLiteral("TT"), QStringLiteral("ZZ")};
    // Removes only one letter of one trailing pair, e.g. "ASS" becomes "AS".
    for (const QString& start : doubledStarts) {
        if (letters.endsWith(start)) {
            letters.chop(1);
            break;
        }
    }
    return letters;
}

// Each turn of the loop is one seek. A match moves the bound just past itself; a non-match makes
// it jump to nextMatchBound.
QStringList matchesByCodePoints(const QString& typed, int count, const IndexSeek& seek, int seekLimit) {
    QStringList matches;
    QString bound = leastMatchBound(typed);
    bool inclusive = true;
    for (int seeks = 0; matches.size() < count && seeks < seekLimit; ++seeks) {
        const std::optional<QString> value = seek(bound, inclusive);
        if (!value)
            break;
        if (beginsWithIgnoringCase(*value, typed)) {
            matches.append(*value);
            bound = *value;
            inclusive = false;
            continue;
        }
        const std::optional<QString> next = nextMatchBound(typed, *value);
        // Nothing after this value can match, so the search ends.
        if (!next)
            break;
        bound = *next;
        inclusive = true;
    }
    return matches;
}

QStringList matchesByCollation(const QString& typed, int count, const IndexSeek& seek,
                               const IndexBatch& batch, const Listed& listed, int seekSteps, int batchSize,
                               int batchLimit) {
    QStringList matches;
    const QString stretch = stretchLetters(typed);
    // Takes one value; false when the search is over.
    const auto take = [&](const QString& value, bool checkListed) {
        if (beginsWithIgnoringCase(value, typed)) {
            // Batches include the values of deleted records, so only those are checked with
            // listed; values from seek are taken as they come.
            if (!checkListed || listed(value))
                matches.append(value);
            return matches.size() < count;
        }
        return collationLetters(value).startsWith(stretch);
    };
    QString bound = typed.toLower();
    bool inclusive = true;
    // The first `seekSteps` values, one seek each, each strictly after the last.
    for (int step = 0; step < seekSteps; ++step) {
        const std::optional<QString> value = seek(bound, inclusive);
        if (!value || !take(*value, false))
            return matches;
        bound = *value;
        inclusive = false;
    }
    for (int batches = 0; batches < batchLimit; ++batches) {
        // Each batch starts strictly after the last value of the one before.
        const QStringList values = batch(bound, inclusive, batchSize);
        for (const QString& value : values)
            if (!take(value, true))
                return matches;
        // A batch shorter than asked means the index has run out.
        if (values.size() < batchSize)
            break;
        bound = values.last();
        inclusive = false;
    }
    return matches;
}

} // namespace ravaru
