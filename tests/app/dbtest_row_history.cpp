// History lines of the writers other than the record commands: master lists and clients, user
// administration (the password shown only as changed), and the free SQL window's statements.
#include "common/beall.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/history.h"
#include "data/history_chain.h"
#include "data/history_read.h"
#include "data/store.h"
#include "master/list_description.h"
#include "master/master_rows_table.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"
#include "tools/dialogs/sql_editor.h"
#include "tools/dialogs/sql_window.h"
#include "users/user_table.h"

#include <QtTest>

using namespace ravaru;
using test::queryText;

namespace {

// Every line, oldest first, as "kind|table|key|field:old>new,…".
QStringList lines() {
    // Empty before or after values show as empty text, so an insertion reads "field:>new" and a
    // deletion "field:old>".
    QStringList out;
    QList<history::Item> items = history::journal({});
    // The journal is reversed so the oldest line comes first, the order the expected lists are
    // written in.
    std::reverse(items.begin(), items.end());
    for (const history::Item& item : items) {
        QStringList changes;
        for (const history::Change& change : item.changes)
            changes.append(QStringLiteral("%1:%2>%3")
                               .arg(change.field, change.before.toString(), change.after.toString()));
        out.append(QStringList{item.kind, item.table, item.key, changes.join(',')}.join('|'));
    }
    return out;
}

} // namespace

// Each test gets a fresh program folder and store, with the registry connection open and the user
// set to "admin".
class TestRowHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<test::ProgramFixture> m_program;

private Q_SLOTS:
    void init() {
        m_program = std::make_unique<test::ProgramFixture>();
        // The store is made after the program fixture and cleanup drops them in reverse, so the
        // connection closes first.
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        beall().felhasznalo = QStringLiteral("admin");
    }
    void cleanup() {
        Connection::close(kRavaruConnection);
        m_store.reset();
        m_program.reset();
    }

    void masterRowsAndClients() {
        const MasterRowsTable groups(masterDescription(MasterTable::Csoport));
        groups.insert({{"csoport", 7}, {"csoport_nev", "Pénzügy"}});
        // The key changes from 7 to 8, so the removal uses 8. The update's line lists only
        // csoport, because csoport_nev keeps its value.
        groups.update(7, {{"csoport", 8}, {"csoport_nev", "Pénzügy"}});
        groups.remove(8);
        const MasterRowsTable clients(clientDescription());
        // The generated key is returned and used in the expected line.
        const int client = clients.insert({{"ugyfel_nev", "Kovács Kft."}, {"varos", "Pécs"}});
        QCOMPARE(
            lines(),
            (QStringList{
                "Új|csoport|7|csoport:>7,csoport_nev:>Pénzügy", "Módosítás|csoport|8|csoport:7>8",
                "Törlés|csoport|8|csoport:8>,csoport_nev:Pénzügy>",
                QStringLiteral("Új|ugyfel|%1|ugyfel:>%1,ugyfel_nev:>Kovács Kft.,varos:>Pécs").arg(client)}));
    }

    void usersWithoutTheirPasswords() {
        const UserTable users;
        // Each password form (insert, update, setPassword) must show as "*****" in the line, never
        // in clear.
        users.insert({"kata", "Kiss Kata", "titok1", false, false});
        users.update("kata", {"kata", "Kiss Kata", "titok2", true, false});
        users.setPassword("kata", "titok3");
        users.remove("kata");
        const QStringList shown = lines();
        QCOMPARE(shown, (QStringList{"Új|felhasznalo|kata|felhasznalo:>kata,felhasznalo_nev:>Kiss Kata,"
                                     "rendszergazda:>N,torzsszerkeszt:>N,jelszo_hash:>*****",
                                     "Módosítás|felhasznalo|kata|rendszergazda:N>I,jelszo_hash:*****>*****",
                                     "Módosítás|felhasznalo|kata|jelszo_hash:*****>*****",
                                     "Törlés|felhasznalo|kata|felhasznalo:kata>,felhasznalo_nev:Kiss Kata>,"
                                     "rendszergazda:I>,torzsszerkeszt:N>,jelszo_hash:*****>"}));
        // The raw adatok column is searched too, so no clear password reaches the stored journal
        // either.
        QVERIFY(!queryText("SELECT adatok FROM naplo;").contains(QStringLiteral("titok")));
    }

    void sqlWindowStatements() {
        // The window runs on the registry connection, so its statements land in the same journal.
        SqlWindow window(kRavaruConnection);
        window.editor()->setPlainText(
            QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy) VALUES (1,2024,'Első');\n"
                           "UPDATE ravaru SET targy='Más' WHERE ev=2024;\n"
                           "UPDATE ravaru SET nincs_ilyen=1;\n"
                           "UPDATE ravaru SET targy='Harmadik';"));
        window.run();
        QCOMPARE(ui().takeLog().size(), 1); // the third statement fails; the fourth does not run
        // The failing statement leaves no line. Each logged statement carries its text and the
        // affected row count (sorok).
        QCOMPARE(
            lines(),
            (QStringList{"SQL|||SQL:>INSERT INTO ravaru (ravaru,ev,targy) VALUES (1,2024,'Első');,sorok:>1",
                         "SQL|||SQL:>UPDATE ravaru SET targy='Más' WHERE ev=2024;,sorok:>1"}));

        // The administrator's own transaction: its lines go with it.
        window.editor()->setPlainText(
            QStringLiteral("BEGIN;\nUPDATE ravaru SET targy='Visszavont';\nROLLBACK;\n"
                           "BEGIN;\nUPDATE ravaru SET targy='Megtartott';\nCOMMIT;"));
        window.run();
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("message: SQL futtatás kész.")});
        QCOMPARE(queryText("SELECT targy FROM ravaru;"), QStringLiteral("Megtartott"));
        // Three lines: the two from the first run plus the committed update. The rolled-back
        // update left none.
        QCOMPARE(lines().size(), 3);
        QVERIFY(lines().last().contains(QStringLiteral("Megtartott")));
        // The chain must still verify after a rollback removed lines along with the transaction.
        QVERIFY(history::verifyChain(kRavaruConnection).intact());
    }
};

QTEST_MAIN(TestRowHistory)
#include "dbtest_row_history.moc"
