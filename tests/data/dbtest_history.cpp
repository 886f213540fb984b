// The change history on the backend under test: a change and its line are stored together or
// not at all, the chain shows a removed or altered line, workstations writing at once keep
// one chain.
#include "common/app_error.h"
#include "common/beall.h"
#include "common/sql.h"
#include "data/history.h"
#include "data/history_chain.h"
#include "data/history_read.h"
#include "data/store.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QMutex>
#include <QThread>
#include <QtTest>

using namespace ravaru;
using test::queryText;

namespace {

// Counts the rows of naplo; the tests compare it with "0" or "1" to see whether a change left a
// line behind.
const QString kLines = QStringLiteral("SELECT COUNT(*) FROM naplo;");

// Sends one UPDATE of targy through history::changeRecord under the key {ravaru, 2024}. The
// subject is bound to the single ? placeholder, and the number is written into the WHERE condition
// so that it names the same record as the key.
void setSubject(int ravaru, const QString& subject) {
    history::changeRecord(
        history::Kind::Change, {ravaru, 2024},
        QStringLiteral("UPDATE ravaru SET targy=? WHERE ravaru=%1 AND ev=2024;").arg(ravaru), {subject});
}

} // namespace

// Each test gets its own new store from init() and loses it in cleanup(), so line counts and chain
// checks always start from an empty naplo.
class TestHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;

