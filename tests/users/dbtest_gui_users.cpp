// The user list and its edit dialog driven as an administrator drives them, on the backend under
// test.
#include "common/beall.h"
#include "common/ini_file.h"
#include "common/sort_column.h"
#include "common/user_interaction.h"
#include "tests/users/gui_fixture.h"
#include "tests/users/user_fixture.h"
#include "users/user_list.h"
#include "users/user_search.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ravaru;
using namespace ravaru::test;

namespace {

// Log entries the edit dialog leaves when it refuses input; the text after the "error: " prefix is
// what saveUser returns for the same cases in the rules tests.
const QString kIncomplete = QStringLiteral("error: Hiányos adat megadás");
const QString kWrongPassword = QStringLiteral("error: Hibás jelszó megadás");

// findChild searches all descendants recursively, so widgets inside layouts and frames are found
// by object name alone; it yields nullptr when no object of type T has that name.
template <typename T> T* child(QWidget* form, const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
}

// What the edit dialog showed when it opened.
struct DialogStart {
    // Stays false when the callback was handed something other than the user edit dialog; tests
    // check it first, so a wrong or absent dialog fails instead of comparing empty fields.
    bool opened = false;
    QString code;
    QString name;
    QString password;
    QString confirmation;
    bool administrator = false;
    bool masterData = false;
};

// Recognises the edit dialog by its object name and returns a default DialogStart for null or any
// other dialog, so a queued callback can tell whether it got the dialog it expected before
// touching its widgets.
DialogStart readDialog(QDialog* dialog) {
    if (!dialog || dialog->objectName() != QLatin1String("frm_FelhasznaloSzerkeszt"))
        return {};
    // The braced values fill the fields in declaration order: code, name, password, confirmation,
    // then the two check boxes.
    return {true,
            child<QLineEdit>(dialog, "edtFelhasznalo")->text(),
            child<QLineEdit>(dialog, "edtFelhasznaloNev")->text(),
            child<QLineEdit>(dialog, "edtJelszo")->text(),
            child<QLineEdit>(dialog, "edtJelszoUjra")->text(),
            child<QCheckBox>(dialog, "cbRendszergazda")->isChecked(),
            child<QCheckBox>(dialog, "cbTorzsszerkeszt")->isChecked()};
}

} // namespace

// Each test function, and each data row of it, gets freshly seeded users and a newly opened list
// through init, while the program and store fixtures live for the whole run; m_form is the list
// under test and is replaced whenever openList is called again.
class TestUserList : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<UserStore> m_store;
    // Owning the form means resetting it destroys the window; tests that call showUsers reset it
    // first, so only the list they open exists.
    std::unique_ptr<Tfrm_Felhasznalo> m_form;

    // Building a new form destroys the previous one through the unique_ptr; the result of
    // showActive is returned so callers can QVERIFY that the window came up.
    bool openList() {
        m_form = std::make_unique<Tfrm_Felhasznalo>();
        return showActive(m_form.get());
    }
    QTableView* grid() { return child<QTableView>(m_form.get(), "grdFelhasznalok"); }
    QLineEdit* search() { return child<QLineEdit>(m_form.get(), "Edit1"); }
    QAction* action(const char* name) { return child<QAction>(m_form.get(), name); }
    QString counter() { return child<QLabel>(m_form.get(), "lblSzamlalo")->text(); }
    // Reads column 0 of the current row, which holds the code, and gives an empty string when the
    // grid has no current index.
    QString currentCode() {
        const QModelIndex current = grid()->currentIndex();
        return current.isValid() ? grid()->model()->index(current.row(), 0).data().toString() : QString();
    }
    // Codes in display order, read from column 0 of every model row.
    QStringList codesShown() {
        QStringList codes;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            codes.append(grid()->model()->index(row, 0).data().toString());
        return codes;
    }
    // When the code is not shown, indexOf gives -1 and index(-1, 0) is invalid, so no row becomes
    // current. Focus goes to the grid so the key presses that follow reach it.
    void selectCode(const QString& code) {
        grid()->setCurrentIndex(grid()->model()->index(static_cast<int>(codesShown().indexOf(code)), 0));
        grid()->setFocus();
    }

