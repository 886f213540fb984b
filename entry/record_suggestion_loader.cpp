#include "entry/record_suggestion_loader.h"

#include "common/sql.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <atomic>

namespace ravaru {

// What the worker shares with the window's thread. `receiver` is read and cleared only there.
struct SuggestionLoader::Link {
    QPointer<SuggestionLoader> receiver;
};

namespace {

std::atomic<int> g_workerConnections{0};

// Runs `deliver` in the application's thread, where the receiver lives.
template <typename Deliver> void inWindowThread(Deliver deliver) {
    QMetaObject::invokeMethod(qApp, std::move(deliver), Qt::QueuedConnection);
}

class LoadRun : public QRunnable {
public:
    struct Statement {
        QString column;
        QString sql; // already translated for the backend
    };

    LoadRun(QString connection, QList<Statement> statements,
            std::function<void(const QString&, const QStringList&)> loaded,
            std::function<void(const QString&)> failed)
        : m_connection(std::move(connection)), m_statements(std::move(statements)),
          m_loaded(std::move(loaded)), m_failed(std::move(failed)) {}

    void run() override {
        const QString name = QStringLiteral("RavaruSuggestions%1").arg(++g_workerConnections);
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_connection, name);
            if (!db.open()) {
                m_failed(engineText(db.lastError()));
            } else {
                readAll(db);
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    void readAll(const QSqlDatabase& db) {
        for (const Statement& statement : m_statements) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(statement.sql)) {
                m_failed(engineText(query.lastError()));
                return;
            }
            QStringList values;
            while (query.next())
                values.append(query.value(0).toString());
            m_loaded(statement.column, values);
        }
    }

    QString m_connection;
    QList<Statement> m_statements;
    std::function<void(const QString&, const QStringList&)> m_loaded;
    std::function<void(const QString&)> m_failed;
};

} // namespace

SuggestionLoader::SuggestionLoader(QObject* parent) : QObject(parent), m_link(std::make_shared<Link>()) {
    m_link->receiver = this;
}

SuggestionLoader::~SuggestionLoader() {
    m_link->receiver = nullptr;
}

void SuggestionLoader::start(const QList<Column>& columns, const QString& connection) {
    const Sql sql(connection);
    QList<LoadRun::Statement> statements;
    for (const Column& column : columns)
        statements.append({column.name, sql.translate(column.localSql)});
    const std::shared_ptr<Link> link = m_link;
    auto loaded = [link](const QString& column, const QStringList& values) {
        inWindowThread([link, column, values] {
            if (link->receiver)
                Q_EMIT link->receiver->loaded(column, values);
        });
    };
    auto failed = [link](const QString& message) {
        inWindowThread([link, message] {
            if (link->receiver)
                Q_EMIT link->receiver->failed(message);
        });
    };
    QThreadPool::globalInstance()->start(new LoadRun(connection, statements, loaded, failed));
}

} // namespace ravaru
