/*
 * Exercises the database chooser both as a widget built directly and through chooseDatabase, which
 * runs it modally. runChooser registers a callback with test::onModalDialog that fires when a
 * Tfrm_AdatbazisNyit comes up, lets the test drive it, and then records whether it is still
 * visible; test::dropDialogSteps afterwards discards the step if no dialog appeared. The two
 * fixture entries point at a folder that is never created (row 0) and at the temporary directory
 * itself (row 1), so the row picks the missing or the existing case. A new ProgramFixture is made
 * before each test function and dropped after it, and the tests compare ui().log() with the error
 * line they expect.
 */
#include "common/database_chooser.h"
#include "common/user_interaction.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace ravaru;

namespace {

// Passed both to the dialog constructor and to chooseDatabase, so dialogLayout can compare the
// window title with it.
const QString kTitle = QStringLiteral("Ruvavo program adatbázis választás");

// result starts at -2 but is overwritten by chooseDatabase's return in every run; the tests only
// ever expect -1, 0 or 1.
struct Outcome {
    int result = -2;
    // shown is set only when the modal dialog is of the chooser class; stayedOpen is sampled after
    // the driver's input has been processed.
    bool shown = false;
    bool stayedOpen = false;
};

// Runs the chooser modally; `drive` acts on the dialog once it is up. A dialog still open
// afterwards is noted (and cancelled by the driver, so a failing test never hangs).
Outcome runChooser(const QStringList& names, const QStringList& entries, FolderCheck check,
                   const std::function<void(Tfrm_AdatbazisNyit&)>& drive) {
    Outcome outcome;
    // Dialogs of any other class make qobject_cast yield null and are passed over without touching
    // the outcome.
    test::onModalDialog([&](QDialog* shown) {
        auto* dialog = qobject_cast<Tfrm_AdatbazisNyit*>(shown);
        if (!dialog)
            return;
        outcome.shown = true;
        drive(*dialog);
        // Lets the clicks, key presses and close requests sent by the driver take effect before
        // visibility is read; a refused OK leaves the dialog visible.
        QCoreApplication::processEvents();
        outcome.stayedOpen = dialog->isVisible();
    });
    // No parent widget; check decides when the chosen entry's folder must exist. The tests expect
    // the chosen row's index, or -1 for a cancel or a refusal.
    outcome.result = chooseDatabase(names, entries, kTitle, nullptr, check);
    test::dropDialogSteps(); // no dialog came: outcome.shown stays false
    return outcome;
}

// Yields null if the dialog has no list of that name; dialogLayout checks for this, while the
// other tests use the pointer directly.
QListWidget* names(QDialog& dialog) {
    return dialog.findChild<QListWidget*>(QStringLiteral("lbNevek"));
}

} // namespace

