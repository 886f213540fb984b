// The SQL window on the backend under test: a script run statement by statement, a query in
// lower case shown in the grid and exportable, a table opened for editing, an engine error.
#include "common/connection.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"
#include "tools/dialogs/sql_editor.h"
#include "tools/dialogs/sql_window.h"

#include <QAction>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace ravaru;

// The store outlives every test, but the connection is reopened per test.
// queryShownAndTableEditable therefore relies on the two 2024 rows that
// scriptRunsUpToTheLastSemicolon inserted before it.
class TestSqlWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<test::ProgramFixture> m_program;

    // Returns -1 when the query yields no row. The condition is pasted into the SQL text as given.
    static int count(const QString& condition) {
        QSqlQuery query = Sql().query(QStringLiteral("SELECT COUNT(*) FROM ravaru WHERE ") + condition +
                                      QStringLiteral(";"));
        return query.next() ? query.value(0).toInt() : -1;
    }

private Q_SLOTS:
    void initTestCase() { m_store = std::make_unique<test::TestStore>(); }
    void init() {
        m_program = std::make_unique<test::ProgramFixture>();
        // The connection is opened after the fixture exists and closed before it is reset.
        openStore(kRavaruConnection, m_store->location());
    }
    void cleanup() {
        Connection::close(kRavaruConnection);
        m_program.reset();
    }

    void scriptRunsUpToTheLastSemicolon() {
        SqlWindow window(kRavaruConnection);
        window.editor()->setPlainText(QStringLiteral(
            "INSERT INTO ravaru (ravaru, ev, irany, targy, torolve) VALUES (1, 2024, 0, 'Első', 'N');\n"
            "INSERT INTO ravaru (ravaru, ev, irany, targy, torolve) VALUES (2, 2024, 0, 'b;c', 'N');\n"
            "UPDATE ravaru SET nyomtatni='I'"));
        // The first run stops at the failing split statement. The first INSERT stays in the table,
        // which is why the count afterwards is 1.
        window.run();
        // The literal's ";" splits the second statement, which then fails.
        QCOMPARE(ui().log().size(), 1);
        QVERIFY2(ui().log().first().startsWith(QStringLiteral("error: SQL hiba:\r\n")),
                 qPrintable(ui().log().first()));
        // The log is cleared so the second run's messages can be compared exactly.
        ui().takeLog();
        QCOMPARE(count(QStringLiteral("ev=2024")), 1);

        window.editor()->setPlainText(QStringLiteral(
            "INSERT INTO ravaru (ravaru, ev, irany, targy, torolve) VALUES (2, 2024, 0, 'Második', 'N');\n"
            "UPDATE ravaru SET nyomtatni='I'"));
        window.run();
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("message: SQL futtatás kész.")});
        QCOMPARE(count(QStringLiteral("ev=2024")), 2);
        // The UPDATE has no closing semicolon, so it is not run: no row has nyomtatni 'I'.
        QCOMPARE(count(QStringLiteral("nyomtatni='I'")), 0);
    }

    void queryShownAndTableEditable() {
        SqlWindow window(kRavaruConnection);
        auto* exportCommand = window.findChild<QAction*>(QStringLiteral("aExport"));
        window.editor()->setPlainText(
            QStringLiteral("\n\n  select ravaru, targy from ravaru where ev=2024 order by ravaru"));
        window.run();
        QVERIFY(ui().takeLog().isEmpty());
        QAbstractItemModel* result = window.resultGrid()->model();
        QVERIFY(result);
        QCOMPARE(result->rowCount(), 2);
        // Row 0 holds ravaru 1, and column 1 is targy.
        QCOMPARE(result->index(0, 1).data().toString(), QStringLiteral("Első"));
        QVERIFY(exportCommand->isEnabled());

        // A first line of the form TABLE:name opens that table for editing, and the text after it
        // causes no error. The export command is disabled while a table is shown.
        window.editor()->setPlainText(QStringLiteral("TABLE:ravaru\nmore text"));
        window.run();
        QVERIFY(ui().takeLog().isEmpty());
        QVERIFY(!exportCommand->isEnabled());
        QAbstractItemModel* table = window.resultGrid()->model();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);

        // An unknown column gives an engine error message, and the export command stays disabled
        // after the failure.
        window.editor()->setPlainText(QStringLiteral("SELECT nincs_ilyen FROM ravaru"));
        window.run();
        QCOMPARE(ui().log().size(), 1);
        QVERIFY(ui().takeLog().first().startsWith(QStringLiteral("error: SQL hiba:\r\n")));
        QVERIFY(!exportCommand->isEnabled());
    }
};

QTEST_MAIN(TestSqlWindow)
#include "dbtest_sql_window.moc"
