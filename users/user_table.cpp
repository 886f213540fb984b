#include "users/user_table.h"

#include "common/app_error.h"
#include "common/nullable.h"
#include "common/sql.h"
#include "data/history.h"
#include "data/password_hash.h"
#include "data/password_storage.h"
#include "data/stored_value.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ravaru {

namespace {

const QString kMissingRow = QStringLiteral("A felhasználó (%1) már nem szerepel az adatbázisban.");
const QString kMissingCode = QStringLiteral("A felhasználó kódja nincs megadva.");

// A change of a user row with its history line; the password shows only as changed.
history::RowChange userChange(history::Kind kind, const QString& code, const QString& connection) {
    return {kind,
            QStringLiteral("felhasznalo"),
            QStringLiteral("felhasznalo"),
            code,
            {QStringLiteral("jelszo"), QStringLiteral("jelszo_hash")},
            connection};
}

QVariant storedText(const QString& field, const QString& text) {
    return storedValue(QStringLiteral("felhasznalo"), field, text);
}

// The columns read: code, name, the two rights, the password kept as typed and its hash.
QString selectUsers(bool hashes) {
    return QStringLiteral("SELECT felhasznalo,felhasznalo_nev,rendszergazda,torzsszerkeszt,jelszo,%1 FROM "
                          "felhasznalo")
        .arg(hashes ? QStringLiteral("jelszo_hash") : QStringLiteral("NULL"));
}

bool hasPassword(const QSqlQuery& query) {
    return !textOr(query.value(4), {}).isEmpty() || !textOr(query.value(5), {}).isEmpty();
}

UserRecord readUser(const QSqlQuery& query) {
    return {textOr(query.value(0), {}), textOr(query.value(1), {}),
            hasPassword(query) ? kKeptPassword : QString(), query.value(2).toString() == QLatin1String("I"),
            query.value(3).toString() == QLatin1String("I")};
}

// The values of columns jelszo and jelszo_hash for a password typed: the password cut to its
// width, as its hash where the store has the column for it.
std::pair<QVariant, QVariant> passwordColumns(const QString& typed, bool hashes) {
    const QString password = typed.left(kPasswordWidth);
    if (!hashes)
        return {storedText(QStringLiteral("jelszo"), password), QVariant()};
    return {QVariant(QMetaType(QMetaType::QString)),
            storedText(QStringLiteral("jelszo_hash"), hashPassword(password))};
}

QString passwordAssignments(bool hashes) {
    return hashes ? QStringLiteral("jelszo=?,jelszo_hash=?") : QStringLiteral("jelszo=?");
}

void bindPassword(QSqlQuery& query, const QString& typed, bool hashes) {
    const auto [plain, hash] = passwordColumns(typed, hashes);
    query.addBindValue(plain);
    if (hashes)
        query.addBindValue(hash);
}

void bindUser(QSqlQuery& query, const UserRecord& user) {
    query.addBindValue(storedText(QStringLiteral("felhasznalo"), user.felhasznalo));
    query.addBindValue(storedText(QStringLiteral("felhasznalo_nev"), user.felhasznaloNev));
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

UserTable::UserTable(QString connection)
    : m_connection(std::move(connection)), m_hashes(storeHashesPasswords(m_connection)) {}

QVector<UserRecord> UserTable::all() const {
    QSqlQuery query =
        Sql(m_connection).prepare(selectUsers(m_hashes) + QStringLiteral(" ORDER BY felhasznalo"));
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
    QSqlQuery query =
        Sql(m_connection).prepare(selectUsers(m_hashes) + QStringLiteral(" WHERE felhasznalo=?"));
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
    QSqlQuery query =
        Sql(m_connection)
            .prepare(QStringLiteral("INSERT INTO felhasznalo (felhasznalo,felhasznalo_nev,"
                                    "rendszergazda,torzsszerkeszt,%1) VALUES (?,?,?,?,?%2)")
                         .arg(m_hashes ? QStringLiteral("jelszo,jelszo_hash") : QStringLiteral("jelszo"),
                              m_hashes ? QStringLiteral(",?") : QString()));
    history::RowChange change = userChange(history::Kind::New, user.felhasznalo, m_connection);
    bindUser(query, user);
    bindPassword(query, user.jelszo, m_hashes);
    Sql::exec(query);
    change.done(storedText(QStringLiteral("felhasznalo"), user.felhasznalo));
}

void UserTable::update(const QString& originalCode, const UserRecord& user) const {
    requireCode(user);
    // The password kept stands for the stored one, which stays as it is.
    const bool newPassword = user.jelszo != kKeptPassword;
    QSqlQuery query =
        Sql(m_connection)
            .prepare(QStringLiteral("UPDATE felhasznalo SET felhasznalo=?,felhasznalo_nev=?,"
                                    "rendszergazda=?,torzsszerkeszt=?%1 WHERE felhasznalo=?")
                         .arg(newPassword ? QLatin1Char(',') + passwordAssignments(m_hashes) : QString()));
    history::RowChange change = userChange(history::Kind::Change, originalCode, m_connection);
    bindUser(query, user);
    if (newPassword)
        bindPassword(query, user.jelszo, m_hashes);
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
    QSqlQuery query = Sql(m_connection)
                          .prepare(QStringLiteral("UPDATE felhasznalo SET %1 WHERE felhasznalo=?")
                                       .arg(passwordAssignments(m_hashes)));
    bindPassword(query, password, m_hashes);
    history::RowChange change = userChange(history::Kind::Change, code, m_connection);
    query.addBindValue(code);
    Sql::exec(query);
    if (query.numRowsAffected() == 0)
        throw DbError(kMissingRow.arg(code));
    change.done(code);
}

bool UserTable::passwordMatches(const QString& code, const QString& password) const {
    // A password wider than its field was never stored; the code is compared as find() does.
    if (password.size() > kPasswordWidth || !find(code))
        return false;
    QSqlQuery query =
        Sql(m_connection).prepare(selectUsers(m_hashes) + QStringLiteral(" WHERE felhasznalo=?"));
    query.addBindValue(code);
    Sql::exec(query);
    while (query.next()) {
        if (query.value(0).toString() != code)
            continue;
        const QString hash = textOr(query.value(5), {});
        if (!hash.isEmpty())
            return ravaru::passwordMatches(hash, password);
        const QString plain = textOr(query.value(4), {});
        if (plain.isEmpty() || plain != password)
            return false;
        if (m_hashes)
            setPassword(code, password); // kept as typed by an older version: hashed from now on
        return true;
    }
    return false;
}

} // namespace ravaru
