// The five master-table lists and their edit dialogs driven through the real windows, on the
// backend under test.
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/ini_file.h"
#include "common/nullable.h"
#include "common/sort_column.h"
#include "data/schema.h"
#include "master/list_rows.h"
#include "master/master_entry_points.h"
#include "master/master_list_window.h"
#include "master/master_rows_table.h"
#include "tests/master/master_fixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QToolBar>

using namespace ravaru;
using namespace ravaru::test;

namespace {

const QString kDeleteQuestion = QStringLiteral("ask: Valóban töröljem a sort?");

// Returns the key of the row whose name column equals name, with -1 passed to scalarInteger as the
// fallback. The table name serves as both table and key column, and the name column is the table
// name plus "_nev". For example, keyOf("statusz", "Kész") queries the statusz column of statusz
// where statusz_nev matches.
int keyOf(const QString& table, const QString& name) {
    return Sql().scalarInteger(
        QStringLiteral("SELECT %1 FROM %1 WHERE %1_nev=%2;").arg(table, sqlString(name)), -1);
}

// Called from init() before every test. It empties the five master tables and refills them with
// fixed rows. Only csoport gets explicit keys (0, 5, 12); the other tables leave the key to the
// engine, so tests find those keys through keyOf instead of assuming numbers.
void seedMasterTables() {
    const Sql sql;
    QSqlDatabase db = sql.database();
    // QVERIFY inside this void helper returns only from the helper on failure. The test records
    // the failure, but no rows are seeded.
    QVERIFY(db.transaction()); // one commit instead of one per row
    for (const char* table : {"statusz", "csoport", "tipus", "munkaszam", "projekt"})
        sql.execute(QStringLiteral("DELETE FROM %1;").arg(QString::fromLatin1(table)));
    // All three statuses are stored with kesz set to 'N'.
    for (const char* name : {"Beérkezett", "Feldolgozás alatt", "Kész"})
        sql.execute(QStringLiteral("INSERT INTO statusz (statusz_nev,kesz) VALUES ('%1','N');")
                        .arg(QString::fromUtf8(name)));
    // By number: Alap, Titkárság, Pénzügy; by name: Alap, Pénzügy, Titkárság.
    for (const char* row : {"0,'Alap csoport'", "5,'Titkárság'", "12,'Pénzügy'"})
        sql.execute(QStringLiteral("INSERT INTO csoport (csoport,csoport_nev) VALUES (%1);")
                        .arg(QString::fromUtf8(row)));
    // "Éves jelentés" starts with an accented capital, which sorts differently on the two
    // backends. listsShowTheirTable therefore compares the type names sorted.
    for (const char* name : {"Levél", "Számla", "Éves jelentés"})
        sql.execute(
            QStringLiteral("INSERT INTO tipus (tipus_nev) VALUES ('%1');").arg(QString::fromUtf8(name)));
    // M-200 is inserted before M-100, so insertion order differs from name order. The job-number
    // list expects M-100 first, which shows the list sorts by name.
    for (const char* name : {"M-200", "M-100"})
        sql.execute(QStringLiteral("INSERT INTO munkaszam (munkaszam_nev,lezarva) VALUES ('%1','N');")
                        .arg(QString::fromLatin1(name)));
    // The same reversed insertion as for job numbers: the project list is expected to show Alfa
    // before Béta.
    for (const char* name : {"Béta", "Alfa"})
        sql.execute(
            QStringLiteral("INSERT INTO projekt (projekt_nev) VALUES ('%1');").arg(QString::fromUtf8(name)));
    QVERIFY(db.commit());
}

// tableName indexes this list by the MasterTable's integer value, so the order here has to match
// the enum's order.
const QStringList kTables{"statusz", "csoport", "tipus", "munkaszam", "projekt"};

QString tableName(MasterTable table) {
    return kTables.at(static_cast<int>(table));
}

// The rows of a table as "key|name" in key order.
QString tableRows(MasterTable table) {
    // queryText joins fields with '|' and rows with ';', as the expected "0|Alap
    // csoport;7|Iroda'vezetés;12|Pénzügy" in editChangesTheRow shows.
    return queryText(QStringLiteral("SELECT %1,%1_nev FROM %1 ORDER BY %1;").arg(tableName(table)));
}

// The same key and name as stored, for a row found by name.
QString storedRow(MasterTable table, const QString& name) {
    // Gives an empty string once no row has that name; deleteAsksFirst relies on this to check
    // whether the row was deleted.
    return queryText(
        QStringLiteral("SELECT %1,%1_nev FROM %1 WHERE %1_nev=%2;").arg(tableName(table), sqlString(name)));
}

// The dialog's edit box of a field.
QLineEdit* editOf(QWidget* dialog, const QString& field) {
    // Dialog edits are named "edt_" plus the column name, so editOf(dialog, "statusz_nev") finds
    // "edt_statusz_nev". It returns null if the dialog has no such edit.
    return dialog->findChild<QLineEdit*>(QStringLiteral("edt_") + field);
}

} // namespace

// Registers MasterTable as a metatype so it can be a QTest data column, used with addColumn and
// QFETCH.
Q_DECLARE_METATYPE(ravaru::MasterTable)

