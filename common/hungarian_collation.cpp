/*
 * Compares UTF-8 text in Hungarian order through ICU, breaking ties and covering a failed collator
 * with byte order, and gives SQLite that order as a collation together with case-folding UPPER and
 * LOWER. installSqliteFunctions adds an auto-extension once per process, so every later connection
 * runs registerSqliteFunctions; an already open connection needs that call directly. Each thread
 * opens its own hu_HU collator on first use.
 */
#include "common/hungarian_collation.h"

#include "common/case_fold.h"

#include <QByteArray>
#include <cstring>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <unicode/ucol.h>

namespace ravaru {

namespace {

// Deleter that lets unique_ptr close the thread's collator with ucol_close when the thread ends.
struct CollatorClose {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator per thread: a collator keeps working buffers while it compares.
UCollator* collator() {
    thread_local std::unique_ptr<UCollator, CollatorClose> own = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UCollator, CollatorClose> c(ucol_open("hu_HU", &status));
        // A failed open leaves a null collator, so every comparison on this thread falls back to
        // byte order.
        if (U_FAILURE(status))
            c.reset();
        return c;
    }();
    return own.get();
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

// UTF-8 bytes compare as their code points do.
int compareBytes(const char* a, int na, const char* b, int nb) {
    const int common = std::min(na, nb);
    const int c = common > 0 ? std::memcmp(a, b, size_t(common)) : 0;
    // With an equal common prefix the shorter text comes first: "ab" against "abc" gives sign(2 -
    // 3) = -1.
    return c != 0 ? sign(c) : sign(na - nb);
}

int compareUtf8(const char* a, int na, const char* b, int nb) {
    if (UCollator* c = collator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, a, na, b, nb, &status);
        // An ICU error or a tie falls through to byte order, so zero comes back only for identical
        // bytes.
        if (U_SUCCESS(status) && r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
    }
    return compareBytes(a, na, b, nb);
}

int sqliteCompare(void*, int na, const void* a, int nb, const void* b) {
    return compareUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// UPPER and LOWER that fold every letter, Hungarian accented ones included; SQLite's
// own versions fold ASCII only.
template <bool Upper> void foldCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULL in gives NULL out.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray out = foldCaseUtf8(text, sqlite3_value_bytes(argv[0]), Upper);
    // SQLITE_TRANSIENT makes SQLite copy the text, because out is destroyed when this function
    // returns.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// Run by SQLite for each new connection; returning SQLITE_OK lets the open go on.
int registerOnOpen(sqlite3* db, char**, const sqlite3_api_routines*) {
    registerSqliteFunctions(db);
    return SQLITE_OK;
}

} // namespace

int compareHungarian(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

void registerSqliteFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "upper", 1, flags, nullptr, &foldCase<true>, nullptr, nullptr);
    sqlite3_create_function(db, "lower", 1, flags, nullptr, &foldCase<false>, nullptr, nullptr);
    sqlite3_create_collation_v2(db, kSqliteCollation, SQLITE_UTF8, nullptr, &sqliteCompare, nullptr);
}

void installSqliteFunctions() {
    static std::once_flag once;
    // call_once keeps repeated calls from adding the entry point twice; the cast fits the
    // void(*)() type that sqlite3_auto_extension takes.
    std::call_once(once, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&registerOnOpen)); });
}

} // namespace ravaru