class GuiTestDatabaseChooser : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<test::ProgramFixture> m_program;
    // The entries built in initTestCase pair with these names by index.
    QStringList m_names{QStringLiteral("1. Hiányzó"), QStringLiteral("2. Létező")};
    QStringList m_entries;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Each entry is name;folder; with a trailing separator. Entry 0 names the path "nincs"
        // inside the temporary directory, which nothing creates, and entry 1 names the temporary
        // directory itself.
        m_entries = {m_names[0] + QLatin1Char(';') + m_dir.filePath(QStringLiteral("nincs")) +
                         QLatin1Char(';'),
                     m_names[1] + QLatin1Char(';') + m_dir.path() + QLatin1Char(';')};
    }

    // Every test function gets its own fixture; cleanup drops it so nothing carries over to the
    // next function.
    void init() { m_program = std::make_unique<test::ProgramFixture>(); }
    void cleanup() { m_program.reset(); }

    void dialogLayout() {
        Tfrm_AdatbazisNyit dialog(m_names, m_entries, kTitle);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("frm_AdatbazisNyit"));
        QCOMPARE(dialog.windowTitle(), kTitle);
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The frame centre may be up to 8 pixels (Manhattan distance) from the centre of the
        // primary screen's available area.
        QVERIFY((dialog.frameGeometry().center() - screen.center()).manhattanLength() <= 8); // frame margins
        QListWidget* list = names(dialog);
        QVERIFY(list);
        QVERIFY(list->font().bold());
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), m_names[1]);
        // The first row is selected when the dialog opens.
        QCOMPARE(dialog.selectedIndex(), 0);
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOK"));
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("btnMegsem"));
        QVERIFY(ok && cancel);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // OK is the default button, which the "enter" rows of choosing depend on.
        QVERIFY(ok->isDefault());
        QCOMPARE(cancel->text(), QStringLiteral("Mégsem"));
    }

    // With one entry the dialog is skipped and 0 returned, unless the check is Always and the
    // folder is missing; then it is shown, the driver does nothing, and the still-open dialog ends
    // in -1.
    void singleEntryIsTakenUnseen_data() {
        QTest::addColumn<int>("check");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<bool>("shown");
        QTest::newRow("missing folder, checked on OK only") << int(FolderCheck::OnOk) << false << false;
        QTest::newRow("existing folder, always checked") << int(FolderCheck::Always) << true << false;
        QTest::newRow("missing folder, always checked") << int(FolderCheck::Always) << false << true;
    }

    void singleEntryIsTakenUnseen() {
        QFETCH(int, check);
        QFETCH(bool, folderExists);
        QFETCH(bool, shown);
        // Row 0 of the fixture has the missing folder, row 1 the existing one.
        const int index = folderExists ? 1 : 0;
        const Outcome outcome =
            runChooser({m_names[index]}, {m_entries[index]}, FolderCheck(check), [](Tfrm_AdatbazisNyit&) {});
        QCOMPARE(outcome.shown, shown);
        // 0 is the index of the only entry.
        QCOMPARE(outcome.result, shown ? -1 : 0);
        // No error is logged in any row, not even the one where the dialog appears.
        QVERIFY(ui().log().isEmpty());
    }

    // With OnOk, OK and Enter refuse a missing folder while a double-click takes it unchecked
    // (result 0); with Always the double-click is checked as well.
    void choosing_data() {
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("row"); // -1: nothing selected
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("refused"); // "Nem létező adatbázis mappa" shown, dialog stayed open
        const int onOk = int(FolderCheck::OnOk);
        QTest::newRow("OK on an existing folder") << onOk << 1 << "ok" << 1 << false;
        QTest::newRow("OK on a missing folder") << onOk << 0 << "ok" << -1 << true;
        QTest::newRow("Enter presses OK") << onOk << 1 << "enter" << 1 << false;
        QTest::newRow("Enter on a missing folder") << onOk << 0 << "enter" << -1 << true;
        QTest::newRow("double-click takes a missing folder") << onOk << 0 << "double-click" << 0 << false;
        QTest::newRow("Escape") << onOk << 1 << "escape" << -1 << false;
        QTest::newRow("Mégsem") << onOk << 1 << "cancel" << -1 << false;
        QTest::newRow("closing the window") << onOk << 1 << "close" << -1 << false;
        QTest::newRow("always checked: double-click on a missing folder")
            << int(FolderCheck::Always) << 0 << "double-click" << -1 << true;
        QTest::newRow("always checked: double-click on an existing folder")
            << int(FolderCheck::Always) << 1 << "double-click" << 1 << false;
    }

    void choosing() {
        QFETCH(int, check);
        QFETCH(int, row);
        QFETCH(QString, action);
        QFETCH(int, result);
        QFETCH(bool, refused);
        const Outcome outcome =
            runChooser(m_names, m_entries, FolderCheck(check), [&](Tfrm_AdatbazisNyit& dialog) {
                QListWidget* list = names(dialog);
                // The current row is set before acting, so OK, Enter and the double-click all act
                // on this row.
                list->setCurrentRow(row);
                if (action == QLatin1String("ok")) {
                    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                                      Qt::LeftButton);
                } else if (action == QLatin1String("cancel")) {
                    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnMegsem")),
                                      Qt::LeftButton);
                } else if (action == QLatin1String("enter")) {
                    // Return goes to the list widget, not to a button, so the row covers the key
                    // reaching OK from the focused list.
                    QTest::keyClick(list, Qt::Key_Return);
                } else if (action == QLatin1String("escape")) {
                    QTest::keyClick(list, Qt::Key_Escape);
                } else if (action == QLatin1String("double-click")) {
                    // The centre of the item's rectangle in viewport coordinates; the single click
                    // before the double-click follows the event order of a real double-click.
                    const QPoint centre = list->visualItemRect(list->item(row)).center();
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
                } else if (action == QLatin1String("close")) {
                    dialog.close();
                }
            });
        QVERIFY(outcome.shown);
        QCOMPARE(outcome.result, result);
        // A refused choice is exactly one where the dialog stayed open.
        QCOMPARE(outcome.stayedOpen, refused);
        // The logged line carries the "error: " prefix; every other row must leave the log empty.
        QCOMPARE(ui().log(),
                 refused ? QStringList{QStringLiteral("error: Nem létező adatbázis mappa")} : QStringList());
    }

    // With no entries selectedIndex is -1 and OK does nothing and logs nothing, so the dialog
    // stays open and is cancelled, giving -1.
    void emptyListOnlyCancels() {
        const Outcome outcome = runChooser({}, {}, FolderCheck::OnOk, [](Tfrm_AdatbazisNyit& dialog) {
            QCOMPARE(dialog.selectedIndex(), -1);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        QVERIFY(outcome.stayedOpen);
        QCOMPARE(outcome.result, -1);
        QVERIFY(ui().log().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication that the widget tests need.
QTEST_MAIN(GuiTestDatabaseChooser)
#include "guitest_database_chooser.moc"
