/*
 * Builds a reference answer for the quick search without SQL. The constructor reads the eight
 * searched text columns of one year and direction from an SQLite file and keeps them upper-cased,
 * one string list per record. matches then upper-cases the typed text and counts the records that
 * have at least one field containing it.
 */
#include "bench/searched_fields.h"
#include "common/hungarian_collation.h"

#include <sqlite3.h>
#include <stdexcept>

namespace ravaru::bench {

SearchedFields::SearchedFields(const QString& storeFile, int year, int irany) {
    sqlite3* db = nullptr;
    installSqliteFunctions(); // the store's text columns are in Hungarian order
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed before
    // throwing.
    if (sqlite3_open_v2(storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + storeFile.toStdString());
    }
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT targy,kitol,hova,tarolo,intezkedesre,hivszam,projekt_nev,munkaszam_nev "
                       "FROM ravaru WHERE ev=? AND irany=?",
                       -1, &q, nullptr);
    sqlite3_bind_int(q, 1, year);
    sqlite3_bind_int(q, 2, irany);
    while (sqlite3_step(q) == SQLITE_ROW) {
        QStringList fields;
        // The column order follows the SELECT. A NULL column gives a null pointer, which becomes
        // an empty string here.
        for (int c = 0; c < 8; ++c)
            fields.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, c))).toUpper());
        m_rows.push_back(fields);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
}

int SearchedFields::matches(const QString& typed) const {
    const QString wanted = typed.toUpper();
    int n = 0;
    for (const QStringList& fields : m_rows)
        for (const QString& f : fields)
            if (f.contains(wanted)) {
                ++n;
                break;
            }
    return n;
}

} // namespace ravaru::bench
