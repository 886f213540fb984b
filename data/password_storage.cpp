/*
 * Moves felhasznalo passwords from the plain jelszo column into hashes in jelszo_hash, adding that
 * column first when the store lacks it.
 */
#include "data/password_storage.h"

#include "common/sql.h"
#include "data/password_hash.h"
#include "data/store.h"

#include <QSqlQuery>

namespace ravaru {

bool storeHashesPasswords(const QString& connection) {
    return storeColumns(connection, QStringLiteral("felhasznalo")).contains(QStringLiteral("jelszo_hash"));
}

void hashPlainPasswords(const QString& connection) {
    const Sql sql(connection);
    if (!storeHashesPasswords(connection))
        sql.execute(QStringLiteral("ALTER TABLE felhasznalo ADD jelszo_hash CHAR(128);"));
    // All plain rows are read and the query finished before any UPDATE, so no update runs while
    // the select is still open; each update clears jelszo, so a repeated run finds nothing left.
    QList<std::pair<QString, QString>> plain;
    QSqlQuery rows =
        sql.query(QStringLiteral("SELECT felhasznalo,jelszo FROM felhasznalo WHERE jelszo IS NOT NULL;"));
    while (rows.next())
        plain.append({rows.value(0).toString(), rows.value(1).toString()});
    rows.finish();
    for (const auto& [code, password] : plain)
        sql.execute(QStringLiteral("UPDATE felhasznalo SET jelszo_hash=?,jelszo=NULL WHERE felhasznalo=?;"),
                    {hashPassword(password), code});
}

} // namespace ravaru
