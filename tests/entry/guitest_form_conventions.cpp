// What every input dialog shares: the font size of the settings record, the position kept in the
// settings file under the dialog's name, and the colour of the focused input control.
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/form_conventions.h"
#include "common/ini_file.h"
#include "common/user_interaction.h"
#include "entry/number_input.h"
#include "entry/period_input.h"
#include "tests/entry/form_driver.h"
#include "tests/fixtures/program_fixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace ravaru;
using test::child;

namespace {

// The Base colour is the one the focus colouring changes, so it tells whether a control is shown
// as focused.
QColor baseOf(const QWidget* widget) {
    return widget->palette().color(QPalette::Base);
}

} // namespace

class TestFormConventions : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;

private Q_SLOTS:
    // Each case starts without a settings file.
    void init() {
        m_program = std::make_unique<test::ProgramFixture>();
        // Without a settings file each dialog falls back to its default position, and nothing is
        // left over from an earlier case.
        QFile::remove(m_program->settingsFile());
        // Reset because fontSizeOfTheSettings changes the shared settings record.
        beall().betumeret = 9;
    }
    void cleanup() { m_program.reset(); }

    void fontSizeOfTheSettings() {
        // Set before the dialog is built; both the dialog and its field must take it up.
        beall().betumeret = 14;
        Tfrm_Inp dialog(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), 2024);
        dialog.show();
        QCOMPARE(dialog.font().pointSize(), 14);
        QCOMPARE(child<QLineEdit>(&dialog, "edtSzam")->font().pointSize(), 14);
        dialog.reject();

        // A dialog shown again follows a font size changed in the meantime.
        beall().betumeret = 11;
        // Shown again after reject, the same object rereads the setting: 11 now instead of 14.
        dialog.show();
        QCOMPARE(dialog.font().pointSize(), 11);
    }

    void positionRestoredAndSaved() {
        const IniFile ini(appPaths().settingsFile);
        // The position is stored under the dialog's object name, frm_Inp, before the dialog is
        // built.
        ini.writeInteger(QStringLiteral("frm_Inp"), QStringLiteral("Left"), 123);
        ini.writeInteger(QStringLiteral("frm_Inp"), QStringLiteral("Top"), 77);

        Tfrm_Inp dialog(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), 2024);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pos(), QPoint(123, 77));

        dialog.move(200, 150);
        // Escape closes the dialog, and closing writes the moved position back to the same keys.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(ini.readInteger(QStringLiteral("frm_Inp"), QStringLiteral("Left"), 0), 200);
        QCOMPARE(ini.readInteger(QStringLiteral("frm_Inp"), QStringLiteral("Top"), 0), 150);
    }

    void missingPositionIsTen() {
        Tfrm_Idoszak dialog({QDate(2024, 3, 1), QDate(2024, 3, 2)}, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // With no entry for frm_Idoszak the dialog is put at 10, 10, and rejecting it writes that
        // position to the file.
        QCOMPARE(dialog.pos(), QPoint(10, 10));
        dialog.reject();
        QCOMPARE(IniFile(appPaths().settingsFile)
                     .readInteger(QStringLiteral("frm_Idoszak"), QStringLiteral("Left"), 0),
                 10);
    }

    void unwritableSettingsFileIsReported() {
        // A settings "folder" that is a file can hold no settings file.
        QFile blocker(m_program->folder() + QStringLiteral("/fajl"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path goes through a plain file, so writing the position on close fails.
        appPaths().settingsFile = m_program->folder() + QStringLiteral("/fajl/Ravaru.ini");
        Tfrm_Inp dialog(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), 2024);
        dialog.show();
        dialog.reject();
        // takeLog hands over and clears the log; the failed write must give exactly one error
        // line.
        const QStringList log = ui().takeLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().startsWith(QStringLiteral("error: Unable to write to ")),
                 qPrintable(log.first()));
    }

    void focusColourFollowsTheFocus() {
        Tfrm_Idoszak dialog({QDate(2024, 3, 1), QDate(2024, 3, 2)}, {});
        dialog.show();
        // Waiting for activation lets the focus, and so the focus colour, settle before the
        // checks.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* from = child<QDateEdit>(&dialog, "dtpTol");
        auto* to = child<QDateEdit>(&dialog, "dtpIg");
        const QColor normal = baseOf(to);
        QVERIFY(normal != kFocusColor);

        QTRY_COMPARE(QApplication::focusWidget(), from);
        QCOMPARE(baseOf(from), QColor(166, 202, 240));

        // Return in a picker moves the focus to the next picker and the colour follows: the new
        // one gets kFocusColor, the old one its normal colour again.
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), to);
        QCOMPARE(baseOf(to), kFocusColor);
        QCOMPARE(baseOf(from), normal);

        // A button is no input control: leaving the pickers leaves no colour behind.
        child<QPushButton>(&dialog, "btnOK")->setFocus();
        QCOMPARE(baseOf(to), normal);
        QCOMPARE(baseOf(from), normal);
        dialog.reject();
    }
};

QTEST_MAIN(TestFormConventions)
#include "guitest_form_conventions.moc"
