// Shared set-up of the user tests: a store with a known set of users.
#pragma once

#include "common/connection.h"
#include "common/sql.h"
#include "data/password_hash.h"
#include "data/store.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <memory>

namespace ravaru::test {

// Codes in the order the list shows them on both backends.
inline const QString kTwentyCharCode = QStringLiteral("hosszukodhosszukod20");

// The stored form of each password the users are seeded with, hashed once per test run (the
// hash is slow on purpose).
inline QString seededHash(const QString& password) {
    static QHash<QString, QString> hashes;
    if (!hashes.contains(password))
        hashes.insert(password, hashPassword(password));
    return hashes.value(password);
}

// admin: administrator only; kata: master data only; o'brien: quotes everywhere;
// nopass: no password; a code of full width with a password of full width.
inline void seedUsers() {
    const Sql sql;
    sql.execute(QStringLiteral("DELETE FROM felhasznalo;"));
    const QList<QVariantList> users{{"admin", "Rendszer Gazda", "Titok1", "I", "N"},
                                    {"kata", "Kiss Kata", "AbC", "N", "I"},
                                    {"o'brien", "O'Brien Pál", "a'b\"c", "N", "N"},
                                    {"nopass", "Jelszó Nélkül", QVariant(), "I", "I"},
                                    {kTwentyCharCode, QVariant(), "0123456789", "N", "N"}};
    for (QVariantList user : users) {
        user[2] = user[2].isNull() ? QVariant() : QVariant(seededHash(user[2].toString()));
        sql.execute(QStringLiteral("INSERT INTO felhasznalo (felhasznalo,felhasznalo_nev,jelszo_hash,"
                                   "rendszergazda,torzsszerkeszt) VALUES (?,?,?,?,?);"),
                    user);
    }
}

// How the store keeps a user's password, as the tests compare it: "NULL" when the user has
// none, `typed` when the store holds the hash of that password and nothing readable, "más
// jelszó" for the hash of another one, and "olvasható: <text>" for a password kept as typed.
inline QString storedPassword(const QString& code, const QString& typed) {
    QSqlQuery q = Sql().execute(
        QStringLiteral("SELECT jelszo,jelszo_hash FROM felhasznalo WHERE felhasznalo=?;"), {code});
    if (!q.next())
        return QStringLiteral("(nincs ilyen felhasználó)");
    if (!q.value(0).isNull())
        return QStringLiteral("olvasható: ") + q.value(0).toString();
    if (q.value(1).isNull())
        return QStringLiteral("NULL");
    return passwordMatches(q.value(1).toString(), typed) ? typed : QStringLiteral("más jelszó");
}

// One user row as text: code|name|password|administrator|master data, the password as
// storedPassword() gives it.
inline QString userRow(const QString& code, const QString& typed = {}) {
    const QString row =
        queryText(QStringLiteral("SELECT felhasznalo,felhasznalo_nev,rendszergazda,torzsszerkeszt "
                                 "FROM felhasznalo WHERE felhasznalo='%1';")
                      .arg(QString(code).replace(QLatin1Char('\''), QStringLiteral("''"))));
    if (row.isEmpty())
        return row;
    QStringList fields = row.split(QLatin1Char('|'));
    fields.insert(2, storedPassword(code, typed));
    return fields.join(QLatin1Char('|'));
}

inline int userCount() {
    return Sql().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM felhasznalo;"), -1);
}

// A store of the backend under test, open as the connection "Ravaru" while it lives.
class UserStore {
public:
    UserStore() : m_store(std::make_unique<TestStore>()) {
        openStore(kRavaruConnection, m_store->location());
    }
    ~UserStore() { Connection::close(kRavaruConnection); }
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

private:
    std::unique_ptr<TestStore> m_store;
};

} // namespace ravaru::test
