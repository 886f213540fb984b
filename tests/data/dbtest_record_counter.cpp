// The count beside the window: its result arrives as a signal, a newer count abandons the older
// one by interrupting its statement on the engine, and an engine error is reported.
#include "common/sql.h"
#include "data/record_counter.h"
#include "data/store.h"
#include "tests/fixtures/test_store.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ravaru;

namespace {

// A statement that counts to ten thousand million: it ends only when interrupted.
const QString kEndless =
    QStringLiteral("WITH RECURSIVE c(x) AS (SELECT CAST(1 AS bigint) UNION ALL SELECT x+1 FROM c WHERE "
                   "x<10000000000) SELECT COUNT(*) FROM c");

} // namespace

class TestRecordCounter : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;

    QString countOfYear() const { return Sql().translate("SELECT COUNT(*) FROM ravaru WHERE (ev=2024);"); }

private Q_SLOTS:
    void initTestCase() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        for (int n = 1; n <= 7; ++n)
            Sql().execute(
                QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy) VALUES (%1,2024,'t');").arg(n));
    }

    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    void countArrivesAsASignal() {
        RecordCounter counter;
        QSignalSpy counted(&counter, &RecordCounter::counted);
        counter.start(m_store->location(), countOfYear());
        QVERIFY(counter.isCounting());
        QVERIFY(counted.wait());
        QCOMPARE(counted.takeFirst().value(0).toInt(), 7);
        QVERIFY(!counter.isCounting());
    }

    // The endless statement would hold the counter's only thread for ever had it not been
    // interrupted on the engine: the later count could then never arrive.
    void newerCountInterruptsTheOlder() {
        RecordCounter counter;
        QSignalSpy counted(&counter, &RecordCounter::counted);
        QSignalSpy failed(&counter, &RecordCounter::failed);
        counter.start(m_store->location(), kEndless);
        counter.start(m_store->location(), countOfYear());
        counter.wait();
        QCOMPARE(counted.size(), 1);
        QCOMPARE(counted.takeFirst().value(0).toInt(), 7);
        QCOMPARE(failed.size(), 0); // the interrupted statement's error says nothing

        counter.start(m_store->location(), kEndless);
        counter.abandon();
        QVERIFY(!counter.isCounting());
        counter.start(m_store->location(), countOfYear());
        QVERIFY(counted.wait());
        QCOMPARE(counted.takeFirst().value(0).toInt(), 7);
        QCoreApplication::processEvents(); // a late report of an abandoned count would show here
        QCOMPARE(counted.size(), 0);
        QCOMPARE(failed.size(), 0);
    }

    void engineErrorIsReported() {
        RecordCounter counter;
        QSignalSpy failed(&counter, &RecordCounter::failed);
        counter.start(m_store->location(), QStringLiteral("SELECT COUNT(*) FROM nincs_ilyen_tabla"));
        QVERIFY(failed.wait());
        QVERIFY2(failed.takeFirst().value(0).toString().contains("nincs_ilyen_tabla"), "the engine's text");
        // The connection is opened again for the next count.
        QSignalSpy counted(&counter, &RecordCounter::counted);
        counter.start(m_store->location(), countOfYear());
        QVERIFY(counted.wait());
        QCOMPARE(counted.takeFirst().value(0).toInt(), 7);
    }
};

QTEST_GUILESS_MAIN(TestRecordCounter)
#include "dbtest_record_counter.moc"
