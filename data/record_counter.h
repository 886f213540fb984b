#pragma once

#include "common/db_location.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct pg_cancel;
struct sqlite3;

namespace ravaru {

// Counts the rows of a statement on a connection of its own, on a thread of its own, so that
// the window stays live while a large list is counted. Only the last count started matters: a
// newer one abandons the older, whose running statement is interrupted (sqlite3_interrupt on
// SQLite, a cancel request on PostgreSQL) and whose result is never reported. The program's
// named connections are not touched from the thread: the statement comes translated and the
// store's location comes with it.
class RecordCounter : public QObject {
    Q_OBJECT

public:
    explicit RecordCounter(QObject* parent = nullptr);
    ~RecordCounter() override;
    RecordCounter(const RecordCounter&) = delete;
    RecordCounter& operator=(const RecordCounter&) = delete;

    // Counts with a statement of the backend's own SQL returning one number, on the store at the
    // location; a count still running is abandoned.
    void start(const DbLocation& location, const QString& statement);
    // Abandons the count running, if any; nothing is reported for it.
    void abandon();
    // A count was started and has not been reported or abandoned yet.
    bool isCounting() const { return m_counting; }
    // Blocks until the count started last has ended and reports it (counted or failed) before
    // returning; nothing when no count is running.
    void wait();

signals:
    void counted(int rows);
    void failed(const QString& message);

private:
    struct Job {
        quint64 id = 0;
        DbLocation location;
        QString statement;
    };
    struct Result {
        quint64 id = 0;
        std::optional<int> rows;
        QString message;
    };

    void work();
    // Runs one job on the thread's connection (opened or reopened as needed).
    Result count(const Job& job, QString& openStore);
    void openOn(const DbLocation& location, QString& openStore);
    void closeConnection(QString& openStore);
    // Takes the result of the last job when it has ended, and reports it. Main thread.
    void report();
    // Interrupts the statement running when it is not the last job's; m_mutex held. True when
    // there was one to interrupt.
    bool interruptRunning();

    static constexpr int kRepeatInterruptMs = 50;

    const QString m_connectionName;
    std::mutex m_mutex;
    std::condition_variable m_wake;     // the thread waits for a job or the stop
    std::condition_variable m_finished; // wait() waits for the last job's result
    std::optional<Job> m_next;
    std::optional<Result> m_result;
    quint64 m_lastId = 0;          // the job started last
    quint64 m_runningId = 0;       // the job whose statement runs now (0: none)
    sqlite3* m_sqlite = nullptr;   // the thread's connection, for interrupting it
    pg_cancel* m_cancel = nullptr; // its cancel request, on PostgreSQL
    bool m_stop = false;
    bool m_counting = false; // main thread only
    QTimer m_repeat;         // main thread only
    std::thread m_thread;
};

} // namespace ravaru
