#pragma once

#include "common/app_error.h"
#include "common/db_location.h"

#include <QString>

#include <memory>

class QSqlDatabase;

namespace ravaru {

// How a connection holds its store. Any number of registry programs may work on a store at
// once, but the maintenance tool changes table structures and needs the store to itself.
enum class StoreLockMode {
    Shared,   // the registry program: refused only while the maintenance tool works on the store
    Exclusive // the maintenance tool: refused while any other program holds the store
};

// The store is held by another program in a mode that excludes the requested one.
class StoreInUseError : public DbError {
public:
    using DbError::DbError;
};

// A lock on an SQLite store: flock() on a lock file beside the store file, so that it also
// covers programs on other workstations that reach the folder over a network share. Never
// blocks. The lock is released when the object is destroyed.
class StoreFileLock {
public:
    // Throws StoreInUseError when the store is held in a conflicting mode. A lock file that
    // cannot be opened throws DbError for the exclusive mode; the shared mode then goes on
    // without a lock (a read-only folder, where no structure can be changed anyway).
    static std::unique_ptr<StoreFileLock> acquire(const DbLocation& location, StoreLockMode mode);
    ~StoreFileLock();
    StoreFileLock(const StoreFileLock&) = delete;
    StoreFileLock& operator=(const StoreFileLock&) = delete;

    static QString lockFileName() { return QStringLiteral("ravaru.lock"); }

private:
    explicit StoreFileLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// A lock on a PostgreSQL store: an advisory lock of the session on a fixed key of the
// database, released when the session ends. Throws StoreInUseError on a conflict and DbError
// when the server refuses the request.
void lockServerSession(QSqlDatabase& db, const DbLocation& location, StoreLockMode mode);
// Releases it before the session closes: the server ends a closed session in its own time,
// and another program must be able to take the store as soon as this one has let it go.
void unlockServerSession(QSqlDatabase& db);

} // namespace ravaru
