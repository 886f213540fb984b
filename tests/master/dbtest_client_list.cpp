// The clients list, its edit dialog and its three entry points driven through the real windows,
// and the postcode directory, on the backend under test.
#include "common/beall.h"
#include "common/nullable.h"
#include "common/sort_column.h"
#include "master/client_list.h"
#include "master/master_entry_points.h"
#include "tests/master/master_fixture.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace ravaru;
using namespace ravaru::test;

namespace {

// Returns -1 when no client has this name. The name is quoted through sqlString, which lets names
// containing apostrophes work.
int clientKey(const QString& name) {
    return Sql().scalarInteger(
        QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfel_nev=%1;").arg(sqlString(name)), -1);
}

// The tests compare this with the client's fields joined by '|', where a SQL null shows as NULL,
// and with empty text once the row has been deleted.
QString clientRow(const QString& name) {
    return queryText(
        QStringLiteral("SELECT ugyfel_nev,ui,irsz,varos,cim,kapcsolat FROM ugyfel WHERE ugyfel_nev=%1;")
            .arg(sqlString(name)));
}

// values is pasted into the statement as it stands, so each caller quotes its own strings, for
// example O''Brien.
void insertClient(const QString& values) {
    Sql().execute(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,ui,irsz,varos,cim,kapcsolat) VALUES (%1);")
                      .arg(values));
}

// Six clients shown and one with key 0, which the list shows only while a search text finds it.
void seedClients() {
    // The database handle is taken from sql, so the transaction below covers every statement here,
    // including those run by insertClient.
    const Sql sql;
    QSqlDatabase db = sql.database();
    QVERIFY(db.transaction()); // one commit instead of one per row
    sql.execute(QStringLiteral("DELETE FROM ugyfel;"));
    // Key 0 is the client that the list hides until a search finds it, as the "kov" search rows
    // expect.
    sql.execute(QStringLiteral("INSERT INTO ugyfel (ugyfel,ugyfel_nev) VALUES (0,'Kovácsné Ismeretlen');"));
    insertClient(
        QStringLiteral("'Kovács és Társa Kft.','Nagy Anna','1111','Budapest','Bartók Béla út 1.',NULL"));
    // This client has no contact person. Its contact text contains "kovacs", which is how "kov"
    // finds it.
    insertClient(QStringLiteral("'Alfa Zrt.',NULL,'9021','Győr','Baross út 3.','kovacs.bela@alfa.hu'"));
    // The contact person "Takovics" lets "kov" find Szabó Bt. even though its name does not match.
    insertClient(QStringLiteral("'Szabó Bt.','Takovics Ede','7621','Pécs','Király u. 5.',NULL"));
    // The doubled apostrophes are SQL quoting. The contact text contains 0, which makes the "0%"
    // search match this client.
    insertClient(
        QStringLiteral("'O''Brien & Co','Sean O''Brien','1051','Budapest','Nádor u. 2.','tel: 06-1-555'"));
    // The name contains '%' for the case where the search text acts as a wildcard.
    insertClient(QStringLiteral("'100% Bio Kft.',NULL,'6720','Szeged','Kárász u. 9.',NULL"));
    // The capital Ő and the contact person Őri Éva serve the searches "őrs" and "éVA".
    insertClient(QStringLiteral("'Őrség Ügynökség','Őri Éva','8900','Zalaegerszeg','Kossuth u. 1.',NULL"));
    // The directory names 1111 twice; the row with the smaller key is the one used.
    sql.execute(QStringLiteral("DELETE FROM irsz;"));
    sql.execute(QStringLiteral("INSERT INTO irsz (id,irsz,varos) VALUES (2,'1111','Budapest');"));
    // Id 1 is smaller than id 2, so postcode 1111 fills in "Budapest XI." and not "Budapest".
    sql.execute(QStringLiteral("INSERT INTO irsz (id,irsz,varos) VALUES (1,'1111','Budapest XI.');"));
    // This entry makes the "a typed city stays" case prove that a city typed first is not
    // overwritten.
    sql.execute(QStringLiteral("INSERT INTO irsz (id,irsz,varos) VALUES (3,'2000','Szentendre');"));
    QVERIFY(db.commit());
}

// The six clients the list shows without a search; the key-0 client is not among them. The tests
// compare after sorting, so the order here does not matter.
const QStringList kShownClients{"100% Bio Kft.", "Alfa Zrt.", "Kovács és Társa Kft.",
                                "O'Brien & Co",  "Szabó Bt.", "Őrség Ügynökség"};

// The dialog's editors are named "edt_" plus the column, for example edt_ugyfel_nev. The result is
// null when no such editor exists.
QLineEdit* editOf(QWidget* dialog, const char* field) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("edt_") + QString::fromLatin1(field));
}

