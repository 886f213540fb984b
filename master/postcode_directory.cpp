/*
 * Looks up the city of a postcode in table irsz and seeds that table with a fixed list of
 * postcodes. cityForPostcode runs one prepared select ordered by id and takes the first row.
 * ensurePostcodes opens a transaction on the connection's database and lets addMissing check each
 * listed postcode with a reusable count query. addMissing inserts only the absent postcodes, with
 * ids that continue after the current maximum. Any throw rolls the transaction back before it is
 * rethrown.
 */
#include "master/postcode_directory.h"

#include "common/app_error.h"
#include "common/sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ravaru {

namespace {

struct Postcode {
    const char* code;
    const char16_t* city;
};

// One postcode of every district of Budapest and of every county seat.
constexpr Postcode kPostcodes[] = {
    {"1011", u"Budapest"},       {"1021", u"Budapest"},  {"1031", u"Budapest"},     {"1041", u"Budapest"},
    {"1051", u"Budapest"},       {"1061", u"Budapest"},  {"1071", u"Budapest"},     {"1081", u"Budapest"},
    {"1091", u"Budapest"},       {"1101", u"Budapest"},  {"1111", u"Budapest"},     {"1121", u"Budapest"},
    {"1131", u"Budapest"},       {"1141", u"Budapest"},  {"1151", u"Budapest"},     {"1161", u"Budapest"},
    {"1171", u"Budapest"},       {"1181", u"Budapest"},  {"1191", u"Budapest"},     {"1201", u"Budapest"},
    {"1211", u"Budapest"},       {"1221", u"Budapest"},  {"1239", u"Budapest"},     {"2800", u"Tatabánya"},
    {"3100", u"Salgótarján"},    {"3300", u"Eger"},      {"3525", u"Miskolc"},      {"4024", u"Debrecen"},
    {"4400", u"Nyíregyháza"},    {"5000", u"Szolnok"},   {"5600", u"Békéscsaba"},   {"6000", u"Kecskemét"},
    {"6720", u"Szeged"},         {"7100", u"Szekszárd"}, {"7400", u"Kaposvár"},     {"7621", u"Pécs"},
    {"8000", u"Székesfehérvár"}, {"8200", u"Veszprém"},  {"8900", u"Zalaegerszeg"}, {"9021", u"Győr"},
    {"9700", u"Szombathely"},
};

int addMissing(const Sql& sql) {
    // New ids continue after the largest present one, with 0 as the fallback passed to
    // scalarInteger; with a largest id of 57, the first added row gets 58.
    int nextId = sql.scalarInteger(QStringLiteral("SELECT MAX(id) FROM irsz;"), 0) + 1;
    // Both statements are prepared once and rebound on every pass of the loop.
    QSqlQuery present = sql.prepare(QStringLiteral("SELECT COUNT(*) FROM irsz WHERE irsz=?"));
    QSqlQuery insert = sql.prepare(QStringLiteral("INSERT INTO irsz (id,irsz,varos) VALUES (?,?,?)"));
    int added = 0;
    for (const Postcode& postcode : kPostcodes) {
        const QString code = QString::fromLatin1(postcode.code);
        present.addBindValue(code);
        Sql::exec(present);
        // A postcode counts as present whatever city its row names, so rows already in the table
        // are never changed.
        const bool known = present.next() && present.value(0).toInt() > 0;
        // Releases the result so that the same prepared query can run again for the next postcode.
        present.finish();
        if (known)
            continue;
        // Only added rows use up an id: with a largest id of 57 and two missing postcodes, they
        // get 58 and 59.
        insert.addBindValue(nextId++);
        insert.addBindValue(code);
        insert.addBindValue(QString::fromUtf16(postcode.city));
        Sql::exec(insert);
        ++added;
    }
    return added;
}

} // namespace

std::optional<QString> cityForPostcode(const QString& postcode, const QString& connection) {
    // An empty text returns nothing without querying.
    if (postcode.isEmpty())
        return std::nullopt;
    QSqlQuery query =
        Sql(connection).prepare(QStringLiteral("SELECT varos FROM irsz WHERE irsz=? ORDER BY id"));
    query.addBindValue(postcode);
    Sql::exec(query);
    // A row whose city is NULL or empty gives nothing, just as no row does.
    if (!query.next() || query.value(0).isNull() || query.value(0).toString().isEmpty())
        return std::nullopt;
    return query.value(0).toString();
}

int ensurePostcodes(const QString& connection) {
    const Sql sql(connection);
    QSqlDatabase db = sql.openDatabase();
    // All inserts run in one transaction, so a failure part-way leaves none of them stored.
    if (!db.transaction())
        throw DbError(engineText(db.lastError()));
    try {
        const int added = addMissing(sql);
        if (!db.commit())
            throw DbError(engineText(db.lastError()));
        return added;
    } catch (...) {
        // The rollback's own result is ignored, and the original exception goes on to the caller.
        db.rollback();
        throw;
    }
}

} // namespace ravaru
