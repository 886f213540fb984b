// Start-up and shutdown of the registry program: database choice, login, rights, and what
// reaches the settings file.
#include "app/main_window.h"
#include "app/registry_list_model.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/connection.h"
#include "common/ini_file.h"
#include "common/settings_io.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>

using namespace ravaru;

namespace {

// Leaves one 2024 record and the user "kata" (not administrator, master editor, password "titok"),
// then closes the connection so the window opens its own.
void prepareStore(const DbLocation& location, bool login) {
    openStore(kRavaruConnection, location);
    const Sql sql;
    sql.execute("INSERT INTO ravaru (ravaru,ev,targy,irany) VALUES (1,2024,'Első',0);");
    sql.execute(
        "INSERT INTO felhasznalo (felhasznalo,felhasznalo_nev,jelszo,rendszergazda,torzsszerkeszt) VALUES "
        "('kata','Kiss Kata','titok','N','I');");
    // Tests calling this with true expect the login dialog when the program starts.
    sql.execute(login ? "UPDATE beallit SET vanbelep='I';" : "UPDATE beallit SET vanbelep=NULL;");
    Connection::close(kRavaruConnection);
}

// Stands in for the database choice: records the names offered and returns `index`. The tests pass
// -1 to cancel, which leaves the start abandoned.
DatabaseChooser answering(int index, QStringList* offered = nullptr) {
    return [index, offered](const QStringList& names, const QStringList&, const QString&) {
        if (offered)
            *offered = names;
        return index;
    };
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        Connection::close(kRavaruConnection);
        QVERIFY(test::allDialogsAnswered());
    }

    void cancelledChoiceWritesNothing() {
        test::TestStore store;
        prepareStore(store.location(), false);
        test::ProgramFixture env;
        // With ConStr2 missing, the offered names skip the gap and show only "Egy" and "Három".
        env.setValue("Adatbazis", "ConStr1", "Egy;" + store.locationText() + ";");
        env.setValue("Adatbazis", "ConStr3", "Három;" + store.locationText() + ";");
        // The settings file is kept byte for byte, so any write by the run shows in the
        // comparison.
        const QByteArray before = env.settingsBytes();
        QStringList offered;
        {
            // The window lives in a block so that it is destroyed before the settings are
            // compared.
            Tfrm_Main window(answering(-1, &offered));
            QVERIFY(window.startAbandoned());
            window.close();
        }
        QCOMPARE(offered, (QStringList{"Egy", "Három"}));
        QCOMPARE(env.settingsBytes(), before);
        QVERIFY(!Connection::isOpen(kRavaruConnection));
    }

    void refusedLoginWritesNothing() {
        test::TestStore store;
        prepareStore(store.location(), true);
        test::ProgramFixture env;
        env.setValue("Adatbazis", "ConStr1", "Egy;" + store.locationText() + ";");
        const QByteArray before = env.settingsBytes();
        test::onModalDialog([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frm_Login"));
            test::click(d, "btnMegsem");
        });
        {
            Tfrm_Main window;
            QVERIFY(window.startAbandoned());
            window.close();
        }
        // The login dialog keeps its own position; no setting of the run is written.
        QVERIFY(env.settingsBytes().startsWith(before));
        // Neither the field layout nor the shown year may be written after a refused login.
        QVERIFY(!env.settingsBytes().contains("Mezok"));
        QVERIFY(!env.settingsBytes().contains("Ev="));
    }

    void loggedInUserWithoutAdministratorRight() {
        test::TestStore store;
        prepareStore(store.location(), true);
        test::ProgramFixture env;
        env.setValue("Adatbazis", "ConStr1", "Egy;" + store.locationText() + ";");
        env.setValue("Alapertek", "Ev", "2024");
        test::onModalDialog([](QWidget* d) {
            test::typeInto(d, "edtFelhasznalo", "kata");
            test::typeInto(d, "edtJelszo", "titok");
            test::click(d, "btnOK");
        });
        Tfrm_Main window;
        QVERIFY(!window.startAbandoned());
        // The rights come from kata's row: rendszergazda 'N', torzsszerkeszt 'I'.
        QCOMPARE(beall().felhasznalo, QStringLiteral("kata"));
        QVERIFY(!beall().rendszergazda);
        QVERIFY(beall().torzsSzerkeszt);
        QCOMPARE(window.listModel()->rowCount(), 1);
        // User administration needs the administrator right, so it is refused with an error.
        window.action("aFelhasznalo")->trigger();
        QCOMPARE(ui().takeLog(), QStringList{"error: Nincs jogosultság a művelethez."});
        window.close();
        // The year setting is kept through the close.
        QCOMPARE(env.value("Alapertek", "Ev"), QStringLiteral("2024"));
    }

