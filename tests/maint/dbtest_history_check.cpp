// "Napló ellenőrzése" of the maintenance tool: a history line altered or removed afterwards
// with the engine's own command-line tool (sqlite3, psql) is reported with the first broken line.
#include "common/beall.h"
#include "common/connection.h"
#include "common/sql.h"
#include "data/history.h"
#include "data/store.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"
#include "tests/maint/tool_window.h"

#include <QProcess>
#include <QtTest>

using namespace ravaru;

namespace {

// Runs one statement on the store with the backend's command-line tool, as someone with access
// to the store's file or server would.
void tamperWithTool(const DbLocation& location, const QString& statement) {
    // The tool runs outside this program's connection, so the change reaches the store exactly as
    // the external tool writes it.
    QProcess tool;
    // sqlite3 gets the store file and the statement as arguments. -cmd loads the extension before
    // the statement runs.
    if (location.backend == Backend::Sqlite) {
        // The shell needs the store's text collation to write rows of its indexed text columns.
        tool.start(QStringLiteral("sqlite3"),
                   {QStringLiteral("-cmd"), QStringLiteral(".load " RAVARU_SQLITE_EXTENSION),
                    location.storeFile, statement});
    } else {
        // ON_ERROR_STOP makes psql exit with a nonzero code when the statement fails, so the
        // exit-code check below catches it.
        tool.start(QStringLiteral("psql"),
                   {QStringLiteral("-h"), location.host, QStringLiteral("-p"), QString::number(location.port),
                    QStringLiteral("-U"), location.user, QStringLiteral("-d"), location.database,
                    QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
                    statement});
    }
    // The tool gets up to a minute to finish. A nonzero exit shows the tool's error output as the
    // failure text.
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
}

} // namespace

class TestHistoryCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;
    std::unique_ptr<test::TestStore> m_store;

private Q_SLOTS:
    // Both variables point into the fixture's folder, so the tool window reads its program and
    // common folders from there.
    void initTestCase() {
        m_program = std::make_unique<test::ProgramFixture>();
        qputenv("RAVARU_PROGRAM_DIR", QFile::encodeName(m_program->folder() + QStringLiteral("/program")));
        qputenv("RAVARU_COMMON_DIR", QFile::encodeName(m_program->folder() + QStringLiteral("/common")));
    }
    void cleanupTestCase() { m_program.reset(); }

    // Each test gets a fresh store with one record (1/2024) and three changes to it, made through
    // history::changeRecord. These give the three history lines the intact report counts. The
    // connection is closed so the tool window, and the command-line tools, find the store unheld.
    void init() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy) VALUES (1,2024,'Első');"));
        for (const char* subject : {"A", "B", "C"})
            history::changeRecord(history::Kind::Change, {1, 2024},
                                  QStringLiteral("UPDATE ravaru SET targy='%1' WHERE ravaru=1 AND ev=2024;")
                                      .arg(QString::fromLatin1(subject)));
        Connection::close(kRavaruConnection);
    }

    void cleanup() { m_store.reset(); }

    void reportsTheFirstBrokenLine_data() {
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<QString>("report");
        QTest::newRow("intact") << QString() << "message: Az előzmények láncolata ép (3 sor).";
        QTest::newRow("altered")
            << "UPDATE naplo SET adatok=replace(adatok,'\"B\"','\"X\"') WHERE naplo=2;"
            << "error: Az előzmények láncolata megszakadt a(z) 2. sornál: a sor tartalma "
               "utólag megváltozott.";
        QTest::newRow("removed")
            << "DELETE FROM naplo WHERE naplo=2;"
            << "error: Az előzmények láncolata megszakadt a(z) 3. sornál: hiányzik a(z) 2. "
               "sor.";
    }

    // "btnNaplo" is pressed with the store's location, and the window's whole output must be the
    // single expected line.
    void reportsTheFirstBrokenLine() {
        QFETCH(QString, tampering);
        QFETCH(QString, report);
        if (!tampering.isEmpty())
            tamperWithTool(m_store->location(), tampering);
        test::ToolWindow tool;
        QCOMPARE(tool.run("btnNaplo", m_store->locationText()), QStringList{report});
    }

    // With the history table dropped, the check gives one error line.
    void storeWithoutHistoryIsToldToUpgrade() {
        tamperWithTool(m_store->location(), QStringLiteral("DROP TABLE naplo;"));
        test::ToolWindow tool;
        const QStringList shown = tool.run("btnNaplo", m_store->locationText());
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.at(0).startsWith(QStringLiteral("error: Az adatbázisnak még nincs előzmény táblája")));
    }
};

QTEST_MAIN(TestHistoryCheck)
#include "dbtest_history_check.moc"