class TestMasterLists : public QObject {
    Q_OBJECT

    std::unique_ptr<MasterStore> m_store;
    // Created once in initTestCase and kept for the whole run, alongside m_store.
    std::unique_ptr<ProgramFixture> m_program;
    // Holds the list window opened by open(). Each open() replaces it, destroying the previous
    // window, and cleanup() releases it after every test.
    std::unique_ptr<MasterListWindow> m_window;

    // Opens the list window of a table the way its entry point does, but without a modal loop.
    bool open(MasterTable table, bool choose = false, int key = -1) {
        // The choose flag opens the window in choose mode, where the Elfogad action is visible and
        // enabled. In browse mode, the default here, it is hidden and disabled (see
        // listsShowTheirTable).
        m_window = std::make_unique<MasterListWindow>(masterDescription(table), choose);
        // With the default -1, the position is left to the window. keyZeroLeavesTheFirstRow shows
        // that key 0 also keeps the first row current.
        m_window->moveToKey(key);
        // Callers wrap the result in QVERIFY, so a window that never becomes active fails the test
        // at once.
        return showActive(m_window.get());
    }
    // Builds a fresh ListReader over whatever window is current, so calls made after a second
    // open() read the new window.
    ListReader list() const { return ListReader(m_window.get()); }

private Q_SLOTS:
    // The store and the program fixture are built once for the whole test case, not per test
    // function.
    void initTestCase() {
        m_store = std::make_unique<MasterStore>();
        m_program = std::make_unique<ProgramFixture>();
    }
    // The window is released before the program fixture and the store it was opened against.
    void cleanupTestCase() {
        m_window.reset();
        m_program.reset();
        m_store.reset();
    }
    // Runs before each test function. Reseeding makes every test start from the same rows, even
    // after earlier tests inserted, edited or deleted some.
    void init() {
        seedMasterTables();
        ProgramFixture::resetState();
    }
    // Fails the test if a handler queued with onModalDialog was never consumed, for example
    // because the expected dialog never opened.
    void cleanup() {
        m_window.reset();
        QVERIFY2(allDialogsAnswered(), "a queued dialog step was left unused");
    }

    // Each row gives a table's form name, window title, caption label, column titles, expected
    // names, whether titles can be clicked, and its context-menu entries.
    void listsShowTheirTable_data() {
        QTest::addColumn<MasterTable>("table");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("names"); // in list order on both backends, or sorted when marked
        QTest::addColumn<bool>("titlesClickable");
        QTest::addColumn<QStringList>("menu");
        // The full menu of the two-column lists. shortMenu differs only at index 2, where the
        // delete entry reads "Töröl".
        const QStringList menu{"Új sor", "Szerkeszt", "Sor törlése", "-", "Kereső", "-", "Elfogad", "Bezár"};
        QStringList shortMenu = menu;
        shortMenu.replace(2, "Töröl");
        QTest::newRow("statuses") << MasterTable::Statusz << "frm_TorzsStatusz"
                                  << "Statuszok"
                                  << "Státuszok" << QStringList{"Státusz kód", "Státusz"}
                                  << QStringList{"Beérkezett", "Feldolgozás alatt", "Kész"} << true << menu;
        QTest::newRow("groups") << MasterTable::Csoport << "frm_TorzsCsoport"
                                << "Csoportok"
                                << "Csoportok" << QStringList{"csoport", "csoport neve"}
                                << QStringList{"Alap csoport", "Titkárság", "Pénzügy"} << true << menu;
        QTest::newRow("types") << MasterTable::Tipus << "frm_TorzsTipus"
                               << "Típusok"
                               << "Típusok" << QStringList{"típus"}
                               << QStringList{"Levél", "Számla", "Éves jelentés"} << true << shortMenu;
        QTest::newRow("job numbers") << MasterTable::Munkaszam << "frm_TorzsMunkaszam"
                                     << "Munkaszámok"
                                     << "Munkaszámok" << QStringList{"munkaszám"}
                                     << QStringList{"M-100", "M-200"} << true << shortMenu;
        // Projects differ from the rest in three ways: their titles cannot be clicked, the menu
        // starts with Elfogad and Bezár, and it has no "Kereső" entry.
        QTest::newRow("projects") << MasterTable::Projekt << "frm_TorzsProject"
                                  << "Projektek"
                                  << "Projektek" << QStringList{"projekt"} << QStringList{"Alfa", "Béta"}
                                  << false
                                  << QStringList{"Elfogad", "Bezár", "-", "Új sor", "Szerkeszt", "Töröl"};
    }
    // Opens each list in browse mode and checks its naming, columns, rows, actions and shortcuts,
    // initial focus, row counter, and column widths.
    void listsShowTheirTable() {
        QFETCH(MasterTable, table);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, names);
        QFETCH(bool, titlesClickable);
        QFETCH(QStringList, menu);
        QVERIFY(open(table));
        QCOMPARE(m_window->objectName(), form);
        QCOMPARE(m_window->windowTitle(), title);
        QCOMPARE(child<QLabel>(m_window.get(), "lblCim")->text().trimmed(), caption);
        QCOMPARE(list().headerTitles(), titles);
        // The name is the last column: index 1 for statuses and groups, index 0 for the
        // single-column lists.
        const int nameColumn = titles.size() - 1;
        QStringList shown = list().column(nameColumn);
        if (table == MasterTable::Tipus) { // É sorts apart on the two backends
            shown.sort();
            names.sort();
        }
        QCOMPARE(shown, names);
        // Only two-column lists show a key. The first group has the explicit key 0, while the
        // first status's key was assigned by the engine and is looked up by name.
        if (nameColumn == 1)
            QCOMPARE(list().cell(0, 0),
                     QString::number(table == MasterTable::Csoport ? 0 : keyOf("statusz", names.first())));
        QCOMPARE(list().grid()->horizontalHeader()->sectionsClickable(), titlesClickable);
        QCOMPARE(list().contextMenu(), menu);
        QCOMPARE(list().action("aTorol")->toolTip(), QStringLiteral("Sor törlése"));
        QCOMPARE(list().action("aTorol")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QCOMPARE(list().action("aUj")->shortcut(), QKeySequence(Qt::Key_Insert));
        QCOMPARE(list().action("aSzerkeszt")->shortcut(), QKeySequence(Qt::Key_F2));
        // The list was opened with choose = false, so accepting must be neither offered nor
        // possible.
        QVERIFY(!list().action("aElfogad")->isVisible() && !list().action("aElfogad")->isEnabled());
        const auto* delegate = qobject_cast<SortColumnDelegate*>(list().grid()->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->sortColumn(), 0);
        QVERIFY(list().search()->hasFocus());
        // The counter reads "row count: current position". Three statuses with the first row
        // current give "3: 1".
        QCOMPARE(list().counter(), QStringLiteral("%1: 1").arg(names.size()));
        // The first Down only moves focus from the search box to the grid (compare searchBoxKeys).
        // The second Down, in the grid, moves to row 2, hence "3: 2".
        QTest::keyClick(list().search(), Qt::Key_Down);
        QTest::keyClick(list().grid(), Qt::Key_Down);
        QCOMPARE(list().counter(), QStringLiteral("%1: 2").arg(names.size()));

        // Column widths follow the grid's width.
        m_window->resize(640, 420);
        // Lets the resize reach the grid's layout before its column widths are read.
        QCoreApplication::processEvents();
        // Column 0 gets the whole room in one-column lists and int(room * 0.33) in two-column
        // ones. For example, a 600-pixel grid leaves 560, and column 0 gets int(184.8) = 184.
        const int room = list().grid()->width() - 40;
        QCOMPARE(list().grid()->columnWidth(0), nameColumn == 1 ? int(room * 0.33) : room);
    }