// Takes the list by value and returns it sorted. Sorting both sides the same way lets comparisons
// ignore the order of rows.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

// initTestCase creates the store and the program fixture once for all tests. Before each test,
// init reseeds the tables and resets the program state, so changes made by one test do not reach
// the next. Each test opens its own window, and cleanup destroys it and checks that every queued
// dialog step was used.
class TestClientList : public QObject {
    Q_OBJECT

    std::unique_ptr<MasterStore> m_store;
    std::unique_ptr<ProgramFixture> m_program;
    // Replaced whenever open is called and destroyed in cleanup.
    std::unique_ptr<Tfrm_TorzsUgyfel> m_window;

    // choose is passed to the window. emptyResultOffersNoCommand opens it with true and then
    // checks choice(). Returns whether showActive succeeded.
    bool open(bool choose = false) {
        m_window = std::make_unique<Tfrm_TorzsUgyfel>(choose);
        return showActive(m_window.get());
    }
    // Builds a fresh reader over the current window on each call.
    ListReader list() const { return ListReader(m_window.get()); }
    // Selecting all before inserting replaces any earlier search text, as if the user had typed
    // it.
    void search(const QString& text) const {
        list().search()->setFocus();
        list().search()->selectAll();
        list().search()->insert(text);
    }

private Q_SLOTS:
    void initTestCase() {
        m_store = std::make_unique<MasterStore>();
        m_program = std::make_unique<ProgramFixture>();
    }
    // The objects are destroyed in the reverse order of their creation, the window first.
    void cleanupTestCase() {
        m_window.reset();
        m_program.reset();
        m_store.reset();
    }
    void init() {
        seedClients();
        ProgramFixture::resetState();
    }
    void cleanup() {
        m_window.reset();
        // Fails the test if a step queued with onModalDialog never ran.
        QVERIFY2(allDialogsAnswered(), "a queued dialog step was left unused");
    }