private Q_SLOTS:
    // Sets the user to "iktato", which the history items later report as their user, and inserts
    // two 2024 records. Record 1 has kitol and a date, so its changes and its deletion have old
    // values to show.
    void init() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        beall().felhasznalo = QStringLiteral("iktato");
        const Sql sql;
        sql.execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,kitol,dat_erk,torolve) VALUES "
                                   "(1,2024,'Első','Kovács','03/15/2024','N');"));
        sql.execute(
            QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,torolve) VALUES (2,2024,'Második','N');"));
    }

    // Closes the connection before the store it points to is dropped, and resets beall() so that
    // the user does not carry over into the next test.
    void cleanup() {
        Connection::close(kRavaruConnection);
        m_store.reset();
        beall() = TBeall();
    }

    // One change gives one item whose changes list field, old value and new value in the order of
    // the SET. Example: kitol goes from "Kovács" to NULL, and the NULL reads back as an invalid
    // QVariant. The key {1, 2024} is shown as "1/2024".
    void changeWritesOneLineWithOldAndNewValues() {
        history::changeRecord(
            history::Kind::Change, {1, 2024},
            QStringLiteral("UPDATE ravaru SET targy='Átírt',kitol=NULL WHERE ravaru=1 AND ev=2024;"));
        const QList<history::Item> items = history::recordHistory({1, 2024});
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0).kind, QStringLiteral("Módosítás"));
        QCOMPARE(items.at(0).user, QStringLiteral("iktato"));
        QCOMPARE(items.at(0).host, history::workstationName());
        QCOMPARE(items.at(0).key, QStringLiteral("1/2024"));
        const QList<history::Change> expected{
            {QStringLiteral("targy"), QStringLiteral("Első"), QStringLiteral("Átírt")},
            {QStringLiteral("kitol"), QStringLiteral("Kovács"), QVariant()}};
        QCOMPARE(items.at(0).changes, expected);
        QVERIFY(history::verifyChain(kRavaruConnection).intact());
    }

    // The row is gone from ravaru, yet deletedRecord rebuilds it from history. The date written as
    // 03/15/2024 comes back in ISO form, and kereso is not among the returned values.
    void deletedRecordReadsBackWhole() {
        history::changeRecord(history::Kind::Delete, {1, 2024},
                              QStringLiteral("DELETE FROM ravaru WHERE (ravaru=1) AND (ev = 2024);"));
        QCOMPARE(queryText("SELECT COUNT(*) FROM ravaru WHERE ravaru=1;"), QStringLiteral("0"));
        const std::optional<QVariantMap> record = history::deletedRecord({1, 2024});
        QVERIFY(record);
        QCOMPARE(record->value("targy").toString(), QStringLiteral("Első"));
        QCOMPARE(record->value("kitol").toString(), QStringLiteral("Kovács"));
        QCOMPARE(record->value("dat_erk").toString(), QStringLiteral("2024-03-15"));
        QCOMPARE(record->value("ravaru").toInt(), 1);
        QCOMPARE(record->value("ev").toInt(), 2024);
        QVERIFY(!record->contains("kereso"));
    }

    // 300 characters do not fit in targy, so changeRecord throws DbError. A line count of 0 and
    // the unchanged targy show that the change and its line fail together.
    void refusedChangeLeavesNoLine() {
        // Wider than the field: the store refuses the change, and no line tells of it.
        QVERIFY_THROWS_EXCEPTION(DbError, setSubject(1, QString(300, QLatin1Char('x'))));
        QCOMPARE(queryText(kLines), QStringLiteral("0"));
        QCOMPARE(queryText("SELECT targy FROM ravaru WHERE ravaru=1;"), QStringLiteral("Első"));
    }

    // The first call leaves one line of the Change kind. The unique index on fajta then makes the
    // second line of that kind fail, and the update of record 2 goes with it: "Második" stays, and
    // there is still one line.
    void refusedLineUndoesTheChange() {
        // A line the store refuses (here a unique index that the second line of its kind breaks)
        // takes its change with it.
        setSubject(1, QStringLiteral("Egyszer"));
        Sql().execute(QStringLiteral("CREATE UNIQUE INDEX test_one_kind ON naplo (fajta);"));
        QVERIFY_THROWS_EXCEPTION(DbError, setSubject(2, QStringLiteral("Kétszer")));
        QCOMPARE(queryText("SELECT targy FROM ravaru ORDER BY ravaru;"), QStringLiteral("Egyszer;Második"));
        QCOMPARE(queryText(kLines), QStringLiteral("1"));
    }

    // changeRows runs a statement that is not tied to one key and returns the rows it touched,
    // here both 2024 records. journal({}) lists every line. The line holds the SQL text and a
    // "sorok" entry of 2, with empty old values.
    void statementLineHoldsTheRowCount() {
        const int rows = history::changeRows(
            history::Kind::Mark, QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE ev=2024;"));
        QCOMPARE(rows, 2);
        const QList<history::Item> items = history::journal({});
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0).kind, QStringLiteral("Jelölés"));
        const QList<history::Change> expected{
            {QStringLiteral("SQL"), QVariant(),
             QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE ev=2024;")},
            {QStringLiteral("sorok"), QVariant(), 2}};
        QCOMPARE(items.at(0).changes, expected);
    }

    void chainShowsTheFirstBrokenLine_data() {
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<qint64>("brokenAt");
        QTest::newRow("line removed") << "DELETE FROM naplo WHERE naplo=2;" << qint64(3);
        QTest::newRow("first line removed") << "DELETE FROM naplo WHERE naplo=1;" << qint64(2);
        QTest::newRow("value altered")
            << "UPDATE naplo SET adatok=REPLACE(adatok,'B','X') WHERE naplo=2;" << qint64(2);
        QTest::newRow("user altered") << "UPDATE naplo SET felhasznalo='mas' WHERE naplo=3;" << qint64(3);
        QTest::newRow("time altered")
            << "UPDATE naplo SET idopont='2020-01-01 00:00:00.000' WHERE naplo=1;" << qint64(1);
    }

    // The four subject changes A, B, C and D give four lines, and the chain is checked as intact
    // first, so the later break can only come from the tampering. chainReport must name the broken
    // line's number.
    void chainShowsTheFirstBrokenLine() {
        QFETCH(QString, tampering);
        QFETCH(qint64, brokenAt);
        for (const char* subject : {"A", "B", "C", "D"})
            setSubject(1, QString::fromLatin1(subject));
        const history::ChainCheck intact = history::verifyChain(kRavaruConnection);
        QVERIFY(intact.intact());
        QCOMPARE(intact.lines, 4);
        Sql().execute(tampering);
        const history::ChainCheck check = history::verifyChain(kRavaruConnection);
        QCOMPARE(check.brokenAt, brokenAt);
        QVERIFY(history::chainReport(check).contains(QString::number(brokenAt)));
    }

    // Two threads, each on its own named connection, make 15 changes apiece to different records.
    // Afterwards the main connection must see one intact chain of 2 × 15 = 30 lines.
    void workstationsWritingAtOnceKeepOneChain() {
        // Two workstations, each on its own connection, changing records at the same time.
        constexpr int kChanges = 15;
        const DbLocation location = m_store->location();
        QList<QThread*> workers;
        QStringList failures;
        QMutex failuresLock;
        for (int ravaru : {1, 2}) {
            // location, failures and the lock are captured by reference, while ravaru is captured
            // by value because the loop variable changes before the thread runs.
            workers.append(QThread::create([&, ravaru] {
                const QString name = QStringLiteral("Munkaallomas%1").arg(ravaru);
                try {
                    openStore(name, location);
                    for (int i = 0; i < kChanges; ++i)
                        history::changeRecord(
                            history::Kind::Change, {ravaru, 2024},
                            QStringLiteral("UPDATE ravaru SET targy=? WHERE ravaru=%1 AND ev=2024;")
                                .arg(ravaru),
                            {QStringLiteral("Változat %1").arg(i)}, name);
                } catch (const AppError& e) {
                    // Both threads may fail and append at the same time, so the QStringList is
                    // only touched under the mutex.
                    const QMutexLocker locker(&failuresLock);
                    failures.append(e.message());
                }
                // Sits after the try/catch, so each thread closes its own connection whether or
                // not its changes failed.
                Connection::close(name);
            }));
        }
        for (QThread* worker : workers)
            worker->start();
        // Each thread is waited for before it is deleted, because a running QThread must not be
        // destroyed.
        for (QThread* worker : workers) {
            worker->wait();
            delete worker;
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        const history::ChainCheck check = history::verifyChain(kRavaruConnection);
        QVERIFY2(check.intact(), qPrintable(history::chainReport(check)));
        QCOMPARE(check.lines, 2 * kChanges);
    }

    // Once naplo is dropped, storeHasHistory reports false, and changeRecord still applies the
    // change, just without writing a line.
    void storeWithoutHistoryTakesChangesWithoutLines() {
        // A store that the maintenance tool has not upgraded yet.
        Sql().execute(QStringLiteral("DROP TABLE naplo;"));
        QVERIFY(!history::storeHasHistory(kRavaruConnection));
        setSubject(1, QStringLiteral("Régi adatbázisban"));
        QCOMPARE(queryText("SELECT targy FROM ravaru WHERE ravaru=1;"), QStringLiteral("Régi adatbázisban"));
    }
};

QTEST_MAIN(TestHistory)
#include "dbtest_history.moc"
