#pragma once

#include "common/db_location.h"

#include <QSqlDatabase>
#include <QString>

namespace ravaru {

// Where the named connection (see Connection) was opened; an empty location when it is not
// open. Main thread, as Connection.
DbLocation openedLocation(const QString& name);

// A private connection of its own name on the location, set up as Connection::open sets one up
// (the SQLite letter folding and pragmas, the PostgreSQL session settings), but without the
// store lock (the program's own connection holds it) and outside Connection's registry of named
// connections. It may be called on any thread; the connection belongs to the thread that opened
// it, which closes it with closePrivateConnection(). Throws DbError.
QSqlDatabase openPrivateConnection(const QString& name, const DbLocation& location);
void closePrivateConnection(const QString& name);

} // namespace ravaru