    void listShowsTheClients() {
        QVERIFY(open());
        QCOMPARE(m_window->objectName(), QStringLiteral("frm_TorzsUgyfel"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Ügyfelek"));
        QCOMPARE(child<QLabel>(m_window.get(), "lblCim")->text().trimmed(), QStringLiteral("Ügyfelek"));
        QCOMPARE(list().headerTitles(), (QStringList{"ügyfél", "irsz", "város", "cím", "ügyintéző"}));
        QCOMPARE(sorted(list().column(0)), sorted(kShownClients));
        const int kovacs = static_cast<int>(list().column(0).indexOf("Kovács és Társa Kft."));
        QCOMPARE(list().cell(kovacs, 1) + "|" + list().cell(kovacs, 2) + "|" + list().cell(kovacs, 3) + "|" +
                     list().cell(kovacs, 4),
                 QStringLiteral("1111|Budapest|Bartók Béla út 1.|Nagy Anna"));
        // The counter reads "rows: position of the current row", so six rows with the first one
        // current gives "6: 1".
        QCOMPARE(list().counter(), QStringLiteral("6: 1"));
        QCOMPARE(qobject_cast<SortColumnDelegate*>(list().grid()->itemDelegate())->sortColumn(), 0);
        QCOMPARE(list().contextMenu(),
                 (QStringList{"Új sor", "Szerkeszt", "Sor törlése", "-", "Kereső", "-", "Nyomtatás",
                              "Nyomtatási kép", "Excelbe... (CSV)", "HTML export", "-", "Boríték nyomtatás",
                              "Ajánlott postai szelvény kitöltés", "-", "Elfogad", "Bezár"}));
        const QList<std::pair<const char*, QKeySequence>> printCommands{
            {"aNyomtatas", QKeySequence(Qt::CTRL | Qt::Key_P)},
            {"aNyomtatasiKep", QKeySequence(Qt::CTRL | Qt::Key_K)},
            {"aExcel", QKeySequence(Qt::CTRL | Qt::Key_E)},
            {"aHtml", QKeySequence(Qt::CTRL | Qt::Key_H)},
            {"aBoritek", QKeySequence(Qt::CTRL | Qt::Key_I)},
            {"aAjanlott", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I)}};
        for (const auto& [name, keys] : printCommands) {
            QVERIFY2(list().action(name), name);
            QCOMPARE(list().action(name)->shortcut(), keys);
            // All six print commands start disabled.
            QVERIFY(!list().action(name)->isEnabled());
        }
        auto* print = child<QToolButton>(m_window.get(), "btnNyomtatas");
        QVERIFY(print && print->menu());
        // Seven items, the same ones that run from "Nyomtatás" to "Ajánlott postai szelvény
        // kitöltés" in the context menu, separator included.
        QCOMPARE(print->menu()->actions().size(), 7);
        QStringList toolBar;
        for (const QAction* item : child<QToolBar>(m_window.get(), "tbParancsok")->actions())
            toolBar.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(toolBar,
                 (QStringList{"Új sor", "Szerkeszt", "Sor törlése", "-", "", "-", "Elfogad", "Bezár"}));
        // The accept command stays hidden when the window is not opened for choosing.
        QVERIFY(!list().action("aElfogad")->isVisible());

        m_window->resize(840, 420);
        // Lets the resize reach the grid before its width is measured.
        QCoreApplication::processEvents();
        // Column widths are shares of the grid width less 40. For a grid 800 wide, room is 760, so
        // the columns are 228, 53 and 152, with int() cutting off the fraction.
        const int room = list().grid()->width() - 40;
        QCOMPARE(list().grid()->columnWidth(0), int(room * 0.30));
        QCOMPARE(list().grid()->columnWidth(1), int(room * 0.07));
        QCOMPARE(list().grid()->columnWidth(4), int(room * 0.20));
    }

    void searchFiltersAndMoves_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("current"); // empty: the first row
        // "kov" is found in names (Kovács, Kovácsné), in the contact person Takovics and in Alfa's
        // contact text.
        const QStringList kov{"Kovácsné Ismeretlen", "Kovács és Társa Kft.", "Alfa Zrt.", "Szabó Bt."};
        QTest::newRow("kov: name, contact person, contact text") << "kov" << kov << "Kovács és Társa Kft.";
        QTest::newRow("in capitals") << "KOV" << kov << "Kovács és Társa Kft.";
        QTest::newRow("Hungarian letters") << "őrs" << QStringList{"Őrség Ügynökség"} << "Őrség Ügynökség";
        // An empty current means the first row must be current.
        QTest::newRow("accented contact person") << "éVA" << QStringList{"Őrség Ügynökség"} << "";
        QTest::newRow("apostrophe") << "o'b" << QStringList{"O'Brien & Co"} << "O'Brien & Co";
        // Because '%' is not escaped, "0%" matches any searched text containing 0, for example
        // O'Brien's contact text "06-1-555".
        QTest::newRow("per cent acts as a wildcard")
            << "0%" << QStringList{"100% Bio Kft.", "O'Brien & Co"} << "";
        QTest::newRow("nothing found") << "xyz" << QStringList{} << "";
    }
    void searchFiltersAndMoves() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, current);
        QVERIFY(open());
        search(typed);
        QCOMPARE(sorted(list().column(0)), sorted(shown));
        if (shown.isEmpty()) {
            QCOMPARE(list().counter(), QStringLiteral("0: 0"));
            return;
        }
        // With an empty expected value, whatever sits in the first row must be current.
        QCOMPARE(list().current(0), current.isEmpty() ? list().cell(0, 0) : current);
        // For "kov", four rows with the current one in second place gives "4: 2".
        QCOMPARE(
            list().counter(),
            QStringLiteral("%1: %2").arg(shown.size()).arg(list().column(0).indexOf(list().current(0)) + 1));
    }

    void clearingTheSearchShowsAllAgain() {
        QVERIFY(open());
        // The key-0 client is one of the four found rows, which is why clearing must bring the
        // count back to six.
        search(QStringLiteral("kov"));
        QCOMPARE(list().rows(), 4);
        list().search()->clear();
        QCOMPARE(sorted(list().column(0)), sorted(kShownClients));
        QCOMPARE(list().counter(), QStringLiteral("6: 1"));
    }

    void titleClickResortsKeepingTheClient() {
        QVERIFY(open());
        list().selectText(0, QStringLiteral("Szabó Bt."));
        // Sorting by postcode keeps Szabó Bt. current and puts the focus back in the search box.
        list().clickTitle(1);
        QCOMPARE(list().column(1), (QStringList{"1051", "1111", "6720", "7621", "8900", "9021"}));
        QCOMPARE(list().current(0), QStringLiteral("Szabó Bt."));
        QCOMPARE(qobject_cast<SortColumnDelegate*>(list().grid()->itemDelegate())->sortColumn(), 1);
        QVERIFY(list().search()->hasFocus());
        // The search keeps the order and the order keeps the search.
        list().search()->insert(QStringLiteral("kov"));
        QCOMPARE(list().column(1), (QStringList{"", "1111", "7621", "9021"}));
        QCOMPARE(list().current(0), QStringLiteral("Kovácsné Ismeretlen"));
        // Row 3 is Alfa Zrt. at 9021. After sorting by name it is first and still current.
        list().select(3);
        list().clickTitle(0);
        QCOMPARE(sorted(list().column(0)),
                 sorted({"Kovácsné Ismeretlen", "Kovács és Társa Kft.", "Alfa Zrt.", "Szabó Bt."}));
        QCOMPARE(list().column(0).first(), QStringLiteral("Alfa Zrt."));
        QCOMPARE(list().current(0), QStringLiteral("Alfa Zrt."));
        // The search becomes "kovács ", which only "Kovács és Társa Kft." contains, so the current
        // row moves to it.
        list().search()->insert(QStringLiteral("ács "));
        QCOMPARE(list().current(0), QStringLiteral("Kovács és Társa Kft."));
    }

    void newClientTakesTheCityFromThePostcode_data() {
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QString>("typedCity");
        QTest::addColumn<QString>("city"); // after leaving the postcode
        // Postcode 1111 has two directory rows; the one with the smaller id, "Budapest XI.", is
        // used.
        QTest::newRow("first row of the directory") << "1111"
                                                    << ""
                                                    << "Budapest XI.";
        QTest::newRow("a typed city stays") << "2000"
                                            << "Pomáz"
                                            << "Pomáz";
        // When the postcode is not in the directory the city stays empty and is stored as NULL.
        QTest::newRow("postcode not in the directory") << "0000"
                                                       << ""
                                                       << "";
    }
    void newClientTakesTheCityFromThePostcode() {
        QFETCH(QString, postcode);
        QFETCH(QString, typedCity);
        QFETCH(QString, city);
        QVERIFY(open());
        // The apostrophe and the '%' check that the typed name is stored and found again exactly.
        const QString name = QStringLiteral("O'Hara 50% Ügyvédi Iroda");
        QString dialogTitle;
        QString cityAfterLeaving;
        bool nameFirst = false;
        // The queued step runs once the modal edit dialog opens, while trigger() below has not yet
        // returned.
        onModalDialog([&](QWidget* dialog) {
            dialogTitle = dialog->objectName() + "|" + dialog->windowTitle();
            // Each step waits for the focus, which follows the window's activation.
            QLineEdit* nameBox = editOf(dialog, "ugyfel_nev");
            QTRY_VERIFY(nameBox->hasFocus());
            nameFirst = true;
            nameBox->insert(name);
            // Return moves the focus to the next editor, which the following QTRY_VERIFY waits
            // for.
            QTest::keyClick(nameBox, Qt::Key_Return);
            QTRY_VERIFY(editOf(dialog, "ui")->hasFocus());
            editOf(dialog, "ui")->insert(QStringLiteral("Dr. Ágh Ödön"));
            QTest::keyClick(editOf(dialog, "ui"), Qt::Key_Return);
            QTRY_VERIFY(editOf(dialog, "irsz")->hasFocus());
            // The city is filled in before the postcode is typed, so leaving the postcode finds
            // the city already set.
            editOf(dialog, "varos")->setText(typedCity);
            QTest::keyClicks(editOf(dialog, "irsz"), postcode);
            QTest::keyClick(editOf(dialog, "irsz"), Qt::Key_Return);
            // Focus on the city editor shows that the postcode has been left, so any filling has
            // happened by now.
            QTRY_VERIFY(editOf(dialog, "varos")->hasFocus());
            cityAfterLeaving = editOf(dialog, "varos")->text();
            click(dialog, "btnOK");
        });
        list().action("aUj")->trigger();
        QCOMPARE(dialogTitle, QStringLiteral("frm_TorzsUgyfel_Szerkeszt|Ügyfél szerkesztés"));
        QVERIFY(nameFirst);
        QCOMPARE(cityAfterLeaving, city);
        // The address and contact text were never typed, so they stay NULL, as does an empty city.
        QCOMPARE(clientRow(name), QStringLiteral("%1|Dr. Ágh Ödön|%2|%3|NULL|NULL")
                                      .arg(name, postcode, city.isEmpty() ? QStringLiteral("NULL") : city));
        QCOMPARE(list().current(0), name);
        QCOMPARE(list().rows(), 7);
    }

    void editKeepsTheContactText() {
        QVERIFY(open());
        list().selectText(0, QStringLiteral("Alfa Zrt."));
        QStringList shown;
        onModalDialog([&shown](QWidget* dialog) {
            // The editors show the stored values, with Alfa's NULL contact person appearing as
            // empty text.
            for (const char* field : {"ugyfel_nev", "ui", "irsz", "varos", "cim"})
                shown.append(editOf(dialog, field)->text());
            typeInto(dialog, "edt_cim", QStringLiteral("Rába part 1."));
            typeInto(dialog, "edt_varos", QString()); // leaving the postcode now would refill it
            click(dialog, "btnOK");
        });
        // F2 on the grid opens the edit dialog for the current row.
        QTest::keyClick(list().grid(), Qt::Key_F2);
        QCOMPARE(shown, (QStringList{"Alfa Zrt.", "", "9021", "Győr", "Baross út 3."}));
        // The cleared city is stored as NULL, and the contact text, which has no editor in the
        // dialog, keeps its value.
        QCOMPARE(clientRow("Alfa Zrt."),
                 QStringLiteral("Alfa Zrt.|NULL|9021|NULL|Rába part 1.|kovacs.bela@alfa.hu"));
        QCOMPARE(list().current(0), QStringLiteral("Alfa Zrt."));
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsksFirst() {
        QFETCH(bool, answer);
        QVERIFY(open());
        list().selectText(0, QStringLiteral("Szabó Bt."));
        // The answer is queued for the next question that ui() asks.
        ui().pushAnswer(answer);
        QTest::keyClick(list().grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(ui().log(), QStringList{QStringLiteral("ask: Valóban töröljem a sort?")});
        QCOMPARE(clientRow("Szabó Bt.").isEmpty(), answer);
        QCOMPARE(list().rows(), answer ? 5 : 6);
        // After the deletion the first row is current; if the answer was no, Szabó Bt. stays
        // current.
        QCOMPARE(list().current(0), answer ? list().cell(0, 0) : QStringLiteral("Szabó Bt."));
    }

    void emptyResultOffersNoCommand() {
        // Opened for choosing, with a search that finds nothing.
        QVERIFY(open(true));
        search(QStringLiteral("xyz"));
        list().grid()->setFocus();
        list().action("aSzerkeszt")->trigger();
        list().action("aTorol")->trigger();
        QTest::keyClick(list().grid(), Qt::Key_Return);
        // With no rows, edit, delete and Return all do nothing: the window stays open, no choice
        // is made, nothing is asked and all seven rows remain.
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->choice());
        QCOMPARE(ui().log(), QStringList());
        QCOMPARE(queryText("SELECT COUNT(*) FROM ugyfel;"), QStringLiteral("7"));
    }

    // chooseClient opens the list with the given key current. Return in the search box accepts
    // that row, while Escape gives no choice.
    void chooseClientOpensOnTheKey() {
        const int key = clientKey(QStringLiteral("O'Brien & Co"));
        QString current;
        onModalDialog([&current](QWidget* window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            current = ListReader(window).current(0);
            QTest::keyClick(ListReader(window).search(), Qt::Key_Return);
        });
        const std::optional<MasterChoice> chosen = chooseClient(key);
        QCOMPARE(current, QStringLiteral("O'Brien & Co"));
        QVERIFY(chosen);
        QCOMPARE(*chosen, (MasterChoice{key, QStringLiteral("O'Brien & Co")}));

        onModalDialog([](QWidget* window) { QTest::keyClick(ListReader(window).grid(), Qt::Key_Escape); });
        QVERIFY(!chooseClient(key));
    }

    void findClient_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("current"); // empty: the first row
        // An empty name and an unknown name both leave the first row current.
        QTest::newRow("beginning in other case") << "SZA"
                                                 << "Szabó Bt.";
        QTest::newRow("Hungarian capital") << "őr"
                                           << "Őrség Ügynökség";
        QTest::newRow("empty name") << ""
                                    << "";
        QTest::newRow("no such client") << "Zeta"
                                        << "";
    }
    void findClient() {
        QFETCH(QString, name);
        QFETCH(QString, current);
        QString shownCurrent;
        QString firstRow;
        onModalDialog([&](QWidget* window) {
            const ListReader shown(window);
            shownCurrent = shown.current(0);
            firstRow = shown.cell(0, 0);
            shown.action("aElfogad")->trigger();
        });
        // The qualifier is needed because the test slot has the same name. The returned key must
        // belong to whichever client was current when the step accepted.
        const int key = ravaru::findClient(name);
        QCOMPARE(shownCurrent, current.isEmpty() ? firstRow : current);
        QCOMPARE(key, clientKey(shownCurrent));
    }

    void showClientListBrowses() {
        // This starts as true, so the check also fails if the dialog step never ran.
        bool acceptShown = true;
        onModalDialog([&acceptShown](QWidget* window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            acceptShown = ListReader(window).action("aElfogad")->isVisible();
            // Return does not accept here, so the window must still be visible.
            QTest::keyClick(ListReader(window).grid(), Qt::Key_Return); // no accepting here
            QVERIFY(window->isVisible());
            QTest::keyClick(ListReader(window).grid(), Qt::Key_Escape);
        });
        showClientList();
        QVERIFY(!acceptShown);
    }

    void ensurePostcodesAddsWhatIsMissing() {
        // Only one postcode is left, with an id of 7 and its own city name.
        Sql().execute(QStringLiteral("DELETE FROM irsz;"));
        Sql().execute(
            QStringLiteral("INSERT INTO irsz (id,irsz,varos) VALUES (7,'1111','Budapest XI. kerület');"));
        // The first call adds the postcodes that are missing; a second call finds nothing more to
        // add.
        const int added = ensurePostcodes();
        QVERIFY(added >= 40);
        QCOMPARE(ensurePostcodes(), 0);
        // Both counts equal added + 1, which shows that 1111 was not added a second time.
        QCOMPARE(queryText("SELECT COUNT(*) FROM irsz;"), QString::number(added + 1));
        QCOMPARE(queryText("SELECT COUNT(DISTINCT irsz) FROM irsz;"), QString::number(added + 1));
        // The lowest id is still 7, so the existing row was kept and every added row got a larger
        // id.
        QCOMPARE(queryText("SELECT MIN(id) FROM irsz;"), QStringLiteral("7"));
        // The city already in the table wins over the one that would have been added.
        QCOMPARE(cityForPostcode("1111").value_or("-"), QStringLiteral("Budapest XI. kerület"));
        QCOMPARE(cityForPostcode("9021").value_or("-"), QStringLiteral("Győr"));
        QCOMPARE(cityForPostcode("1239").value_or("-"), QStringLiteral("Budapest"));
        QCOMPARE(cityForPostcode("8000").value_or("-"), QStringLiteral("Székesfehérvár"));
        // An unknown postcode and an empty one both give no city.
        QCOMPARE(cityForPostcode("9999").value_or("-"), QStringLiteral("-"));
        QCOMPARE(cityForPostcode("").value_or("-"), QStringLiteral("-"));
    }
};

QTEST_MAIN(TestClientList)
#include "dbtest_client_list.moc"
