// Shared set-up of the user tests: a store with a known set of users.
#pragma once

#include "common/connection.h"
#include "common/sql.h"
#include "data/store.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QString>
#include <memory>

namespace ravaru::test {

// Codes in the order the list shows them on both backends.
inline const QString kTwentyCharCode = QStringLiteral("hosszukodhosszukod20");

// admin: administrator only; kata: master data only; o'brien: quotes everywhere;
// nopass: no password; a code of full width with a password of full width.
inline void seedUsers() {
    const Sql sql;
    sql.execute(QStringLiteral("DELETE FROM felhasznalo;"));
    sql.execute(QStringLiteral("INSERT INTO felhasznalo (felhasznalo,felhasznalo_nev,jelszo,rendszergazda,"
                               "torzsszerkeszt) VALUES ('admin','Rendszer Gazda','Titok1','I','N');"));
    sql.execute(QStringLiteral("INSERT INTO felhasznalo (felhasznalo,felhasznalo_nev,jelszo,rendszergazda,"
                               "torzsszerkeszt) VALUES ('kata','Kiss Kata','AbC','N','I');"));
    sql.execute(QStringLiteral("INSERT INTO felhasznalo (felhasznalo,felhasznalo_nev,jelszo,rendszergazda,"
                               "torzsszerkeszt) VALUES ('o''brien','O''Brien Pál','a''b\"c','N','N');"));
    sql.execute(QStringLiteral("INSERT INTO felhasznalo (felhasznalo,felhasznalo_nev,jelszo,rendszergazda,"
                               "torzsszerkeszt) VALUES ('nopass','Jelszó Nélkül',NULL,'I','I');"));
    sql.execute(QStringLiteral("INSERT INTO felhasznalo (felhasznalo,felhasznalo_nev,jelszo,rendszergazda,"
                               "torzsszerkeszt) VALUES ('%1',NULL,'0123456789','N','N');")
                    .arg(kTwentyCharCode));
}

// One user row as text: code|name|password|administrator|master data.
inline QString userRow(const QString& code) {
    return queryText(QStringLiteral("SELECT felhasznalo,felhasznalo_nev,jelszo,rendszergazda,torzsszerkeszt "
                                    "FROM felhasznalo WHERE felhasznalo='%1';")
                         .arg(QString(code).replace(QLatin1Char('\''), QStringLiteral("''"))));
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
