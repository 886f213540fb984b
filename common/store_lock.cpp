/*
 * Takes the lock that keeps the maintenance tool and the registry programs off each other's store.
 * For SQLite it is a non-blocking flock() on a lock file in the store's folder; for PostgreSQL it
 * is a session advisory lock on a fixed key. Both turn a conflict into StoreInUseError, worded by
 * mode through inUseText, and any other failure into DbError. The file lock lasts as long as the
 * StoreFileLock that owns its descriptor, and the server lock lasts until unlockServerSession or
 * the end of the session.
 */
#include "common/store_lock.h"

#include "common/connection.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ravaru {

namespace {

// The key of the advisory lock: the letters of "Ravaru".
constexpr qint64 kAdvisoryKey = 0x526176617275;

// The shared-mode text names the maintenance tool as the holder, and the exclusive-mode text names
// other running programs, because those are what can block each mode.
QString inUseText(const DbLocation& location, StoreLockMode mode) {
    if (mode == StoreLockMode::Shared)
        return QStringLiteral("Az adatbázist most a karbantartó program használja: %1\n"
                              "Várja meg, amíg végez, majd próbálja újra.")
            .arg(location.displayName());
    return QStringLiteral("Az adatbázist egy másik program használja (például egy futó Ravaru program): %1\n"
                          "Zárja be minden számítógépen, majd próbálja újra.")
        .arg(location.displayName());
}

int openLockFile(const QByteArray& path) {
    // Mode 0666, subject to the process umask, lets other users open the same file read-write.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        return fd;
    // A lock file created by another user may be readable only; flock() works on it as well.
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

std::unique_ptr<StoreFileLock> StoreFileLock::acquire(const DbLocation& location, StoreLockMode mode) {
    const QString path = location.folder + QLatin1Char('/') + lockFileName();
    const int fd = openLockFile(QFile::encodeName(path));
    if (fd < 0) {
        if (mode == StoreLockMode::Shared)
            return nullptr;
        throw DbError(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    const int operation = (mode == StoreLockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    // A signal can interrupt flock() before it decides, so EINTR retries; any other failure falls
    // through to the checks below.
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        // With LOCK_NB a conflicting holder reports EWOULDBLOCK instead of making the call wait.
        if (error == EWOULDBLOCK)
            throw StoreInUseError(inUseText(location, mode));
        throw DbError(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    return std::unique_ptr<StoreFileLock>(new StoreFileLock(fd));
}

StoreFileLock::~StoreFileLock() {
    if (m_fd >= 0)
        ::close(m_fd); // closing the only descriptor releases the lock
}

void lockServerSession(QSqlDatabase& db, const DbLocation& location, StoreLockMode mode) {
    const QString function = mode == StoreLockMode::Shared ? QStringLiteral("pg_try_advisory_lock_shared")
                                                           : QStringLiteral("pg_try_advisory_lock");
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1(%2)").arg(function).arg(kAdvisoryKey)) || !q.next())
        throw DbError(engineText(q.lastError()));
    if (!q.value(0).toBool())
        throw StoreInUseError(inUseText(location, mode));
}

void unlockServerSession(QSqlDatabase& db) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()")); // a failing session ends anyway
}

} // namespace ravaru
