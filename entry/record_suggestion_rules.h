#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ravaru {

// How the suggestion lists of the edit form match what the user types: a value is offered when
// it begins with the typed text, letter case aside (Hungarian accented letters included, an
// accent itself always counts). Everything here works on Unicode code points.

// Whether `value` begins with `typed` apart from letter case.
bool beginsWithIgnoringCase(const QString& value, const QString& typed);

// Seeking the matches in an index ordered by code points (SQLite, or a store whose collation is
// "C"), where the spellings of one word in capitals and in small letters stand far apart:
// - the least text any match can be, the first place to look;
QString leastMatchBound(const QString& typed);
// - for a value that is not a match, the least text after it that a match could still be, or
//   nothing when no match can follow.
std::optional<QString> nextMatchBound(const QString& typed, const QString& value);

// The least value of the index not before `bound` (inclusive) or after it; nothing at the end.
using IndexSeek = std::function<std::optional<QString>(const QString& bound, bool inclusive)>;

// The first `count` matches of `typed` in an index ordered by code points, found with one seek
// per match or per stretch of values that cannot match. Gives up after `seekLimit` seeks.
QStringList matchesByCodePoints(const QString& typed, int count, const IndexSeek& seek, int seekLimit);

// Seeking the matches in an index ordered by a language's collation (a PostgreSQL store created
// with hu_HU.UTF-8), which compares letters first and only then accents and letter case, and
// skips spaces and punctuation at first. The matches then stand together, in a stretch starting
// at the typed text in small letters; the stretch ends at the first value whose letters, read
// the collation's way, no longer begin with those of the typed text.
QString collationLetters(const QString& text);
// The letters a value must begin with to be still inside the stretch of the typed text.
QString stretchLetters(const QString& typed);

// The next distinct values of the index from `bound` (inclusive) or after it, at most `count`,
// whether or not their records are deleted.
using IndexBatch = std::function<QStringList(const QString& bound, bool inclusive, int count)>;
// Whether a value belongs to the list (a record that is not deleted holds it).
using Listed = std::function<bool(const QString& value)>;

// The first `count` matches of `typed` in an index ordered by a language's collation. Accents
// weigh less than letters there, so "pa" and "pá" words stand mixed and the whole stretch may
// have to be read: value by value with `seek` (which skips repeated values in one step) for the
// first `seekSteps` values, then in batches of distinct values, `batchLimit` batches at most.
QStringList matchesByCollation(const QString& typed, int count, const IndexSeek& seek,
                               const IndexBatch& batch, const Listed& listed, int seekSteps, int batchSize,
                               int batchLimit);

} // namespace ravaru
