/*
 * Builds a load plan in the caller's thread and hands it to the global thread pool, where a
 * LoadRun opens a cloned connection under a fresh name, reads the value lists and posts each list,
 * or the error, back to the application's thread. On SQLite it reads rowid ranges in one pass for
 * all columns, gathering distinct non-null values per column in sets and sorting them at the end.
 * Otherwise it runs one ordered query per column and delivers each list as it finishes. The shared
 * Link carries the stop flag, which the worker polls between slices or lists, and the guarded
 * pointer that every posted call checks before emitting.
 */
#include "entry/record_suggestion_loader.h"

#include "common/hungarian_collation.h"
#include "common/sql.h"
#include "data/text_collation.h"
#include "entry/record_suggestions.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>

namespace ravaru {

// What the worker shares with the window's thread. `receiver` is read and cleared only there.
struct SuggestionLoader::Link {
    // Cleared by the destructor; each posted call checks it first, so nothing is emitted once the
    // loader is gone.
    QPointer<SuggestionLoader> receiver;
    // Written in the window's thread and polled by the worker, hence atomic.
    std::atomic<bool> stopped{false};
};

namespace {

// Numbers the workers' connection names; the atomic increment gives each run its own number even
// when runs overlap.
std::atomic<int> g_workerConnections{0};

// The plan of one load, made in the window's thread: statements already translated.
struct LoadPlan {
    QString connection;
    QStringList columns;
    // True on SQLite: rowid ranges replace the per-column queries.
    bool slices = false;
    bool hungarian = false; // slices: the columns sort in Hungarian order, not by code points
    int sliceRows = 0;
    QString lastRowSql;        // slices: the highest row number
    QString sliceSql;          // slices: the distinct values of every column in a range of rows
    QStringList wholeListSqls; // otherwise: one list per column, in the store's order
};

// Compares as UTF-32 sequences, so texts order by code point rather than by UTF-16 unit.
bool byCodePoints(const QString& a, const QString& b) {
    return a.toStdU32String() < b.toStdU32String();
}

class LoadRun : public QRunnable {
public:
    LoadRun(LoadPlan plan, std::shared_ptr<SuggestionLoader::Link> link)
        : m_plan(std::move(plan)), m_link(link) {}

    void run() override {
        const QString name = QStringLiteral("RavaruSuggestions%1").arg(++g_workerConnections);
        {
            // The worker needs its own handle, since a QSqlDatabase connection may only be used in
            // the thread that created it.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_plan.connection, name);
            if (!db.open())
                fail(engineText(db.lastError()));
            else if (m_plan.slices)
                readInSlices(db);
            else
                readWholeLists(db);
            db.close();
        }
        // Runs after the inner scope has destroyed db, since removeDatabase expects no handle of
        // that name to remain.
        QSqlDatabase::removeDatabase(name);
    }

private:
    void readWholeLists(const QSqlDatabase& db) {
        // The stop flag is checked before each column, so a stop takes effect between lists.
        for (int i = 0; i < m_plan.columns.size() && !m_link->stopped; ++i) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(m_plan.wholeListSqls.at(i))) {
                fail(engineText(query.lastError()));
                return;
            }
            QStringList values;
            while (query.next())
                if (!query.value(0).isNull())
                    values.append(query.value(0).toString());
            deliver(m_plan.columns.at(i), values);
        }
    }

