// The main window while another workstation works on the same store: it ends this program's
// server session, holds the store locked, or deletes records the list has already read.
#include "app/main_window.h"
#include "app/registry_list_model.h"
#include "common/connection.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "tests/app/main_window_fixture.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace ravaru;

namespace {

// More records than one page of the list, so that its end is read only when the user goes
// there.
constexpr int kRecords = 450;

void fillStore() {
    QSqlDatabase db = Sql().openDatabase();
    QVERIFY(db.transaction());
    for (int n = 1; n <= kRecords; ++n)
        Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,irany,nyomtatni,torolve,kiadva) "
                                     "VALUES (%1,2024,'Levél %1',0,'N','N','N');")
                          .arg(n));
    QVERIFY(db.commit());
}

// Another workstation: its own connection to the store.
class OtherWorkstation {
public:
    explicit OtherWorkstation(const DbLocation& location) { openStore(kName, location); }
    ~OtherWorkstation() { Connection::close(kName); }
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    // A statement as the engine takes it, untranslated.
    void run(const QString& statement) const {
        QSqlQuery q(QSqlDatabase::database(kName));
        QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
    }
    void execute(const QString& statement) const { Sql(kName).execute(statement); }

private:
    static inline const QString kName = QStringLiteral("MasikMunkaallomas");
};

bool recordExists(int ravaru) {
    return test::queryText(
               QStringLiteral("SELECT COUNT(*) FROM ravaru WHERE ravaru=%1 AND ev=2024;").arg(ravaru)) ==
           QLatin1String("1");
}

} // namespace

class TestOtherWorkstation : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> m_fixture;
    Tfrm_Main* m_window = nullptr;

    RegistryListModel* model() const { return m_window->listModel(); }
    QLineEdit* search() const { return m_window->findChild<QLineEdit*>(QStringLiteral("edtKeres")); }
    int currentSequence() const { return m_window->currentRecord().value("ravaru").toInt(); }
    // The sequence number of the highlighted row, as the list shows it.
    int highlightedSequence() const {
        return model()->record(m_window->list()->currentIndex().row()).value("ravaru").toInt();
    }
    void trigger(const char* name) { m_window->action(QString::fromLatin1(name))->trigger(); }

private Q_SLOTS:
    void initTestCase() { m_fixture = std::make_unique<test::MainWindowFixture>(fillStore); }

    void init() {
        m_fixture->start(2024);
        m_window = m_fixture->window();
    }

    void cleanup() {
        m_fixture->stop();
        m_window = nullptr;
        QVERIFY2(ui().log().isEmpty(), qPrintable(ui().log().join('\n')));
        QVERIFY2(test::allDialogsAnswered(), "a queued dialog step was left unused");
    }

    void cleanupTestCase() { m_fixture.reset(); }

    // The server ends the session (PostgreSQL) or another workstation holds the store in an
    // exclusive transaction (SQLite) just as the user goes to the end of the list: the engine's
    // error is shown once, the window stays, and the next command works on the store again.
    void unreadablePageIsReportedAndTheWindowGoesOn() {
        const bool server = test::testBackend() == Backend::Postgres;
        QCOMPARE(model()->rowCount(), kRecords);
        {
            OtherWorkstation other(m_fixture->storeLocation());
            if (server) {
                const int pid = Sql().scalarInteger("SELECT pg_backend_pid();", 0);
                other.run(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
            } else {
                QSqlQuery(Sql().openDatabase()).exec("PRAGMA busy_timeout=50");
                other.run("BEGIN EXCLUSIVE");
            }
            m_window->list()->setFocus();
            QTest::keyClick(m_window->list(), Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents(); // the list paints its last rows
            QTest::keyClick(m_window->list(), Qt::Key_Up);
            QCoreApplication::processEvents();

            const QStringList shown = ui().takeLog();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith("error: ") &&
                         shown.first().contains(server ? "terminating connection" : "locked"),
                     qPrintable(shown.first()));
            QCOMPARE(model()->rowCount(), kRecords);
            QCOMPARE(m_window->list()->currentIndex().row(), kRecords - 2);
            QVERIFY(m_window->currentRecord().isEmpty()); // nothing shown, nothing to act on
            if (!server)
                other.run("ROLLBACK");
        }

        trigger("aOsszes"); // reads the list again, on its first row
        QVERIFY(test::waitForList(m_window));
        QVERIFY(!model()->readFailed());
        QCOMPARE(currentSequence(), 1);
        if (server)
            QCOMPARE(ui().takeLog(),
                     QStringList{"message: Megszakadt a kapcsolat az adatbázis-kiszolgálóval. A program újra "
                                 "kapcsolódott, és újra beolvasta a listát."});
        trigger("aOsszes");
        QVERIFY(test::waitForList(m_window));
        QCOMPARE(ui().takeLog(), QStringList());
        QCOMPARE(model()->rowCount(), kRecords);
        QCOMPARE(currentSequence(), 1);
        QTest::keyClick(m_window->list(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(currentSequence(), kRecords);
        QCOMPARE(highlightedSequence(), kRecords);
    }

    // The other workstation deletes a record the list has already read; a search or a jump then
    // lands on the record looked for, and the command that follows acts on it.
    void jumpLandsOnTheRecordLookedFor_data() {
        QTest::addColumn<bool>("quickSearch");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("target");
        QTest::newRow("normal search") << true << 2 << 5;
        QTest::newRow("detailed search hit") << false << 7 << 9;
    }

    void jumpLandsOnTheRecordLookedFor() {
        QFETCH(bool, quickSearch);
        QFETCH(int, deleted);
        QFETCH(int, target);
        OtherWorkstation(m_fixture->storeLocation())
            .execute(QStringLiteral("DELETE FROM ravaru WHERE ravaru=%1 AND ev=2024;").arg(deleted));
        if (quickSearch) {
            trigger("aKeres0");
            QTest::keyClicks(search(), QString::number(target));
            QVERIFY(test::waitForList(m_window));
        } else {
            m_window->moveToRecord({target, 0});
        }
        QCOMPARE(currentSequence(), target);
        QCOMPARE(highlightedSequence(), target);

        ui().pushAnswer(true);
        trigger("aTorol");
        QCOMPARE(ui().takeLog(), QStringList{"ask: Valóban töröljem a sort?"});
        QVERIFY(!recordExists(target));
        QVERIFY(recordExists(target - 1));
    }
};

QTEST_MAIN(TestOtherWorkstation)
#include "dbtest_other_workstation.moc"