    // The values pick the switch cases in chooseModeAccepts: 0 is Enter in the grid, 1 keypad
    // Enter in the search box, 2 a double-click, and anything else triggers Elfogad.
    void chooseModeAccepts_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Enter in the grid") << 0;
        QTest::newRow("Enter in the search box") << 1;
        QTest::newRow("double-click") << 2;
        QTest::newRow("Elfogad") << 3;
    }
    // The handler runs while chooseMaster's modal loop is showing the list. It records the current
    // row, then accepts in the chosen way.
    void chooseModeAccepts() {
        QFETCH(int, how);
        const int key = keyOf("statusz", QStringLiteral("Feldolgozás alatt"));
        QString current;
        bool acceptShown = false;
        onModalDialog([&](QWidget* window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            const ListReader shown(window);
            // Reading the name before accepting proves the window opened positioned on the key
            // passed to chooseMaster.
            current = shown.current(1);
            acceptShown = shown.action("aElfogad")->isVisible() && shown.action("aElfogad")->isEnabled();
            switch (how) {
            case 0:
                shown.grid()->setFocus();
                QTest::keyClick(shown.grid(), Qt::Key_Return);
                break;
            case 1:
                QTest::keyClick(shown.search(), Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case 2: {
                // Both clicks land at the centre of the current cell, so the row that is accepted
                // is still the one chooseMaster positioned on.
                const QPoint cell = shown.grid()->visualRect(shown.grid()->currentIndex()).center();
                QTest::mouseClick(shown.grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
                QTest::mouseDClick(shown.grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
                break;
            }
            default:
                shown.action("aElfogad")->trigger();
            }
            // If the chosen way did not close the window, Escape ends the modal loop. The test
            // then fails on its comparisons instead of hanging.
            if (window->isVisible())
                QTest::keyClick(shown.grid(), Qt::Key_Escape);
        });
        // Blocks until the queued handler closes the window. It returns the accepted key and name,
        // or nothing when closed without accepting.
        const std::optional<MasterChoice> chosen = chooseMaster(MasterTable::Statusz, key);
        QCOMPARE(current, QStringLiteral("Feldolgozás alatt"));
        QVERIFY(acceptShown);
        QVERIFY(chosen);
        QCOMPARE(*chosen, (MasterChoice{key, QStringLiteral("Feldolgozás alatt")}));
    }

    void closingChoosesNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Bezár") << false;
    }
    // Whether closed with Escape or with Bezár, chooseStatus reports -1 for "nothing chosen".
    void closingChoosesNothing() {
        QFETCH(bool, escape);
        onModalDialog([escape](QWidget* window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            if (escape)
                QTest::keyClick(ListReader(window).grid(), Qt::Key_Escape);
            else
                ListReader(window).action("aBezar")->trigger();
        });
        QCOMPARE(chooseStatus(keyOf("statusz", QStringLiteral("Kész"))), -1);
    }

    // Accepting without moving gives back the same status key that chooseStatus was opened on.
    void chooseStatusGivesTheNumber() {
        const int key = keyOf("statusz", QStringLiteral("Kész"));
        onModalDialog([](QWidget* window) { ListReader(window).action("aElfogad")->trigger(); });
        QCOMPARE(chooseStatus(key), key);
    }

    // With no rows, the counter reads "0: 0". Accepting still yields a choice, with key 0 and a
    // null name, although key 3 was asked for.
    void emptyTableChoosesZero() {
        Sql().execute(QStringLiteral("DELETE FROM projekt;"));
        QString counter;
        onModalDialog([&counter](QWidget* window) {
            counter = ListReader(window).counter();
            ListReader(window).action("aElfogad")->trigger();
        });
        const std::optional<MasterChoice> chosen = chooseMaster(MasterTable::Projekt, 3);
        QCOMPARE(counter, QStringLiteral("0: 0"));
        QVERIFY(chosen);
        QCOMPARE(*chosen, (MasterChoice{0, QString()}));
    }

    // Key 0 matches no job number, so the first row in name order (M-100) stays current, at
    // position 1 of 2.
    void keyZeroLeavesTheFirstRow() {
        QVERIFY(open(MasterTable::Munkaszam, true, 0));
        QCOMPARE(list().current(0), QStringLiteral("M-100"));
        QCOMPARE(list().counter(), QStringLiteral("2: 1"));
    }

    // In browse mode, Enter neither closes the window nor opens a dialog. A double-click opens the
    // edit dialog on the current row. Cancelling that dialog leaves the window open with no choice
    // made.
    void browseModeEnterStaysAndDoubleClickEdits() {
        QVERIFY(open(MasterTable::Statusz));
        list().selectText(1, QStringLiteral("Kész"));
        QTest::keyClick(list().grid(), Qt::Key_Return);
        QVERIFY(m_window->isVisible());
        QString dialogName;
        QString shownName;
        onModalDialog([&](QWidget* dialog) {
            dialogName = dialog->objectName() + "|" + dialog->windowTitle();
            shownName = editOf(dialog, "statusz_nev")->text();
            click(dialog, "btnMegsem");
        });
        const QPoint cell = list().grid()->visualRect(list().grid()->currentIndex()).center();
        QTest::mouseClick(list().grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QTest::mouseDClick(list().grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QCOMPARE(dialogName, QStringLiteral("frm_TorzsStatusz_Szerkeszt|Státusz szerkesztés"));
        QCOMPARE(shownName, QStringLiteral("Kész"));
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->choice());
    }

    // While the list is sorted by key (column 0), the search box matches keys. A non-number like
    // "x" leaves the current row alone, and the typed key of "Feldolgozás alatt" moves to it, the
    // second of three rows ("3: 2").
    void numberColumnSearch() {
        QVERIFY(open(MasterTable::Statusz));
        list().selectText(1, QStringLiteral("Kész"));
        list().search()->setFocus();
        QTest::keyClicks(list().search(), "x");
        QCOMPARE(list().current(1), QStringLiteral("Kész"));
        list().search()->clear();
        QTest::keyClicks(list().search(),
                         QString::number(keyOf("statusz", QStringLiteral("Feldolgozás alatt"))));
        QCOMPARE(list().current(1), QStringLiteral("Feldolgozás alatt"));
        QCOMPARE(list().counter(), QStringLiteral("3: 2"));
    }

    // Clicking the name title re-sorts by name and keeps group 5 current. The search then matches
    // names by prefix: "pén" finds group 12, and an extra "x" that matches nothing keeps it.
    // Clicking title 0 restores numeric order 0, 5, 12 (as text, "12" would precede "5").
    void titleClickResortsAndSearchesByName() {
        QVERIFY(open(MasterTable::Csoport));
        list().selectText(1, QStringLiteral("Titkárság"));
        list().clickTitle(1);
        QCOMPARE(list().column(1), (QStringList{"Alap csoport", "Pénzügy", "Titkárság"}));
        QCOMPARE(list().current(0), QStringLiteral("5")); // the same group stays current
        QVERIFY(list().search()->hasFocus());
        QCOMPARE(qobject_cast<SortColumnDelegate*>(list().grid()->itemDelegate())->sortColumn(), 1);
        list().search()->insert(QStringLiteral("pén"));
        QCOMPARE(list().current(0), QStringLiteral("12"));
        list().search()->insert(QStringLiteral("x"));
        QCOMPARE(list().current(0), QStringLiteral("12"));

        list().clickTitle(0);
        QCOMPARE(list().column(0), (QStringList{"0", "5", "12"}));
        QCOMPARE(qobject_cast<SortColumnDelegate*>(list().grid()->itemDelegate())->sortColumn(), 0);
        // After sorting by key again, searching "5" finds the group with key 5.
        list().search()->setText(QStringLiteral("5"));
        QCOMPARE(list().current(1), QStringLiteral("Titkárság"));
    }

    void titleClickOfNameLists_data() {
        QTest::addColumn<MasterTable>("table");
        QTest::addColumn<bool>("focusesSearch");
        QTest::newRow("types") << MasterTable::Tipus << true;
        QTest::newRow("job numbers") << MasterTable::Munkaszam << true;
        QTest::newRow("projects") << MasterTable::Projekt << false;
    }
    // Single-column lists are already sorted by their only column, so clicking its title keeps the
    // order and the second row current. Only where titles are not clickable (projects) does focus
    // stay off the search box.
    void titleClickOfNameLists() {
        QFETCH(MasterTable, table);
        QFETCH(bool, focusesSearch);
        QVERIFY(open(table));
        const QStringList before = list().column(0);
        list().select(1);
        list().clickTitle(0);
        QCOMPARE(list().column(0), before);
        QCOMPARE(list().current(0), before.at(1));
        QCOMPARE(list().search()->hasFocus(), focusesSearch);
    }

    void typingInTheGridSearches_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("current");
        QTest::newRow("capital É") << "É"
                                   << "é"
                                   << "Éves jelentés";
        QTest::newRow("capital S") << "S"
                                   << "s"
                                   << "Számla";
        QTest::newRow("small l") << "l"
                                 << "l"
                                 << "Levél";
    }
    // A character typed in the grid goes into the search box lower-cased ("É" becomes "é", "S"
    // becomes "s"), with the cursor after it and nothing selected. The current row jumps to the
    // first type-name match.
    void typingInTheGridSearches() {
        QFETCH(QString, typed);
        QFETCH(QString, boxText);
        QFETCH(QString, current);
        QVERIFY(open(MasterTable::Tipus));
        list().select(0);
        // ASCII characters are sent as a key code. The accented "É" is sent as an event carrying
        // the text with Qt::Key_unknown.
        if (typed.front().unicode() < 0x80)
            QTest::keyClick(list().grid(), typed.front().toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, list().grid(), Qt::Key_unknown, typed, Qt::NoModifier);
        QCOMPARE(list().search()->text(), boxText);
        QVERIFY(list().search()->hasFocus());
        QCOMPARE(list().search()->cursorPosition(), 1);
        QCOMPARE(list().search()->selectedText(), QString());
        QCOMPARE(list().current(0), current);
    }

    // Up, Down, PageUp and PageDown in the search box each hand focus to the grid. Ctrl+F from the
    // grid returns focus to the search box and selects its existing text.
    void searchBoxKeys() {
        QVERIFY(open(MasterTable::Tipus));
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
            list().search()->setFocus();
            QTest::keyClick(list().search(), key);
            QVERIFY(list().grid()->hasFocus());
        }
        list().search()->setText(QStringLiteral("lev"));
        QTest::keyClick(list().grid(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(list().search()->hasFocus());
        QCOMPARE(list().search()->selectedText(), QStringLiteral("lev"));
        // Ctrl+Delete in the search box deletes the row, not the word after the cursor.
        list().search()->setFocus();
        list().search()->setCursorPosition(0);
        // The queued "no" answers the delete question, so the row stays. The log proves
        // Ctrl+Delete reached the delete action rather than the line edit.
        ui().pushAnswer(false);
        QTest::keyClick(list().search(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(ui().takeLog(), QStringList{kDeleteQuestion});
        QCOMPARE(list().search()->text(), QStringLiteral("lev"));
        // Ctrl+F also where the context menu has no "Kereső".
        QVERIFY(open(MasterTable::Projekt));
        list().grid()->setFocus();
        QTest::keyClick(list().grid(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(list().search()->hasFocus());
    }

    // The tricky text mixes a quote, a percent sign and non-ASCII letters to exercise quoting. The
    // last two rows show status names cut to 25 characters and job numbers cut to 50.
    void newRowStoresTheTypedText_data() {
        QTest::addColumn<MasterTable>("table");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("dialog"); // name|title|label
        const QString tricky = QStringLiteral("O'Brien 100% ŐűÁé");
        const QString status = QStringLiteral("frm_TorzsStatusz_Szerkeszt|Státusz szerkesztés|Státusz neve");
        const QString job = QStringLiteral("frm_TorzsMunkaszam_Szerkeszt|Munkaszám szerkesztés|munkaszám");
        QTest::newRow("status") << MasterTable::Statusz << tricky << tricky << status;
        QTest::newRow("type") << MasterTable::Tipus << tricky << tricky
                              << QStringLiteral("frm_TorzsTipus_Szerkeszt|Típus szerkesztés|típus");
        QTest::newRow("job number") << MasterTable::Munkaszam << tricky << tricky << job;
        QTest::newRow("project") << MasterTable::Projekt << tricky << tricky
                                 << QStringLiteral("frm_TorzsProject_Szerkeszt|Projekt szerkesztés|projekt");
        QTest::newRow("status, cut to 25")
            << MasterTable::Statusz << QString(30, u'ű') << QString(25, u'ű') << status;
        QTest::newRow("job number, cut to 50")
            << MasterTable::Munkaszam << QString(60, u'x') << QString(50, u'x') << job;
    }
    void newRowStoresTheTypedText() {
        QFETCH(MasterTable, table);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, dialog);
        QVERIFY(open(table));
        const int rowsBefore = list().rows();
        // A placeholder that differs from the expected empty text, so the check fails if the
        // dialog never opened.
        QString startText = QStringLiteral("not shown");
        QString shownDialog;
        onModalDialog([&](QWidget* dialog) {
            QLineEdit* name = editOf(dialog, tableName(table) + "_nev");
            startText = name->text();
            // The dialog is expected to have exactly one label. Otherwise the label count goes
            // into the compared string, so the mismatch shows up in the failure.
            const auto labels = dialog->findChildren<QLabel*>();
            shownDialog = dialog->objectName() + "|" + dialog->windowTitle() + "|" +
                          (labels.size() == 1 ? labels.first()->text()
                                              : QStringLiteral("%1 labels").arg(labels.size()));
            typeInto(dialog, qPrintable(name->objectName()), typed);
            click(dialog, "btnOK");
        });
        // Insert in the grid opens the new-row dialog, which the queued handler fills in and
        // confirms.
        QTest::keyClick(list().grid(), Qt::Key_Insert);
        QCOMPARE(shownDialog, dialog);
        QCOMPARE(startText, QString());
        // An empty log shows no question or error was raised for a valid new row.
        QCOMPARE(ui().log(), QStringList());
        // The row is looked up by the stored text, which is shorter than the typed text in the
        // cut-to-length rows.
        const int key = keyOf(tableName(table), stored);
        QVERIFY(key > 0);
        QCOMPARE(storedRow(table, stored), QStringLiteral("%1|%2").arg(key).arg(stored));
        QCOMPARE(list().rows(), rowsBefore + 1);
        // The new row becomes current; the name sits in the last column.
        QCOMPARE(list().current(list().headerTitles().size() - 1), stored);
    }

    // Confirming the new-row dialog without typing stores a row whose name is NULL. It still
    // appears as a fourth, current row with an empty name.
    void emptyNameIsStoredAsNull() {
        QVERIFY(open(MasterTable::Tipus));
        onModalDialog([](QWidget* dialog) { click(dialog, "btnOK"); });
        list().action("aUj")->trigger();
        // queryText renders a NULL field as the text "NULL".
        QCOMPARE(queryText(QStringLiteral("SELECT tipus_nev FROM tipus WHERE tipus_nev IS NULL;")),
                 QStringLiteral("NULL"));
        QCOMPARE(list().rows(), 4);
        QCOMPARE(list().current(0), QString());
    }

    // Escape in a new-row dialog and Mégsem in an edit dialog both discard the typed text. The
    // table stays as it was, and the edited row stays current.
    void cancelledDialogStoresNothing() {
        QVERIFY(open(MasterTable::Statusz));
        const QString before = tableRows(MasterTable::Statusz);
        onModalDialog([](QWidget* dialog) {
            typeInto(dialog, "edt_statusz_nev", QStringLiteral("Új"));
            QTest::keyClick(editOf(dialog, "statusz_nev"), Qt::Key_Escape);
        });
        list().action("aUj")->trigger();
        list().selectText(1, QStringLiteral("Kész"));
        onModalDialog([](QWidget* dialog) {
            typeInto(dialog, "edt_statusz_nev", QStringLiteral("Más"));
            click(dialog, "btnMegsem");
        });
        list().action("aSzerkeszt")->trigger();
        QCOMPARE(tableRows(MasterTable::Statusz), before);
        QCOMPARE(list().current(1), QStringLiteral("Kész"));
    }

    // The dialog shows the group's key and name, both of which can change. Key 5 becomes 7, and
    // the name includes a quote. The list re-sorts, and the edited group stays current as the
    // second of three rows.
    void editChangesTheRow() {
        QVERIFY(open(MasterTable::Csoport));
        list().selectText(1, QStringLiteral("Titkárság"));
        QStringList shown;
        onModalDialog([&shown](QWidget* dialog) {
            shown = QStringList{dialog->objectName() + "|" + dialog->windowTitle()};
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                shown.append(label->text());
            shown += QStringList{editOf(dialog, "csoport")->text(), editOf(dialog, "csoport_nev")->text()};
            typeInto(dialog, "edt_csoport", QStringLiteral("7"));
            typeInto(dialog, "edt_csoport_nev", QStringLiteral("Iroda'vezetés"));
            click(dialog, "btnOK");
        });
        QTest::keyClick(list().grid(), Qt::Key_F2);
        QCOMPARE(shown, (QStringList{"frm_TorzsCsoport_Szerkeszt|Csoport szerkesztés", "csoport",
                                     "csoport neve", "5", "Titkárság"}));
        QCOMPARE(tableRows(MasterTable::Csoport),
                 QStringLiteral("0|Alap csoport;7|Iroda'vezetés;12|Pénzügy"));
        QCOMPARE(list().current(0), QStringLiteral("7"));
        QCOMPARE(list().counter(), QStringLiteral("3: 2"));
    }

    // The dialog takes its point size from beall().betumeret. The number edit accepts only digits,
    // so "4x2" becomes 42. Return moves focus to the name edit, and Ctrl+Return confirms the
    // dialog.
    void dialogKeys() {
        QVERIFY(open(MasterTable::Csoport));
        beall().betumeret = 12;
        bool focusMoved = false;
        int fontSize = 0;
        onModalDialog([&](QWidget* dialog) {
            fontSize = dialog->font().pointSize();
            QLineEdit* number = editOf(dialog, "csoport");
            // QTRY_VERIFY polls, because focus arrives only after the modal dialog has become
            // active.
            QTRY_VERIFY(number->hasFocus()); // once the dialog is the active window
            QTest::keyClicks(number, "4x2"); // only digits go in
            QTest::keyClick(number, Qt::Key_Return);
            QTRY_VERIFY(editOf(dialog, "csoport_nev")->hasFocus());
            focusMoved = true;
            QTest::keyClicks(editOf(dialog, "csoport_nev"), "Jog");
            QTest::keyClick(editOf(dialog, "csoport_nev"), Qt::Key_Return, Qt::ControlModifier);
        });
        list().action("aUj")->trigger();
        QCOMPARE(fontSize, 12);
        QVERIFY(focusMoved);
        QCOMPARE(storedRow(MasterTable::Csoport, "Jog"), QStringLiteral("42|Jog"));
    }

    // For rows the engine refuses, the same refusal is first run directly to capture its message.
    // The last row, with no number, has nothing to compare against.
    void refusedRowKeepsTheDialogOpen_data() {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sameRefusal"); // a statement the engine refuses alike; empty: none
        QTest::newRow("new group with a number in use")
            << true << "5"
            << "INSERT INTO csoport (csoport,csoport_nev) VALUES (5,'x');";
        QTest::newRow("group changed to a number in use") << false << "0"
                                                          << "UPDATE csoport SET csoport=0 WHERE csoport=5;";
        QTest::newRow("new group without number") << true << ""
                                                  << "";
    }
    void refusedRowKeepsTheDialogOpen() {
        QFETCH(bool, newRow);
        QFETCH(QString, number);
        QFETCH(QString, sameRefusal);
        QString engineText;
        // Running the refused statement outside the dialog captures the engine's own message text.
        // The table is read for "before" only afterwards; the refusal itself changes nothing.
        if (!sameRefusal.isEmpty()) {
            try {
                Sql().execute(sameRefusal);
            } catch (const DbError& error) {
                engineText = error.message();
            }
            QVERIFY(!engineText.isEmpty());
        }
        const QString before = tableRows(MasterTable::Csoport);
        QVERIFY(open(MasterTable::Csoport));
        list().selectText(1, QStringLiteral("Titkárság"));
        bool stayedOpen = false;
        QString keptName;
        onModalDialog([&](QWidget* dialog) {
            typeInto(dialog, "edt_csoport", number);
            typeInto(dialog, "edt_csoport_nev", QStringLiteral("Ügyelet"));
            click(dialog, "btnOK");
            // The dialog is still visible after OK only if the row was refused. Mégsem then closes
            // it, so the modal call returns.
            stayedOpen = dialog->isVisible();
            keptName = editOf(dialog, "csoport_nev")->text();
            click(dialog, "btnMegsem");
        });
        list().action(newRow ? "aUj" : "aSzerkeszt")->trigger();
        QVERIFY(stayedOpen);
        QCOMPARE(keptName, QStringLiteral("Ügyelet"));
        // Exactly one message is logged. Its first line is a fixed error text, and the following
        // lines carry the engine's message, compared in full when captured.
        QCOMPARE(ui().log().size(), 1);
        const QStringList lines = ui().log().first().split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("error: Hiányos, vagy hibás adatmegadás"));
        QVERIFY(lines.size() > 1 && !lines.at(1).isEmpty());
        if (!engineText.isEmpty())
            QCOMPARE(lines.mid(1).join(QLatin1Char('\n')), engineText);
        QCOMPARE(tableRows(MasterTable::Csoport), before);
    }

    // After deleting a middle row, the next row becomes current. After deleting the last row, the
    // one before it does. Answering no keeps the row current.
    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("currentAfter");
        QTest::newRow("yes") << true << "Feldolgozás alatt"
                             << "Kész";
        QTest::newRow("no") << false << "Feldolgozás alatt"
                            << "Feldolgozás alatt";
        QTest::newRow("the last row") << true << "Kész"
                                      << "Feldolgozás alatt";
    }
    void deleteAsksFirst() {
        QFETCH(bool, answer);
        QFETCH(QString, name);
        QFETCH(QString, currentAfter);
        // A registry record that uses the status does not hold the deletion back.
        Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,statusz) VALUES (1,2024,'x',%1);")
                          .arg(keyOf("statusz", name)));
        // The ravaru row inserted above refers to the status's key.
        QVERIFY(open(MasterTable::Statusz));
        list().selectText(1, name);
        ui().pushAnswer(answer);
        QTest::keyClick(list().grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(ui().log(), QStringList{kDeleteQuestion});
        // The row is gone from the table exactly when the question was answered yes.
        QCOMPARE(storedRow(MasterTable::Statusz, name).isEmpty(), answer);
        QCOMPARE(list().column(1).contains(name), !answer);
        QCOMPARE(list().current(1), currentAfter);
        // The counter must agree with the list as it is after the delete: row count, then the
        // one-based position of the current name.
        QCOMPARE(list().counter(),
                 QStringLiteral("%1: %2").arg(list().rows()).arg(list().column(1).indexOf(currentAfter) + 1));
        // seedMasterTables does not clear ravaru, so the record with key 1 would clash when the
        // next data row inserts it again.
        Sql().execute(QStringLiteral("DELETE FROM ravaru;"));
    }

    // On an empty list, delete still asks first and then logs an error instead of deleting.
    void emptyTable() {
        Sql().execute(QStringLiteral("DELETE FROM tipus;"));
        QVERIFY(open(MasterTable::Tipus));
        ui().pushAnswer(true);
        list().action("aTorol")->trigger();
        QCOMPARE(ui().takeLog(), (QStringList{kDeleteQuestion, "error: A lista üres, nincs törölhető sor."}));
        // "Szerkeszt" on an empty table starts a new row.
        onModalDialog([](QWidget* dialog) {
            typeInto(dialog, "edt_tipus_nev", QStringLiteral("Határozat"));
            click(dialog, "btnOK");
        });
        list().action("aSzerkeszt")->trigger();
        // With one row, queryText returns just the stored name.
        QCOMPARE(queryText(QStringLiteral("SELECT tipus_nev FROM tipus;")), QStringLiteral("Határozat"));
        QCOMPARE(list().current(0), QStringLiteral("Határozat"));
    }

    // Uses the row table directly, without a window. Insert returns the new key and cuts a
    // 40-character status name to 25. Update with an empty name stores NULL and returns the key.
    // Updating a key that does not exist throws DbError. A non-numeric group number throws. A
    // negative number is accepted and returned as the key.
    void rowsTableCutsAndRefuses() {
        const MasterRowsTable statuses(masterDescription(MasterTable::Statusz));
        const int key = statuses.insert({{"statusz_nev", QString(40, u'Ő')}});
        QCOMPARE(storedRow(MasterTable::Statusz, QString(25, u'Ő')),
                 QStringLiteral("%1|%2").arg(key).arg(QString(25, u'Ő')));
        QCOMPARE(statuses.update(key, {{"statusz_nev", QString()}}), key);
        QCOMPARE(queryText(QStringLiteral("SELECT statusz_nev FROM statusz WHERE statusz=%1;").arg(key)),
                 QStringLiteral("NULL"));
        QVERIFY_THROWS_EXCEPTION(DbError, statuses.update(key + 100, {{"statusz_nev", QStringLiteral("x")}}));
        const MasterRowsTable groups(masterDescription(MasterTable::Csoport));
        QVERIFY_THROWS_EXCEPTION(DbError, groups.insert({{"csoport", QStringLiteral("-")}}));
        QCOMPARE(
            groups.insert({{"csoport", QStringLiteral("-3")}, {"csoport_nev", QStringLiteral("Negatív")}}),
            -3);
    }

    // Closing the list with Escape stores its size in the settings file under the form name. The
    // next window of that form opens with the stored size of 610 × 430.
    void sizeIsKeptUnderTheFormName() {
        QVERIFY(open(MasterTable::Munkaszam));
        m_window->resize(610, 430);
        QTest::keyClick(list().grid(), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
        const IniFile ini(appPaths().settingsFile);
        // The default of 0 makes a missing entry fail the comparison instead of matching by
        // chance.
        QCOMPARE(ini.readInteger(QStringLiteral("frm_TorzsMunkaszam"), QStringLiteral("Width"), 0), 610);
        QVERIFY(open(MasterTable::Munkaszam));
        QCOMPARE(m_window->size(), QSize(610, 430));
    }

    // showMasterList opens the project list modally and returns only after the queued handler
    // closes it with Escape.
    void showMasterListRunsModally() {
        QString shownForm;
        onModalDialog([&shownForm](QWidget* window) {
            shownForm = window->objectName();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(ListReader(window).grid(), Qt::Key_Escape);
        });
        showMasterList(MasterTable::Projekt);
        QCOMPARE(shownForm, QStringLiteral("frm_TorzsProject"));
    }

    // Last: the store loses a table.
    void unreadableTableIsReported() {
        // Dropping the table is permanent for the run. QtTest runs slots in declaration order, so
        // this comes last: every later init() would fail in seedMasterTables' DELETE FROM tipus.
        Sql().execute(QStringLiteral("DROP TABLE tipus;"));
        // chooseMaster on a table it cannot read gives no choice and logs one error.
        QVERIFY(!chooseMaster(MasterTable::Tipus, -1));
        QCOMPARE(ui().log().size(), 1);
        QVERIFY(ui().log().first().startsWith(QStringLiteral("error: ")));
    }
};

// QTEST_MAIN supplies main and runs the slots. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestMasterLists)
#include "dbtest_master_lists.moc"
