#pragma once

#include <QString>

struct sqlite3;

namespace ravaru {

// Hungarian alphabetical order: a, á, b, c, cs, d, dz, dzs, e, é, … o, ó, ö, ő, … z, zs, the
// double letters (cs, dz, dzs, gy, ly, ny, sz, ty, zs) each one letter, accents and letter case
// deciding only between texts that are otherwise equal. It is ICU's Hungarian collation, the
// same that PostgreSQL's collation "hu-HU-x-icu" uses, with equal texts told apart by their
// code points so that only identical texts compare equal.

// The name under which SQLite connections know the collation (COLLATE hungarian).
inline constexpr const char* kSqliteCollation = "hungarian";
// The PostgreSQL collation of the same order (an ICU collation of the server).
inline constexpr const char* kPostgresCollation = "hu-HU-x-icu";

// Negative, zero or positive as a comes before, equals or comes after b.
int compareHungarian(const QString& a, const QString& b);
inline bool hungarianLess(const QString& a, const QString& b) {
    return compareHungarian(a, b) < 0;
}

// Registers the collation, and UPPER and LOWER that fold the Hungarian accented letters, on
// every SQLite connection this process opens from now on (the program's own, the worker
// threads' clones, the archive's and the benchmarks' plain handles). A store whose text
// columns are declared with the collation cannot be written without it. Safe to call often.
void installSqliteFunctions();

// The same on one connection that is already open.
void registerSqliteFunctions(sqlite3* db);

} // namespace ravaru
