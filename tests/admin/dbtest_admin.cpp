// The administration commands: archiving from the main window and at close, the Database list
// editor with its backup and restore, and the settings dialog.
#include "common/app_error.h"
#include "common/beall.h"
#include "common/ini_file.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"
#include "tools/admin/archive_commands.h"
#include "tools/admin/database_list_editor.h"
#include "tools/admin/settings_dialog.h"
#include "tools/archive/archive_store.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ravaru;

namespace {

// A fixed day for the program fixture; the expected archive name 20240315.zip follows from it.
const QDate kToday(2024, 3, 15);

void trigger(QWidget* window, const char* name) {
    QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
    // A failed QVERIFY2 returns only from this helper; the calling test goes on after the failure
    // is recorded.
    QVERIFY2(action, name);
    action->trigger();
}

} // namespace

class TestAdmin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closeTimeQuestionFromFiveDays() {
        // Five or more days since the last archive makes it due, four days does not, and an
        // invalid date (no archive yet) does.
        QVERIFY(archiveIsDue(kToday.addDays(-5), kToday));
        QVERIFY(!archiveIsDue(kToday.addDays(-4), kToday));
        QVERIFY(archiveIsDue(QDate(), kToday));
    }

    void mainWindowArchiveWritesTodaysFileAndDate() {
        test::ProgramFixture program(kToday);
        test::TestStore store;
        beall().adatbazis = store.locationText();
        // Six days ago is past the limit, so closing asks the question.
        beall().mentesDatum = kToday.addDays(-6);
        openStore(kRavaruConnection, store.location());

        // Cancelled: nothing changes.
        offerArchiveAtClose(nullptr);
        QCOMPARE(ui().takeLog(),
                 (QStringList{"ask: Az adatbázis több mint 5 napja nem lett archiválva. Archiváljam most?"}));
        QCOMPARE(beall().mentesDatum, kToday.addDays(-6));

        // Queued answers are taken in order: yes to the question, then the path for the save
        // dialog.
        ui().pushAnswer(true);
        const QString target = appPaths().archiveFolder() + QStringLiteral("/20240315.zip");
        ui().pushAnswer(target);
        offerArchiveAtClose(nullptr);
        QCOMPARE(ui().takeLog(),
                 (QStringList{"ask: Az adatbázis több mint 5 napja nem lett archiválva. Archiváljam most?",
                              "save: Adatbázis mentése"}));
        // The proposed name is built from the fixture's day.
        QCOMPARE(proposedArchiveName(), QStringLiteral("20240315.zip"));
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(beall().mentesDatum, kToday);
        offerArchiveAtClose(nullptr); // archived today: no question
        QVERIFY(ui().takeLog().isEmpty());

        // A failure names itself and keeps the date.
        beall().mentesDatum = kToday.addDays(-9);
        // A file inside folders that do not exist makes the archiving fail.
        ui().pushAnswer(program.folder() + QStringLiteral("/nincs/ilyen/mappa/x.zip"));
        QVERIFY(!archiveDataFolder(nullptr));
        const QStringList log = ui().takeLog();
        // The two entries are the save dialog and the error.
        QCOMPARE(log.size(), 2);
        QVERIFY2(log.at(1).startsWith(QStringLiteral("error: Hiba az archiválás közben\r\n")),
                 qPrintable(log.at(1)));
        QCOMPARE(beall().mentesDatum, kToday.addDays(-9));
        Connection::close(kRavaruConnection);
    }

    void databaseListIsRenumberedInTheOrderShown() {
        test::ProgramFixture program(kToday);
        IniFile ini(program.settingsFile());
        const QString existing = program.folder();
        // Keys with gaps (1, 2, 7, 9) and one wholly empty entry. The empty entry is not listed,
        // and the rest are saved back numbered from 1.
        ini.writeString("Adatbazis", "ConStr1", "");
        ini.writeString("Adatbazis", "ConStr2", "b név;" + existing + "/z;");
        ini.writeString("Adatbazis", "ConStr7", "A név;" + existing + ";");
        ini.writeString("Adatbazis", "ConStr9", ";" + existing + "/m;");
        {
            DatabaseListEditor editor;
            editor.show();
            auto* grid = editor.findChild<QTableView*>("DBGrid1");
            QCOMPARE(grid->model()->index(0, 0).data().toString(),
                     QString()); // letter case counts: "" < "A" < "b"
            QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("A név"));

            // Row 1 points at the existing folder and passes the test. Row 2 points at a subfolder
            // that does not exist and fails.
            grid->setCurrentIndex(grid->model()->index(1, 0));
            trigger(&editor, "aTeszt");
            grid->setCurrentIndex(grid->model()->index(2, 0));
            trigger(&editor, "aTeszt");
            QCOMPARE(ui().takeLog(),
                     (QStringList{"message: Adatbázis mappa elérhető", "error: Nem létező adatbázis mappa"}));

            // A new row's dialog cancelled leaves the list as it was.
            test::onModalDialog([](QDialog* dialog) {
                dialog->findChild<QLineEdit*>("adatbazis_nev")->setText("Nem kell");
                dialog->findChild<QPushButton*>("Megsem")->click();
            });
            trigger(&editor, "aUj");
            // Only three rows, because the empty ConStr1 entry was not loaded.
            QCOMPARE(grid->model()->rowCount(), 3);
            test::onModalDialog([](QDialog* dialog) {
                dialog->findChild<QLineEdit*>("adatbazis_nev")->setText("C új");
                dialog->findChild<QLineEdit*>("utvonal")->setText("/uj");
                dialog->findChild<QPushButton*>("OK")->click();
            });
            trigger(&editor, "aUj");
            QCOMPARE(grid->model()->rowCount(), 4);

            // The rows are written back in the order shown after sorting by folder, as the key
            // numbers below show.
            grid->horizontalHeader()->sectionClicked(1); // by folder
            editor.close();
        }
        QCOMPARE(ini.keys("Adatbazis"), (QStringList{"ConStr1", "ConStr2", "ConStr3", "ConStr4"}));
        QCOMPARE(ini.readString("Adatbazis", "ConStr1"), "A név;" + existing + ";");
        QCOMPARE(ini.readString("Adatbazis", "ConStr2"), ";" + existing + "/m;");
        QCOMPARE(ini.readString("Adatbazis", "ConStr3"), "b név;" + existing + "/z;");
        QCOMPARE(ini.readString("Adatbazis", "ConStr4"), QStringLiteral("C új;/uj;"));

        // Every entry deleted: no entry stays.
        {
            DatabaseListEditor editor;
            editor.show();
            // Each deletion is confirmed by a queued yes.
            for (int i = 0; i < 4; ++i) {
                ui().pushAnswer(true);
                trigger(&editor, "aTorol");
            }
            editor.close();
        }
        QVERIFY(ini.keys("Adatbazis").isEmpty());
    }

    void backupAndRestoreOfAnEntry() {
        test::ProgramFixture program(kToday);
        test::TestStore store;
        beall().adatbazis = store.locationText();
        // A backup path that does not exist is reported and replaced by the archive folder.
        beall().mentesUtvonal = program.folder() + QStringLiteral("/torolt");
        openStore(kRavaruConnection, store.location());
        Sql().execute(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Megmarad');"));

        const QString archive = appPaths().archiveFolder() + QStringLiteral("/20240315.zip");
        ui().pushAnswer(archive);
        // The log holds the error about the path, then the save dialog with an empty title.
        QVERIFY(backUpStore(store.locationText(), nullptr));
        QCOMPARE(ui().takeLog(),
                 (QStringList{"error: Nem létező mentési útvonal, alapértelmezés visszaállítva.", "save: "}));
        QCOMPARE(beall().mentesUtvonal, appPaths().archiveFolder());
        // The backup also records today as the last archive date in the settings file.
        QCOMPARE(IniFile(program.settingsFile()).readDate("Archive", "LastArchive", {}), kToday);

        Sql().execute(QStringLiteral("DELETE FROM ugyfel;"));
        ui().pushAnswer(archive);
        // Queued answers: the archive to restore from, then yes to the confirmation.
        ui().pushAnswer(true);
        QVERIFY(restoreStore(QStringLiteral("Éles"), store.locationText(), nullptr));
        const QStringList log = ui().takeLog();
        // The second entry is the confirmation question, which names the entry and the archive
        // file.
        QCOMPARE(log.size(), 3);
        QVERIFY2(log.at(1).contains(QStringLiteral("Éles")) &&
                     log.at(1).contains(QStringLiteral("20240315.zip")),
                 qPrintable(log.at(1)));
        // The program's own connection is open again and sees the restored rows.
        QCOMPARE(test::queryText("SELECT ugyfel_nev FROM ugyfel;"), QStringLiteral("Megmarad"));
        // The replaced data was kept as an archive of its own.
        const QStringList kept = QDir(appPaths().archiveFolder()).entryList({"*-visszaallitas-elott.zip"});
        QCOMPARE(kept.size(), 1);
        Connection::close(kRavaruConnection);
    }

    void settingsDialogChangesMemoryAndRows() {
        test::ProgramFixture program(kToday);
        test::TestStore store;
        openStore(kRavaruConnection, store.location());
        // A three-character field mask; the boxes beyond it start unchecked.
        beall().mezok = QStringLiteral("III");
        beall().mentesUtvonal = QStringLiteral("/regi");
        {
            SettingsDialog dialog;
            QVERIFY(!dialog.findChild<QCheckBox*>("CheckBox5")->isChecked()); // beyond the short mask
            dialog.findChild<QLineEdit*>("DBEdit1")->setText("-");
            dialog.findChild<QCheckBox*>("CheckBox3")->setChecked(false);
            // Rejecting leaves both the mask in memory and the database row unchanged, as checked
            // next.
            dialog.reject();
        }
        QCOMPARE(beall().mezok, QStringLiteral("III"));
        QCOMPARE(test::queryText("SELECT elvalaszto FROM beallit;"), QStringLiteral("/"));
        {
            SettingsDialog dialog;
            dialog.findChild<QCheckBox*>("CheckBox3")->setChecked(false); // "Kitől"
            dialog.findChild<QCheckBox*>("DBCheckBox1")->setChecked(true);
            dialog.findChild<QLineEdit*>("DBEdit1")->setText("-");
            dialog.findChild<QLineEdit*>("Edit1")->setText("/uj/mentes");
            dialog.findChild<QLineEdit*>("tulajdonos_tulajdonos")->setText("Példa Hivatal");
            dialog.findChild<QLineEdit*>("tulajdonos_varos")->setText("Győr");
            dialog.accept();
        }
        QCOMPARE(beall().mezok, QStringLiteral("INI") + QString(14, QLatin1Char('N')));
        QCOMPARE(beall().mentesUtvonal, QStringLiteral("/uj/mentes"));
        // queryText joins the columns with '|' and shows a null as NULL; DBCheckBox1 stores I.
        QCOMPARE(test::queryText("SELECT vanbelep, elvalaszto FROM beallit;"), QStringLiteral("I|-"));
        // The address field was not filled in, so it stays null.
        QCOMPARE(test::queryText("SELECT tulajdonos, varos, cim FROM tulajdonos;"),
                 QStringLiteral("Példa Hivatal|Győr|NULL"));
        {
            SettingsDialog dialog;
            dialog.findChild<QLineEdit*>("DBEdit1")->clear(); // an empty separator is stored empty
            dialog.accept();
        }
        QCOMPARE(test::queryText("SELECT elvalaszto FROM beallit;"), QStringLiteral("NULL"));
        Connection::close(kRavaruConnection);
    }
};

QTEST_MAIN(TestAdmin)
#include "dbtest_admin.moc"