    void readInSlices(const QSqlDatabase& db) {
        QSqlQuery last(db);
        // MAX over an empty table yields one null row, read as 0, so no slice runs and every
        // column is delivered empty.
        if (!last.exec(m_plan.lastRowSql) || !last.next()) {
            fail(engineText(last.lastError()));
            return;
        }
        const qlonglong lastRow = last.value(0).toLongLong();
        // Ends the statement so that it holds no read on the store during the slices.
        last.finish();
        // One set per column merges the values found across all slices.
        QList<QSet<QString>> distinct(m_plan.columns.size());
        QSqlQuery slice(db);
        slice.setForwardOnly(true);
        if (!slice.prepare(m_plan.sliceSql)) {
            fail(engineText(slice.lastError()));
            return;
        }
        // With lastRow 60000 and sliceRows 25000 the ranges are (0,25000], (25000,50000] and
        // (50000,75000]: three slices, matching the query's "rowid > ? AND rowid <= ?".
        for (qlonglong from = 0; from < lastRow; from += m_plan.sliceRows) {
            // A stop here delivers nothing, not even the values gathered so far.
            if (m_link->stopped)
                return;
            slice.bindValue(0, from);
            slice.bindValue(1, from + m_plan.sliceRows);
            if (!slice.exec()) {
                fail(engineText(slice.lastError()));
                return;
            }
            while (slice.next())
                for (int c = 0; c < distinct.size(); ++c)
                    if (!slice.value(c).isNull())
                        distinct[c].insert(slice.value(c).toString());
            // Ends the statement so that the store is not held during the pause.
            slice.finish();
            // A moment between slices, in which a waiting writer takes its turn.
            QThread::msleep(2);
        }
        for (int c = 0; c < distinct.size(); ++c) {
            // A set keeps no order, so the list is sorted afterwards.
            QStringList values(distinct.at(c).begin(), distinct.at(c).end());
            // The store's own order of the column's texts.
            std::sort(values.begin(), values.end(), m_plan.hungarian ? hungarianLess : byCodePoints);
            deliver(m_plan.columns.at(c), values);
        }
    }

    // A queued call on qApp runs the lambda in the application's thread; it holds its own copy of
    // the Link pointer, so the Link outlives the loader while calls are pending.
    void deliver(const QString& column, const QStringList& values) {
        QMetaObject::invokeMethod(
            qApp,
            [link = m_link, column, values] {
                if (link->receiver)
                    Q_EMIT link->receiver->loaded(column, values);
            },
            Qt::QueuedConnection);
    }

    // Every caller returns right after this, so the lists not yet read never arrive.
    void fail(const QString& message) {
        QMetaObject::invokeMethod(
            qApp,
            [link = m_link, message] {
                if (link->receiver)
                    Q_EMIT link->receiver->failed(message);
            },
            Qt::QueuedConnection);
    }

    LoadPlan m_plan;
    std::shared_ptr<SuggestionLoader::Link> m_link;
};

} // namespace

SuggestionLoader::SuggestionLoader(QObject* parent) : QObject(parent), m_link(std::make_shared<Link>()) {
    m_link->receiver = this;
}

SuggestionLoader::~SuggestionLoader() {
    m_link->receiver = nullptr;
    m_link->stopped = true;
}

// Each call starts a separate run on the same Link, so an earlier run is not cancelled and both
// report through the same signals.
void SuggestionLoader::start(const QStringList& columns, const QString& connection, int sliceRows) {
    const Sql sql(connection);
    LoadPlan plan;
    plan.connection = connection;
    plan.columns = columns;
    plan.slices = sql.backend() == Backend::Sqlite;
    // Keeps the step positive so that the slice loop ends: 0 or a negative count becomes 1.
    plan.sliceRows = qMax(1, sliceRows);
    if (plan.slices) {
        // The order is judged from the first column only and used for all of them.
        plan.hungarian = !columns.isEmpty() &&
                         columnSortsInHungarian(connection, QStringLiteral("ravaru"), columns.first());
        plan.lastRowSql = sql.translate(QStringLiteral("SELECT MAX(rowid) FROM ravaru;"));
        // The columns are listed in the order given, so the value at position c of a slice row
        // belongs to columns[c].
        plan.sliceSql = sql.translate(
            QStringLiteral("SELECT DISTINCT %1 FROM ravaru WHERE rowid > ? AND rowid <= ? AND torolve='N';")
                .arg(columns.join(QLatin1Char(','))));
    } else {
        for (const QString& column : columns)
            plan.wholeListSqls.append(sql.translate(distinctValuesSql(column, false)));
    }
    QThreadPool::globalInstance()->start(new LoadRun(plan, m_link));
}

} // namespace ravaru
