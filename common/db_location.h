#pragma once

#include <QString>

namespace ravaru {

enum class Backend { Sqlite, Postgres };

// Where a registry store lives: a folder holding one SQLite file, or a database on a
// PostgreSQL server named by an address "postgresql://user[:password]@host[:port]/dbname".
struct DbLocation {
    Backend backend = Backend::Sqlite;
    QString text; // as written in the settings file

    // SQLite
    QString folder;    // without a trailing slash
    QString storeFile; // folder + "/" + storeFileName()

    // PostgreSQL
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;

    static DbLocation parse(const QString& text);
    static QString storeFileName() { return QStringLiteral("ravaru.sqlite"); }

    // A folder must exist; a server address is taken as existing (the connection tells).
    bool exists() const;
    // The store's name for messages: the SQLite file path, or the address without password.
    QString displayName() const;
};

bool isServerAddress(const QString& text);

} // namespace ravaru
