#pragma once

#include "common/db_location.h"
#include "common/sql_translator.h"
#include "common/store_lock.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;

namespace ravaru {

// Opens and closes the named database connections ("Ravaru" in the registry program,
// "Kdb1" in the maintenance tool) and remembers each one's SQL dialect.
class Connection {
public:
    // Opens `name` on the location, closing an earlier connection of that name first.
    // Throws DbError with the engine's text when the store cannot be opened, StoreInUseError
    // when another program holds the store in a conflicting mode. The store lock lasts until
    // close().
    static QSqlDatabase open(const QString& name, const DbLocation& location,
                             const QSet<QString>& dateColumns,
                             StoreLockMode lockMode = StoreLockMode::Shared);
    static void close(const QString& name);
    static bool isOpen(const QString& name);
    // An opened connection whose server session is gone: the server ended it (restart,
    // an administrator, a network drop) and the driver closed it. Statements on it fail until
    // reopen().
    static bool isLost(const QString& name);
    // Opens the connection again on the location, store lock and date columns it was opened
    // with. Throws as open() does.
    static void reopen(const QString& name);
    static const SqlDialect& dialect(const QString& name);
    static Backend backend(const QString& name) { return dialect(name).backend; }
};

// The engine's own text of an error, as the user is shown it.
QString engineText(const QSqlError& error);

inline const QString kRavaruConnection = QStringLiteral("Ravaru");

// How long an SQLite connection waits for another one's lock on the store file.
inline constexpr int kSqliteBusyTimeoutMs = 10000;

} // namespace ravaru