    void freshInstallationCreatesBothStores() {
        if (test::testBackend() != Backend::Sqlite)
            QSKIP("the default entries are folders");
        test::ProgramFixture env;
        // Without a settings file and with the paths located again, the program starts as on a
        // fresh installation.
        QFile::remove(env.settingsFile());
        appPaths() = AppPaths::locate();
        QStringList offered;
        {
            // Index 1 chooses the second default entry, "2. Éles adatbázis".
            Tfrm_Main window(answering(1, &offered));
            QVERIFY(!window.startAbandoned());
            QCOMPARE(window.listModel()->rowCount(), 0);
            QVERIFY(ui().log().isEmpty());
            window.close();
        }
        QCOMPARE(offered, (QStringList{"1. Teszt adatbázis", "2. Éles adatbázis"}));
        const QString settings = appPaths().settingsFolder;
        QCOMPARE(IniFile(appPaths().settingsFile).readString("Adatbazis", "ConStr2"),
                 "2. Éles adatbázis;" + settings + "/Data_eles;");
        // Both default folders must hold a store, each with its three statusz rows, even though
        // only one was chosen.
        for (const char* folder : {"/Data", "/Data_eles"}) {
            const DbLocation location = DbLocation::parse(settings + QString::fromLatin1(folder));
            QVERIFY(QFileInfo::exists(location.storeFile));
            openStore(kRavaruConnection, location);
            QCOMPARE(Sql().scalarInteger("SELECT COUNT(*) FROM statusz;", 0), 3);
            Connection::close(kRavaruConnection);
        }
    }

    void closeAsksForAnArchiveFromFiveDays() {
        test::TestStore store;
        prepareStore(store.location(), false);
        const QDate today(2024, 3, 15);
        // 4 and 5 days ago lie on either side of the boundary: only 5 days brings the archiving
        // question.
        for (int daysAgo : {4, 5}) {
            // The fixture fixes today's date, so the age of the archive is exact.
            test::ProgramFixture env(today);
            env.setValue("Adatbazis", "ConStr1", "Egy;" + store.locationText() + ";");
            IniFile(env.settingsFile()).writeDate("Archiv", "MentesDatum", today.addDays(-daysAgo));
            {
                Tfrm_Main window;
                QVERIFY(!window.startAbandoned());
                window.close(); // the question is answered "no"
            }
            const QStringList expected = daysAgo == 5 ? QStringList{"ask: Az adatbázis több mint 5 napja nem "
                                                                    "lett archiválva. Archiváljam most?"}
                                                      : QStringList{};
            QCOMPARE(ui().takeLog(), expected);
            // With the answer "no", the last archive date stays as it was.
            QCOMPARE(IniFile(env.settingsFile()).readDate("Archiv", "MentesDatum", {}),
                     today.addDays(-daysAgo));
        }
    }

    void unreachableStoreOpensWithoutData() {
        test::ProgramFixture env;
        // An unreachable location for each backend: a missing folder for SQLite, a missing server
        // database otherwise.
        const QString missing = test::testBackend() == Backend::Sqlite ? QStringLiteral("/nincs/ilyen/mappa")
                                                                       : test::missingServerDatabase();
        env.setValue("Adatbazis", "ConStr1", "Egy;" + missing + ";");
        Tfrm_Main window;
        QVERIFY(!window.startAbandoned());
        const QStringList log = ui().takeLog();
        // The failed store shows exactly one error, yet the start is not abandoned and the list
        // stays empty.
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().startsWith("error: "));
        QCOMPARE(window.listModel()->rowCount(), 0);
        window.action("aBejovo")->trigger(); // no store: nothing to refresh, nothing breaks
        window.close();
    }
};

QTEST_MAIN(TestStartup)
#include "dbtest_startup.moc"
