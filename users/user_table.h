#pragma once

#include "common/connection.h"
#include "users/user_record.h"

#include <QVector>
#include <optional>

namespace ravaru {

// Reads and writes the rows of table felhasznalo. Every value goes to the engine as a bound
// parameter, so quotes in codes and names are stored as typed. Texts are cut to their field
// widths, and an empty text is stored as NULL. A password is cut to its width and stored as its
// salted hash (data/password_hash.h); only a store that lacks the hash column still gets it as
// typed. Every failure throws DbError with the engine's text.
class UserTable {
public:
    explicit UserTable(QString connection = kRavaruConnection);

    // Every user in code order.
    QVector<UserRecord> all() const;
    // The user whose code equals `code` exactly (letter case included), if there is one.
    std::optional<UserRecord> find(const QString& code) const;

    // Adds a new user. A user without a code is refused, as is a code already in use.
    void insert(const UserRecord& user) const;
    // Replaces the row whose code is `originalCode`, the code included; refused when that row no
    // longer exists or the new code belongs to another user.
    void update(const QString& originalCode, const UserRecord& user) const;
    // Deletes the user; refused when the row no longer exists.
    void remove(const QString& code) const;

    // Sets a user's password; refused when the row no longer exists.
    void setPassword(const QString& code, const QString& password) const;

    // Whether `password` is the stored password of the user with that code (exactly, letter
    // case included). A user without a password matches nothing. A password found kept as typed
    // is replaced by its hash when it matches.
    bool passwordMatches(const QString& code, const QString& password) const;

private:
    QString m_connection;
    bool m_hashes;
};

} // namespace ravaru
