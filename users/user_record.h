#pragma once

#include <QString>

namespace ravaru {

// One row of table felhasznalo: a user of the registry program and his two rights.
struct UserRecord {
    QString felhasznalo;    // user code typed at login
    QString felhasznaloNev; // full name
    // The password as typed in the edit dialog. Read from the store it is kKeptPassword when the
    // user has a password (the store holds only its hash) and empty when not.
    QString jelszo;
    bool rendszergazda = false;
    bool torzsSzerkeszt = false;

    friend bool operator==(const UserRecord&, const UserRecord&) = default;
};

// Stands, in the edit dialog's password boxes, for the password the store keeps, which cannot
// be shown: as wide as a password, made of a character that no keyboard types. Saving it leaves
// the stored password as it was.
inline const QString kKeptPassword = QString(10, QChar(0xE000));

// The yes/no letters of the right fields.
inline QString flagLetter(bool on) {
    return on ? QStringLiteral("I") : QStringLiteral("N");
}

} // namespace ravaru
