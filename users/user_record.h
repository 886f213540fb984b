#pragma once

#include <QString>

namespace ravaru {

// One row of table felhasznalo: a user of the registry program and his two rights.
struct UserRecord {
    QString felhasznalo;    // user code typed at login
    QString felhasznaloNev; // full name
    QString jelszo;         // password, plain text
    bool rendszergazda = false;
    bool torzsSzerkeszt = false;

    friend bool operator==(const UserRecord&, const UserRecord&) = default;
};

// The yes/no letters of the right fields.
inline QString flagLetter(bool on) {
    return on ? QStringLiteral("I") : QStringLiteral("N");
}

} // namespace ravaru
