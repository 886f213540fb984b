// A workstation killed (SIGKILL) in the middle of saving records, many times at random moments,
// on an SQLite data folder: afterwards the store passes its integrity check, every record the
// workstation reported stored is there once and whole, no record is half written, and the
// program opens the folder as usual each time.
#include "common/sql.h"
#include "data/store.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace ravaru;

namespace {

// Each round starts the workstation and kills it.
constexpr int kRounds = 50;

QString integrityCheck() {
    QStringList lines;
    QSqlQuery q = Sql().query(QStringLiteral("PRAGMA integrity_check"));
    while (q.next())
        lines.append(q.value(0).toString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestKilledWhileSaving : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedAtRandomMomentsLosesNothingCommitted() {
        const QString saver = QCoreApplication::applicationDirPath() + QStringLiteral("/entry_record_saver");
        QVERIFY(QFileInfo(saver).isExecutable());
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("random seed %u", seed);

        QSet<QString> reported;
        int killedMidway = 0;
        for (int round = 1; round <= kRounds; ++round) {
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(saver, {folder.path(), QStringLiteral("k%1").arg(round)});
            QVERIFY(process.waitForStarted());
            // Kill after a few stored records, a random moment into the next one.
            const int before = random.bounded(1, 5);
            int seen = 0;
            QByteArray pending;
            while (seen < before && process.waitForReadyRead(60000)) {
                pending += process.readAllStandardOutput();
                seen = int(pending.count('\n'));
            }
            QVERIFY2(seen >= before, pending.constData());
            std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(0, 20000)));
            process.kill();
            QVERIFY(process.waitForFinished(60000));
            pending += process.readAllStandardOutput();
            for (const QByteArray& line : pending.split('\n')) {
                if (line.startsWith("error "))
                    QFAIL(line.constData());
                if (line.startsWith("saved "))
                    reported.insert(QString::fromUtf8(line.split(' ').value(3)));
            }
            killedMidway +=
                QFileInfo::exists(folder.path() + QStringLiteral("/ravaru.sqlite-journal")) ? 1 : 0;

            // The program opens the folder as after any other run.
            openStore(kRavaruConnection, DbLocation::parse(folder.path()));
            QCOMPARE(integrityCheck(), QStringLiteral("ok"));
            QSet<QString> stored;
            QSqlQuery q = Sql().query(
                QStringLiteral("SELECT targy,kitol,hova,tarolo,intezkedesre,hivszam,ev FROM ravaru;"));
            while (q.next()) {
                const QString subject = q.value(0).toString();
                for (int column = 1; column < 6; ++column)
                    QCOMPARE(q.value(column).toString(), subject); // no half record
                QCOMPARE(q.value(6).toInt(), 2024);
                QVERIFY2(!stored.contains(subject), qPrintable(subject));
                stored.insert(subject);
            }
            for (const QString& subject : reported)
                QVERIFY2(stored.contains(subject), qPrintable(QStringLiteral("lost: %1").arg(subject)));
            QCOMPARE(Sql().scalarInteger(QStringLiteral("SELECT COUNT(DISTINCT ravaru) FROM ravaru;"), 0),
                     int(stored.size()));
            Connection::close(kRavaruConnection);
        }
        qInfo("%d rounds, %d records reported stored, %d kills left an unfinished transaction", kRounds,
              int(reported.size()), killedMidway);
    }
};

QTEST_GUILESS_MAIN(TestKilledWhileSaving)
#include "test_killed_while_saving.moc"
