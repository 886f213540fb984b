#include "data/record_counter.h"

#include "common/app_error.h"
#include "common/connection.h"
#include "common/private_connection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace ravaru {

namespace {

// The engine's own handle of the connection. The type's name is the one it was first registered
// under in the process, which for PostgreSQL may be the struct's name behind the typedef.
template <typename Handle>
Handle* driverHandle(const QSqlDatabase& db, std::initializer_list<const char*> typeNames) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid())
        return nullptr;
    for (const char* name : typeNames)
        if (qstrcmp(handle.typeName(), name) == 0)
            return *static_cast<Handle* const*>(handle.data());
    return nullptr;
}

} // namespace

RecordCounter::RecordCounter(QObject* parent)
    : QObject(parent), m_connectionName(QStringLiteral("RavaruSzamlalo-%1").arg(quintptr(this), 0, 16)),
      m_thread([this] { work(); }) {}

RecordCounter::~RecordCounter() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        ++m_lastId; // whatever runs is abandoned
        m_next.reset();
    }
    m_wake.notify_all();
    {
        std::unique_lock lock(m_mutex);
        while (!m_finished.wait_for(lock, std::chrono::milliseconds(kRepeatInterruptMs),
                                    [this] { return m_runningId == 0; }))
            interruptRunning();
    }
    m_thread.join();
}

void RecordCounter::start(const DbLocation& location, const QString& statement) {
    {
        const std::lock_guard lock(m_mutex);
        m_next = Job{++m_lastId, location, statement};
        m_result.reset();
        if (interruptRunning())
            m_repeat.start();
    }
    m_counting = true;
    m_wake.notify_all();
}

void RecordCounter::abandon() {
    if (!m_counting)
        return;
    {
        const std::lock_guard lock(m_mutex);
        ++m_lastId; // whatever runs is no longer the last job
        m_next.reset();
        m_result.reset();
        if (interruptRunning())
            m_repeat.start();
    }
    m_counting = false;
}

bool RecordCounter::interruptRunning() {
    if (m_runningId == 0 || m_runningId == m_lastId)
        return false;
    if (m_sqlite)
        sqlite3_interrupt(m_sqlite);
    if (m_cancel) {
        char error[256];
        PQcancel(m_cancel, error, sizeof error); // a failed request only lets the count finish
    }
    return true;
}

void RecordCounter::wait() {
    if (!m_counting)
        return;
    {
        std::unique_lock lock(m_mutex);
        while (!m_finished.wait_for(lock, std::chrono::milliseconds(kRepeatInterruptMs),
                                    [this] { return m_result && m_result->id == m_lastId; }))
            interruptRunning(); // an abandoned statement still holds the thread
    }
    report();
}

void RecordCounter::report() {
    std::optional<Result> result;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_result || m_result->id != m_lastId)
            return; // abandoned, or already reported by wait()
        result = std::move(m_result);
        m_result.reset();
    }
    m_counting = false;
    if (result->rows)
        emit counted(*result->rows);
    else
        emit failed(result->message);
}

void RecordCounter::work() {
    QString openStore; // the store the thread's connection is open on
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_next; });
            if (m_stop)
                break;
            job = std::move(*m_next);
            m_next.reset();
            m_runningId = job.id;
        }
        Result result = count(job, openStore);
        bool abandoned = false;
        {
            const std::lock_guard lock(m_mutex);
            m_runningId = 0;
            abandoned = job.id != m_lastId; // an interrupted statement's error then says nothing
            if (!abandoned)
                m_result = std::move(result);
        }
        m_finished.notify_all();
        if (abandoned)
            continue;
        QMetaObject::invokeMethod(this, &RecordCounter::report, Qt::QueuedConnection);
    }
    closeConnection(openStore);
}

RecordCounter::Result RecordCounter::count(const Job& job, QString& openStore) {
    Result result{job.id, std::nullopt, {}};
    try {
        if (openStore != job.location.text || !QSqlDatabase::database(m_connectionName, false).isOpen()) {
            closeConnection(openStore);
            openOn(job.location, openStore);
        }
        {
            // A job abandoned before its statement started is not run at all.
            const std::lock_guard lock(m_mutex);
            if (job.id != m_lastId)
                return result;
        }
        QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
        q.setForwardOnly(true);
        if (!q.exec(job.statement) || !q.next())
            throw DbError(engineText(q.lastError()));
        result.rows = q.value(0).toInt();
    } catch (const AppError& e) {
        result.message = e.message();
        // A session the server ended, or a store replaced meanwhile: the next count opens anew.
        closeConnection(openStore);
    }
    return result;
}

void RecordCounter::openOn(const DbLocation& location, QString& openStore) {
    const QSqlDatabase db = openPrivateConnection(m_connectionName, location);
    const std::lock_guard lock(m_mutex);
    if (location.backend == Backend::Sqlite) {
        m_sqlite = driverHandle<sqlite3>(db, {"sqlite3*"});
    } else if (PGconn* server = driverHandle<PGconn>(db, {"PGconn*", "pg_conn*"})) {
        m_cancel = PQgetCancel(server);
    }
    openStore = location.text;
}

void RecordCounter::closeConnection(QString& openStore) {
    {
        const std::lock_guard lock(m_mutex);
        m_sqlite = nullptr;
        if (m_cancel)
            PQfreeCancel(m_cancel);
        m_cancel = nullptr;
    }
    closePrivateConnection(m_connectionName);
    openStore.clear();
}

} // namespace ravaru
