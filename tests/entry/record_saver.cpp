// A workstation that saves new records one after another as the record edit form saves them,
// for the test that kills it in the middle: opens the SQLite folder named by its argument and
// prints "saved <ravaru> <ev> <subject>" after each record is stored, until it is killed.
#include "common/app_error.h"
#include "common/sql.h"
#include "data/record_rules.h"
#include "data/store.h"
#include "entry/record_edit_storage.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlRecord>

#include <cstdio>

using namespace ravaru;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString tag = QString::fromLocal8Bit(argv[2]);
    try {
        openStore(kRavaruConnection, DbLocation::parse(QString::fromLocal8Bit(argv[1])));
        for (int index = 1;; ++index) {
            QSqlRecord record = emptyRecord();
            applyNewRecordDefaults(
                record, newRecordDefaults(Sql(), 2024, QStringLiteral("mentő"), QDate(2024, 3, 15)));
            const QString subject = QStringLiteral("%1-%2").arg(tag).arg(index);
            // Every text field filled, so that a record spans more than a few bytes of a page.
            for (const char* field : {"targy", "kitol", "hova", "tarolo", "intezkedesre", "hivszam"})
                record.setValue(QString::fromLatin1(field), subject);
            saveNewRecord(record);
            std::printf("saved %d %d %s\n", record.value(QStringLiteral("ravaru")).toInt(), 2024,
                        subject.toUtf8().constData());
            std::fflush(stdout);
        }
    } catch (const AppError& e) {
        std::printf("error %s\n", e.message().toUtf8().constData());
        return 1;
    }
}
