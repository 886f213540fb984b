// Several workstations that open a new store at the same moment, each a process of its own
// with its own connection: exactly one creates the store, and every one of them opens it.
#include "common/sql.h"
#include "data/schema.h"
#include "data/store.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/table_layout.h"
#include "tests/fixtures/test_store.h"

#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

using namespace ravaru;

class TestFirstOpenAtOnce : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyWorkstationOpensTheNewStore() {
        constexpr int kWorkstations = 4;
        const QString opener = QCoreApplication::applicationDirPath() + QStringLiteral("/data_store_opener");
        QVERIFY(QFileInfo(opener).isExecutable());
        // A few rounds, each on a new store, for the moment of the clash differs from run to run.
        for (int round = 0; round < 3; ++round) {
            test::TestStore store;
            std::vector<std::unique_ptr<QProcess>> workstations;
            for (int i = 0; i < kWorkstations; ++i) {
                auto process = std::make_unique<QProcess>();
                process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                process->start(opener, {store.locationText()});
                QVERIFY(process->waitForStarted());
                workstations.push_back(std::move(process));
            }
            for (auto& process : workstations) {
                QVERIFY(process->waitForReadyRead(60000));
                QCOMPARE(process->readLine().trimmed(), QByteArray("ready"));
            }
            // Every workstation gets its word before any is waited for.
            for (auto& process : workstations)
                process->write("go\n");
            for (auto& process : workstations)
                QVERIFY(process->bytesToWrite() == 0 || process->waitForBytesWritten(60000));
            for (auto& process : workstations) {
                QVERIFY(process->waitForFinished(120000));
                const QString said = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
                QVERIFY2(process->exitCode() == 0 && said == QLatin1String("ok"), qPrintable(said));
            }

            openStore(kRavaruConnection, store.location());
            for (const schema::Table& t : schema::tables())
                QCOMPARE(test::tableLayout(t.name), test::schemaLayout(t.name));
            QCOMPARE(test::queryText("SELECT statusz,statusz_nev FROM statusz ORDER BY 1;"),
                     QStringLiteral("1|Beérkezett;2|Feldolgozás alatt;3|Kész"));
            QCOMPARE(test::queryText("SELECT COUNT(*) FROM beallit;"), QStringLiteral("1"));
            QCOMPARE(test::queryText("SELECT COUNT(*) FROM tulajdonos;"), QStringLiteral("1"));
            Connection::close(kRavaruConnection);
        }
    }
};

QTEST_GUILESS_MAIN(TestFirstOpenAtOnce)
#include "dbtest_first_open_at_once.moc"
