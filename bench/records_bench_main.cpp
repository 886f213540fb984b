/*
 * Provides the shared entry point and an administration helper for the record benchmarks.
 * recordsBenchMain parses the arguments, runs the benchmark's run function, and turns an AppError
 * or std::exception into a message on stderr and exit code 1. adminExec keeps one named QPSQL
 * connection, BenchAdmin, and opens it only while it is closed.
 */
#include "bench/records_bench_main.h"

#include "common/app_error.h"
#include "common/db_location.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace ravaru::bench {

int recordsBenchMain(int argc, char* argv[], const char* name,
                     int (*run)(int records, const QString& server)) {
    QCoreApplication app(argc, argv);
    int records = 1'000'000;
    QString server;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        // Arguments may come in any order, and a later number replaces an earlier one. A
        // --postgres with nothing after it falls through to the number parse and ends in the usage
        // message.
        if (args.at(i) == QLatin1String("--postgres") && i + 1 < args.size()) {
            server = args.at(++i);
        } else {
            bool ok = false;
            records = args.at(i).toInt(&ok);
            // A zero, negative or non-numeric count prints the usage line and returns 2 before any
            // work is done.
            if (!ok || records < 1) {
                std::fprintf(stderr, "usage: %s [records] [--postgres server-address]\n", name);
                return 2;
            }
        }
    }
    try {
        return run(records, server);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}

void adminExec(const QString& server, const QString& statement) {
    const QString name = QStringLiteral("BenchAdmin");
    const DbLocation admin = DbLocation::parse(server);
    // The connection is reused across calls. Its parameters are set again on each call, and it is
    // opened only when not already open.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(admin.host);
    db.setPort(admin.port);
    db.setUserName(admin.user);
    db.setPassword(admin.password);
    db.setDatabaseName(admin.database);
    if (!db.isOpen() && !db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw std::runtime_error(q.lastError().text().toStdString());
}

} // namespace ravaru::bench
