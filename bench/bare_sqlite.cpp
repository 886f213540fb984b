/*
 * Runs statements straight through the sqlite3 C library on a read-only store file, and records
 * which statements the program's own Qt SQLite connection starts. BareSqlite opens the file in its
 * constructor and can replace UPPER with a Unicode-folding one. Its run() then prepares, steps and
 * finalizes each statement in turn, recording wall-clock and processor time. SqliteStatementLog
 * finds the sqlite3 handle behind a QSqlDatabase and keeps a statement trace installed for its own
 * lifetime. take() hands over what was collected and empties the list.
 */
#include "bench/bare_sqlite.h"

#include "bench/window_bench.h"
#include "common/hungarian_collation.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>
#include <stdexcept>

namespace ravaru::bench {

namespace {

// The same folding as the program's connection: ASCII text on a fast path, any other text
// through Qt's full Unicode upper case.
void hungarianUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A NULL argument gives a NULL result, as the built-in UPPER does.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    // One pass over the bytes: any byte at or above 0x80 is part of a multi-byte UTF-8 sequence
    // and sends the text to the slow path, so "kov" stays on the fast path and "szám" does not.
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    QByteArray out;
    if (ascii) {
        out = QByteArray(text, bytes);
        // Only a–z are shifted down by 32 to A–Z; digits, punctuation and every other byte are
        // copied unchanged.
        for (char& c : out)
            c = c >= 'a' && c <= 'z' ? char(c - 32) : c;
    } else {
        // Decoding to QString and back lets Qt fold letters such as "á" to "Á", which the byte
        // loop above cannot do.
        out = QString::fromUtf8(text, bytes).toUpper().toUtf8();
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `out` is destroyed
    // when this function returns.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// Gives null unless the Qt driver exposes a handle whose type name is "sqlite3*", so a PostgreSQL
// connection yields no log at all.
sqlite3* handleOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The QVariant holds a sqlite3 pointer and data() points at that pointer, hence the extra
    // dereference.
    return *static_cast<sqlite3* const*>(handle.data());
}

// Trace callback: for SQLITE_TRACE_STMT the last argument is the statement's SQL text, and the
// context is the log's QStringList; texts starting with "--" are left out, and the callback always
// returns 0.
int logStatement(unsigned type, void* context, void*, void* sql) {
    if (type == SQLITE_TRACE_STMT) {
        const char* text = static_cast<const char*>(sql);
        if (text && qstrncmp(text, "--", 2) != 0)
            static_cast<QStringList*>(context)->append(QString::fromUtf8(text));
    }
    return 0;
}

} // namespace

BareSqlite::BareSqlite(const QString& storeFile, Upper upper) {
    installSqliteFunctions(); // the store's text columns are in Hungarian order
    if (sqlite3_open_v2(storeFile.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + storeFile.toStdString());
    // Makes LIKE case-sensitive, so a case-insensitive match in a statement has to go through
    // UPPER, which is the function that the Upper choice decides.
    sqlite3_exec(m_db, "PRAGMA case_sensitive_like=ON", nullptr, nullptr, nullptr);
    // A one-argument "upper" registered on this connection takes the place of the built-in one for
    // every statement run here.
    if (upper == Upper::Hungarian)
        sqlite3_create_function(m_db, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                &hungarianUpper, nullptr, nullptr);
}

BareSqlite::~BareSqlite() {
    sqlite3_close(m_db);
}

// Times the whole list, preparation included, and fetches every column of every row as text so
// that the conversion is counted too. *firstValue is written only from the first row of the first
// statement; a first statement with no rows leaves it untouched.
double BareSqlite::run(const QStringList& statements, long long* firstValue) {
    const double cpu = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    bool first = true;
    for (const QString& sql : statements) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in " + text.toStdString());
        const int columns = sqlite3_column_count(statement);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (first && firstValue)
                *firstValue = sqlite3_column_int64(statement, 0);
            first = false;
            for (int c = 0; c < columns; ++c)
                sqlite3_column_text(statement, c);
        }
        sqlite3_finalize(statement);
        // Any end other than SQLITE_DONE means stepping failed; the statement is finalized first,
        // then the error is thrown.
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // Cleared after every statement, so rows of a later statement never reach firstValue, even
        // when the first statement returned none.
        first = false;
    }
    m_lastCpuMs = processCpuMs() - cpu;
    return double(clock.nsecsElapsed()) / 1e6;
}

// Without a SQLite handle nothing is traced and take() stays empty; with one, the trace writes
// into m_statements until the destructor removes it.
SqliteStatementLog::SqliteStatementLog(const QSqlDatabase& db) : m_db(handleOf(db)) {
    if (m_db)
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &logStatement, &m_statements);
}

SqliteStatementLog::~SqliteStatementLog() {
    // Tracing is switched off before m_statements is destroyed, so the callback can never write
    // into a list that no longer exists.
    if (m_db)
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

// Swapping hands over the collected statements and leaves the log empty for the next measured
// step.
QStringList SqliteStatementLog::take() {
    QStringList out;
    out.swap(m_statements);
    return out;
}

} // namespace ravaru::bench
