#include "users/user_table.h"

#include "common/app_error.h"
#include "common/nullable.h"
#include "common/sql.h"
#include "data/history.h"
#include "data/stored_value.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ravaru {

namespace {

const QString kMissingRow = QStringLiteral("A felhasználó (%1) már nem szerepel az adatbázisban.");
const QString kMissingCode = QStringLiteral("A felhasználó kódja nincs megadva.");

// A change of a user row with its history line; the password shows only as changed.
history::RowChange userChange(history::Kind kind, const QString& code, const QString& connection) {
    return {kind, QStringLiteral("felhasznalo"), QStringLiteral("felhasznalo"),
            code, {QStringLiteral("jelszo")},    connection};
}

QVariant storedText(const QString& field, const QString& text) {
    return storedValue(QStringLiteral("felhasznalo"), field, text);
}

UserRecord readUser(const QSqlQuery& query) {
    return {textOr(query.value(0), {}), textOr(query.value(1), {}), textOr(query.value(2), {}),
            query.value(3).toString() == QLatin1String("I"), query.value(4).toString() == QLatin1String("I")};
}

const QString kSelectUsers =
    QStringLiteral("SELECT felhasznalo,felhasznalo_nev,jelszo,rendszergazda,torzsszerkeszt FROM felhasznalo");

void bindUser(QSqlQuery& query, const UserRecord& user) {
    query.addBindValue(storedText(QStringLiteral("felhasznalo"), user.felhasznalo));
    query.addBindValue(storedText(QStringLiteral("felhasznalo_nev"), user.felhasznaloNev));
    query.addBindValue(storedText(QStringLiteral("jelszo"), user.jelszo));
    query.addBindValue(flagLetter(user.rendszergazda));
    query.addBindValue(flagLetter(user.torzsSzerkeszt));
}

void requireCode(const UserRecord& user) {
    // The engine would take an empty key on some backends; a user without a code could never
    // log in nor be told apart from the others.
    if (user.felhasznalo.isEmpty())
        throw DbError(kMissingCode);
}

} // namespace

UserTable::UserTable(QString connection) : m_connection(std::move(connection)) {}

QVector<UserRecord> UserTable::all() const {
    QSqlQuery query = Sql(m_connection).prepare(kSelectUsers + QStringLiteral(" ORDER BY felhasznalo"));
    Sql::exec(query);
    QVector<UserRecord> users;
    while (query.next())
        users.append(readUser(query));
    return users;
}

std::optional<UserRecord> UserTable::find(const QString& code) const {
    // A code wider than the field cannot be stored, so it names nobody.
    if (code.isEmpty() ||
        code.size() > fieldWidth(QStringLiteral("felhasznalo"), QStringLiteral("felhasznalo")))
        return std::nullopt;
    QSqlQuery query = Sql(m_connection).prepare(kSelectUsers + QStringLiteral(" WHERE felhasznalo=?"));
    query.addBindValue(code);
    Sql::exec(query);
    while (query.next()) {
        UserRecord user = readUser(query);
        // The engine's comparison may follow a collation; the login compares exactly.
        if (user.felhasznalo == code)
            return user;
    }
    return std::nullopt;
}

void UserTable::insert(const UserRecord& user) const {
    requireCode(user);
    QSqlQuery query = Sql(m_connection)
                          .prepare(QStringLiteral("INSERT INTO felhasznalo (felhasznalo,"
                                                  "felhasznalo_nev,jelszo,rendszergazda,"
                                                  "torzsszerkeszt) VALUES (?,?,?,?,?)"));
    history::RowChange change = userChange(history::Kind::New, user.felhasznalo, m_connection);
    bindUser(query, user);
    Sql::exec(query);
    change.done(storedText(QStringLiteral("felhasznalo"), user.felhasznalo));
}

void UserTable::update(const QString& originalCode, const UserRecord& user) const {
    requireCode(user);
    QSqlQuery query = Sql(m_connection)
                          .prepare(QStringLiteral("UPDATE felhasznalo SET felhasznalo=?,"
                                                  "felhasznalo_nev=?,jelszo=?,rendszergazda=?,"
                                                  "torzsszerkeszt=? WHERE felhasznalo=?"));
    history::RowChange change = userChange(history::Kind::Change, originalCode, m_connection);
    bindUser(query, user);
    query.addBindValue(originalCode);
    Sql::exec(query);
    if (query.numRowsAffected() == 0)
        throw DbError(kMissingRow.arg(originalCode));
    change.done(storedText(QStringLiteral("felhasznalo"), user.felhasznalo));
}

void UserTable::remove(const QString& code) const {
    QSqlQuery query =
        Sql(m_connection).prepare(QStringLiteral("DELETE FROM felhasznalo WHERE felhasznalo=?"));
    history::RowChange change = userChange(history::Kind::Delete, code, m_connection);
    query.addBindValue(code);
    Sql::exec(query);
    if (query.numRowsAffected() == 0)
        throw DbError(kMissingRow.arg(code));
    change.done(code);
}

void UserTable::setPassword(const QString& code, const QString& password) const {
    QSqlQuery query =
        Sql(m_connection).prepare(QStringLiteral("UPDATE felhasznalo SET jelszo=? WHERE felhasznalo=?"));
    history::RowChange change = userChange(history::Kind::Change, code, m_connection);
    query.addBindValue(storedText(QStringLiteral("jelszo"), password));
    query.addBindValue(code);
    Sql::exec(query);
    if (query.numRowsAffected() == 0)
        throw DbError(kMissingRow.arg(code));
    change.done(code);
}

} // namespace ravaru