private Q_SLOTS:
    // Runs once before all tests: the program fixture is built before the store, and
    // cleanupTestCase tears them down in reverse order.
    void initTestCase() {
        m_program = std::make_unique<ProgramFixture>();
        m_store = std::make_unique<UserStore>();
    }
    void cleanupTestCase() {
        m_store.reset();
        m_program.reset();
    }

    // Runs before every test function and every data row, so each starts from the seeded five
    // users, reset program state and a freshly opened list.
    void init() {
        seedUsers();
        ProgramFixture::resetState();
        QVERIFY(openList());
    }
    // The form is destroyed before the check, then the test fails if any callback queued with
    // onModalDialog was never handed a dialog.
    void cleanup() {
        m_form.reset();
        QVERIFY2(allDialogsAnswered(), "a queued dialog step was left unused");
    }

    void listShowsTheUsers() {
        QCOMPARE(m_form->objectName(), QStringLiteral("frm_Felhasznalo"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Felhasználók adatai"));
        // The rows come in code order.
        QCOMPARE(codesShown(), (QStringList{"admin", kTwentyCharCode, "kata", "nopass", "o'brien"}));
        QStringList titles;
        for (int column = 0; column < grid()->model()->columnCount(); ++column)
            titles.append(grid()->model()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(titles, (QStringList{"kód", "felhasználó", "rendszergazda", "törzs.szerkeszt"}));
        // The header cannot be clicked to re-sort, so the code order shown stays fixed.
        QVERIFY(!grid()->horizontalHeader()->sectionsClickable());

        // Reads the check-box state of a cell; the two right-hand columns show their flags as
        // check marks rather than text.
        const auto mark = [this](int row, int column) {
            return grid()->model()->index(row, column).data(Qt::CheckStateRole).value<Qt::CheckState>();
        };
        QCOMPARE(mark(0, 2), Qt::Checked);   // admin: administrator
        QCOMPARE(mark(0, 3), Qt::Unchecked); // but no master data
        QCOMPARE(mark(2, 2), Qt::Unchecked); // kata: master data only
        QCOMPARE(mark(2, 3), Qt::Checked);
        // Row 4 is o'brien; the apostrophe in the stored name comes through unchanged.
        QCOMPARE(grid()->model()->index(4, 1).data().toString(), QStringLiteral("O'Brien Pál"));

        const auto* delegate = qobject_cast<SortColumnDelegate*>(grid()->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->sortColumn(), 0);
        // The counter reads total rows, then the 1-based number of the current row: five users
        // with the first current gives "5: 1", and one Down press gives "5: 2".
        QCOMPARE(counter(), QStringLiteral("5: 1"));
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(counter(), QStringLiteral("5: 2"));

        QStringList menu;
        for (const QAction* item : grid()->actions())
            menu.append(item->text());
        // The fourth entry has empty text, as a separator action has.
        QCOMPARE(menu, (QStringList{"Új Felhasználó", "Szerkeszt", "Töröl", "", "Bezár"}));
        QCOMPARE(action("aTorol")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    }

    // The setting is read when a window is built: the list built after setting 11 uses 11, and the
    // edit dialog, built when aUj fires after the setting became 12, uses 12 although the list
    // already exists.
    void fontSizeComesFromTheSettings() {
        beall().betumeret = 11;
        QVERIFY(openList());
        QCOMPARE(grid()->font().pointSize(), 11);
        beall().betumeret = 12;
        DialogStart start;
        int dialogFont = 0;
        // The callback runs when the modal dialog appears; rejecting it lets its exec return, so
        // trigger() below can finish.
        onModalDialog([&](QDialog* dialog) {
            start = readDialog(dialog);
            dialogFont = dialog->font().pointSize();
            dialog->reject();
        });
        action("aUj")->trigger();
        QVERIFY(start.opened);
        QCOMPARE(dialogFont, 12);
    }

    void textColumnsFollowTheWidth() {
        m_form->resize(700, 400);
        // Delivers the pending resize so the columns are laid out for the new width before they
        // are measured.
        QCoreApplication::processEvents();
        const TextColumnWidths widths = textColumnWidths(grid()->width());
        QCOMPARE(grid()->columnWidth(0), widths.code);
        QCOMPARE(grid()->columnWidth(1), widths.name);
        // The name column is at least about twice the code column: with a code width of 100 the
        // name must exceed 198.
        QVERIFY(widths.name > 2 * widths.code - 2);
    }

    void newUserByKeyboard_data() {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("masterData");
        QTest::addColumn<QString>("flags");
        QTest::newRow("both rights off unless ticked") << false << false << "N|N";
        QTest::newRow("administrator ticked") << true << false << "I|N";
        QTest::newRow("both ticked") << true << true << "I|I";
    }
    // Drives the new-user dialog by keyboard only. Return moves through code, administrator box,
    // master data box, name, password and confirmation in that order, Space ticks the box in
    // focus, and Ctrl+Return accepts; the stored row shows that each typed value landed in the
    // intended field.
    void newUserByKeyboard() {
        QFETCH(bool, administrator);
        QFETCH(bool, masterData);
        QFETCH(QString, flags);
        DialogStart start;
        onModalDialog([&](QDialog* dialog) {
            start = readDialog(dialog);
            if (!start.opened)
                return;
            const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
            };
            typeText(QApplication::focusWidget(), QStringLiteral("új'ember"));
            key(Qt::Key_Return);
            if (administrator)
                key(Qt::Key_Space);
            key(Qt::Key_Return);
            if (masterData)
                key(Qt::Key_Space);
            key(Qt::Key_Return);
            typeText(QApplication::focusWidget(), QStringLiteral("Új \"Ember\""));
            key(Qt::Key_Return);
            typeText(QApplication::focusWidget(), QStringLiteral("jel'szó"));
            key(Qt::Key_Return);
            typeText(QApplication::focusWidget(), QStringLiteral("jel'szó"));
            key(Qt::Key_Return, Qt::ControlModifier);
            // Rejecting when Ctrl+Return did not accept lets the exec started by the Insert press
            // return, so the test fails on its checks below instead of waiting.
            if (dialog->isVisible()) // not accepted: leave nothing behind
                dialog->reject();
        });
        QTest::keyClick(grid(), Qt::Key_Insert);
        QVERIFY(start.opened);
        // All four text boxes open empty: the concatenation is empty only if each part is.
        QCOMPARE(start.code + start.name + start.password + start.confirmation, QString());
        QVERIFY(!start.administrator && !start.masterData);
        // No message was raised during the whole save.
        QCOMPARE(ui().log().join(QLatin1Char('\n')), QString());
        QCOMPARE(userRow(QStringLiteral("új'ember"), QStringLiteral("jel'szó")),
                 QStringLiteral("új'ember|Új \"Ember\"|jel'szó|%1").arg(flags));
        // The saved user becomes the current row, and the counter grows to 6 with that row's
        // 1-based position.
        QCOMPARE(currentCode(), QStringLiteral("új'ember"));
        QCOMPARE(counter(),
                 QStringLiteral("6: %1").arg(codesShown().indexOf(QStringLiteral("új'ember")) + 1));
    }

    void editKeepsTheStoredPassword_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("F2") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("double-click") << 2;
        QTest::newRow("context menu") << 3;
    }
    // Opens kata's edit dialog through four routes, changes only the name and presses OK.
    void editKeepsTheStoredPassword() {
        QFETCH(int, how);
        selectCode(QStringLiteral("kata"));
        DialogStart start;
        onModalDialog([&](QDialog* dialog) {
            start = readDialog(dialog);
            if (!start.opened)
                return;
            typeInto(dialog, "edtFelhasznaloNev", QStringLiteral("Kiss Katalin"));
            QTest::mouseClick(child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
        });
        switch (how) {
        case 0:
            QTest::keyClick(grid(), Qt::Key_F2);
            break;
        case 1:
            QTest::keyClick(grid(), Qt::Key_Return);
            break;
        case 2: {
            // Centre of the current cell in viewport coordinates, where the mouse events must
            // land.
            const QPoint cell = grid()->visualRect(grid()->currentIndex()).center();
            // An item view reacts to the second press of a double-click only.
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
            break;
        }
        default:
            action("aSzerkeszt")->trigger();
        }
        QVERIFY(start.opened);
        QCOMPARE(start.code, QStringLiteral("kata"));
        // The stored password cannot be shown: both boxes hold its stand-in.
        QCOMPARE(start.password, kKeptPassword);
        QCOMPARE(start.confirmation, kKeptPassword);
        // kata has master data rights and no administrator rights, and the dialog shows both as
        // stored.
        QVERIFY(start.masterData && !start.administrator);
        QCOMPARE(ui().log(), QStringList());
        // AbC still matches after the save, so leaving kKeptPassword in both boxes keeps the
        // stored password unchanged while the new name is written.
        QCOMPARE(userRow(QStringLiteral("kata"), QStringLiteral("AbC")),
                 QStringLiteral("kata|Kiss Katalin|AbC|N|I"));
        QCOMPARE(currentCode(), QStringLiteral("kata"));
    }

    void refusedInputKeepsTheDialogOpen_data() {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("shown");
        // A code already in use, an empty code or an empty password all give the same
        // incomplete-data message; only a password mismatch gives a different one.
        QTest::newRow("new user with a code in use") << true << "kata"
                                                     << "x"
                                                     << "x" << kIncomplete;
        QTest::newRow("new user without code") << true << ""
                                               << "x"
                                               << "x" << kIncomplete;
        QTest::newRow("edited onto a code in use") << false << "admin"
                                                   << "AbC"
                                                   << "AbC" << kIncomplete;
        QTest::newRow("empty password") << false << "kata"
                                        << ""
                                        << "" << kIncomplete;
        // With eleven characters typed, the ten-character box keeps 0123456789 while the
        // confirmation keeps 0123456789A, so the two differ and the mismatch message appears.
        QTest::newRow("confirmation differs") << false << "kata"
                                              << "AbC"
                                              << "abc" << kWrongPassword;
        // The password box takes ten characters; the confirmation takes all eleven.
        QTest::newRow("eleven characters typed in both") << false << "kata"
                                                         << "0123456789A"
                                                         << "0123456789A" << kWrongPassword;
    }
    // Whatever is typed, OK must leave the dialog open with exactly one logged message and the
    // table exactly as before.
    void refusedInputKeepsTheDialogOpen() {
        QFETCH(bool, newRow);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, shown);
        const QString before = queryText(QStringLiteral("SELECT * FROM felhasznalo ORDER BY felhasznalo;"));
        selectCode(QStringLiteral("kata"));
        bool stayedOpen = false;
        onModalDialog([&](QDialog* dialog) {
            if (!readDialog(dialog).opened)
                return;
            typeInto(dialog, "edtFelhasznalo", code);
            typeInto(dialog, "edtJelszo", password);
            typeInto(dialog, "edtJelszoUjra", confirmation);
            QTest::mouseClick(child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            // Read right after OK: a refused save leaves the dialog visible. Escape then rejects
            // it so exec returns.
            stayedOpen = dialog->isVisible();
            QTest::keyClick(child<QLineEdit>(dialog, "edtJelszo"), Qt::Key_Escape);
        });
        // For the new-user rows the selected kata row plays no part; for the edit rows it decides
        // which user is edited.
        action(newRow ? "aUj" : "aSzerkeszt")->trigger();
        QVERIFY(stayedOpen);
        QCOMPARE(ui().log(), QStringList{shown});
        QCOMPARE(queryText(QStringLiteral("SELECT * FROM felhasznalo ORDER BY felhasznalo;")), before);
        QCOMPARE(codesShown().size(), 5);
    }

    // Where the current row goes after a deletion: the next row, or the previous one when the last
    // row is removed; after a No answer it stays.
    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("currentAfter");
        QTest::newRow("yes") << true << "kata"
                             << "nopass";
        QTest::newRow("no") << false << "kata"
                            << "kata";
        QTest::newRow("the last row") << true << "o'brien"
                                      << "nopass";
        // Deleting admin is not refused; the confirmation question is the only step before
        // removal, and kTwentyCharCode, the row after it, becomes current.
        QTest::newRow("the only administrator with a password") << true << "admin" << kTwentyCharCode;
    }
    void deleteAsksFirst() {
        QFETCH(bool, answer);
        QFETCH(QString, code);
        QFETCH(QString, currentAfter);
        selectCode(code);
        // The answer is queued before the key press, since the question is asked while the press
        // is handled.
        ui().pushAnswer(answer);
        QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(ui().log(), QStringList{QStringLiteral("ask: Valóban töröljem a sort?")});
        // The row is gone from the store exactly when the answer was yes.
        QCOMPARE(userRow(code).isEmpty(), answer);
        QCOMPARE(codesShown().contains(code), !answer);
        QCOMPARE(currentCode(), currentAfter);
        // The counter's total comes from the store, so it drops to 4 only after a confirmed
        // deletion.
        QCOMPARE(counter(),
                 QStringLiteral("%1: %2").arg(userCount()).arg(codesShown().indexOf(currentAfter) + 1));
    }

    // A letter typed on the grid starts a search: the search box receives the character in lower
    // case and takes focus with the cursor after it.
    void typingSearchesByCode_data() {
        QTest::addColumn<char>("typed");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QString>("code");
        QTest::newRow("capital K") << 'K' << "k"
                                   << "kata";
        QTest::newRow("o") << 'o' << "o"
                           << "o'brien";
        // With 7 typed the current row is still admin, the row the list opened on.
        QTest::newRow("digit, no code") << '7' << "7"
                                        << "admin";
    }
    void typingSearchesByCode() {
        QFETCH(char, typed);
        QFETCH(QString, searchText);
        QFETCH(QString, code);
        grid()->setFocus();
        QTest::keyClick(grid(), typed);
        QCOMPARE(search()->text(), searchText);
        QVERIFY(search()->hasFocus());
        QCOMPARE(search()->cursorPosition(), 1);
        QCOMPARE(currentCode(), code);
        // Down in the search box hands focus back to the grid so browsing can continue.
        QTest::keyClick(search(), Qt::Key_Down);
        QVERIFY(grid()->hasFocus());
    }

    // Each change of the search text moves the current row; extending the text with x keeps
    // kTwentyCharCode current rather than clearing the selection.
    void searchBoxFollowsItsText() {
        typeText(search(), QStringLiteral("HOSSZ"));
        QCOMPARE(currentCode(), kTwentyCharCode);
        typeText(search(), QStringLiteral("x"));
        QCOMPARE(currentCode(), kTwentyCharCode);
        // Replacing the whole text with no moves to nopass, the fourth row, so the counter shows
        // "5: 4".
        typeInto(m_form.get(), "Edit1", QStringLiteral("no"));
        QCOMPARE(currentCode(), QStringLiteral("nopass"));
        QCOMPARE(counter(), QStringLiteral("5: 4"));
    }

    // Closing with Escape writes the window size into the settings file under the form's object
    // name, and a new list reads it back; the default 0 makes a missing key fail the comparison.
    void escapeClosesAndTheSizeIsKept() {
        m_form->resize(640, 420);
        QTest::keyClick(grid(), Qt::Key_Escape);
        QVERIFY(!m_form->isVisible());
        const IniFile ini(appPaths().settingsFile);
        QCOMPARE(ini.readInteger(QStringLiteral("frm_Felhasznalo"), QStringLiteral("Width"), 0), 640);
        QCOMPARE(ini.readInteger(QStringLiteral("frm_Felhasznalo"), QStringLiteral("Height"), 0), 420);
        QVERIFY(openList());
        QCOMPARE(m_form->size(), QSize(640, 420));
    }

    // showUsers runs the list as a modal dialog, so the queued callback receives it, reads its
    // rows and closes it with Escape to let showUsers return. m_form is reset first so only that
    // one list exists.
    void showUsersRunsModally() {
        m_form.reset();
        QStringList shownCodes;
        onModalDialog([&](QDialog* dialog) {
            const auto* view = child<QTableView>(dialog, "grdFelhasznalok");
            for (int row = 0; row < view->model()->rowCount(); ++row)
                shownCodes.append(view->model()->index(row, 0).data().toString());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        showUsers();
        QCOMPARE(shownCodes.size(), 5);
    }

    // Last: the store loses its user table.
    void unreadableUserTableIsReported() {
        // Test functions run in declaration order, so the table is dropped only after every other
        // test has used it.
        m_form.reset();
        Sql().execute(QStringLiteral("DROP TABLE felhasznalo;"));
        bool shown = false;
        // If the list came up despite the error, this callback would set shown.
        onModalDialog([&shown](QDialog*) { shown = true; });
        showUsers();
        // Gives any pending window the chance to appear before checking that none did.
        QCoreApplication::processEvents();
        QVERIFY(!shown);
        // Exactly one queued step, the callback above, was never used; it is dropped here so the
        // check in cleanup does not fail on it.
        QCOMPARE(dropDialogSteps(), 1); // the list never came
        QCOMPARE(ui().log().size(), 1);
        // The failure to read the table is reported as one error message instead of an open
        // window.
        QVERIFY(ui().log().first().startsWith(QStringLiteral("error: ")));
    }
};

// QTEST_MAIN creates a full QApplication, which widgets need; the moc include supplies the
// Q_OBJECT code for the class defined in this file.
QTEST_MAIN(TestUserList)
#include "dbtest_gui_users.moc"
