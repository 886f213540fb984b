// What every input dialog shares: the font size of the settings record, the position kept in the
// settings file under the dialog's name, and the colour of the focused input control.
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/ini_file.h"
#include "common/user_interaction.h"
#include "common/form_conventions.h"
#include "entry/number_input.h"
#include "entry/period_input.h"
#include "tests/entry/modal_dialog.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;
using test::child;

namespace {

QColor baseOf(const QWidget* widget) {
    return widget->palette().color(QPalette::Base);
}

} // namespace

class TestFormConventions : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        ui().setScripted(true);
    }

    void init() {
        appPaths().settingsFile = m_dir.filePath(QStringLiteral("Ravaru.ini"));
        QFile::remove(appPaths().settingsFile);
        beall().betumeret = 9;
    }

    void fontSizeOfTheSettings() {
        beall().betumeret = 14;
        Tfrm_Inp dialog(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), 2024);
        dialog.show();
        QCOMPARE(dialog.font().pointSize(), 14);
        QCOMPARE(child<QLineEdit>(&dialog, "edtSzam")->font().pointSize(), 14);
        dialog.reject();

        // A dialog shown again follows a font size changed in the meantime.
        beall().betumeret = 11;
        dialog.show();
        QCOMPARE(dialog.font().pointSize(), 11);
    }

    void positionRestoredAndSaved() {
        const IniFile ini(appPaths().settingsFile);
        ini.writeInteger(QStringLiteral("frm_Inp"), QStringLiteral("Left"), 123);
        ini.writeInteger(QStringLiteral("frm_Inp"), QStringLiteral("Top"), 77);

        Tfrm_Inp dialog(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), 2024);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pos(), QPoint(123, 77));

        dialog.move(200, 150);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(ini.readInteger(QStringLiteral("frm_Inp"), QStringLiteral("Left"), 0), 200);
        QCOMPARE(ini.readInteger(QStringLiteral("frm_Inp"), QStringLiteral("Top"), 0), 150);
    }

    void missingPositionIsTen() {
        Tfrm_Idoszak dialog({QDate(2024, 3, 1), QDate(2024, 3, 2)}, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pos(), QPoint(10, 10));
        dialog.reject();
        QCOMPARE(IniFile(appPaths().settingsFile)
                     .readInteger(QStringLiteral("frm_Idoszak"), QStringLiteral("Left"), 0),
                 10);
    }

    void unwritableSettingsFileIsReported() {
        // A settings "folder" that is a file can hold no settings file.
        QFile blocker(m_dir.filePath(QStringLiteral("fajl")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        appPaths().settingsFile = m_dir.filePath(QStringLiteral("fajl/Ravaru.ini"));
        ui().takeLog();
        Tfrm_Inp dialog(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), 2024);
        dialog.show();
        dialog.reject();
        const QStringList log = ui().takeLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().startsWith(QStringLiteral("error: Unable to write to ")),
                 qPrintable(log.first()));
    }

    void focusColourFollowsTheFocus() {
        Tfrm_Idoszak dialog({QDate(2024, 3, 1), QDate(2024, 3, 2)}, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* from = child<QDateEdit>(&dialog, "dtpTol");
        auto* to = child<QDateEdit>(&dialog, "dtpIg");
        const QColor normal = baseOf(to);
        QVERIFY(normal != kFocusColor);

        QTRY_COMPARE(QApplication::focusWidget(), from);
        QCOMPARE(baseOf(from), QColor(166, 202, 240));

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
