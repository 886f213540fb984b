// The registry program on a data folder that the maintenance tool made from Paradox tables.
#include "app/main_window.h"
#include "app/registry_list_model.h"
#include "common/clock.h"
#include "common/connection.h"
#include "common/ini_file.h"
#include "maint/maint_commands.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"
#include "tests/maint/old_store.h"
#include "tests/maint/paradox_folder.h"

#include <QSqlRecord>
#include <QtTest>

using namespace ravaru;

namespace {

// A report that records its lines as the base class does, but answers every folder prompt with the
// folder it was built with, ignoring the prompt text, so the upgrade command runs without asking
// anyone.
class ImportReport : public test::RecordingReport {
public:
    explicit ImportReport(QString folder) : m_folder(std::move(folder)) {}
    QString chooseFolder(const QString&) override { return m_folder; }

private:
    QString m_folder;
};

} // namespace

class TestParadoxFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Builds an old Paradox folder, upgrades it into a store, then starts the main window on that
    // store for the year 2023 and reads what its list shows.
    void theProgramListsTheImportedRecords() {
        QTemporaryDir folder;
        test::writeOldParadoxFolder(folder.path());
        test::TestStore store;
        // On SQLite the store is made inside the data folder itself; on other engines it goes to
        // the test store, and the folder only supplies the tables.
        const QString location =
            test::testBackend() == Backend::Sqlite ? folder.path() : store.locationText();
        ImportReport report(folder.path());
        runUpgradeCommand(location, report);
        // Any report line starting with "error: " fails the test, and the whole report is printed
        // so the cause can be seen.
        QVERIFY2(report.lines.filter(QStringLiteral("error: ")).isEmpty(),
                 qPrintable(report.lines.join('\n')));

        test::ProgramFixture environment;
        environment.setValue("Adatbazis", "ConStr1", "Régi;" + location + ";");
        environment.setValue("Alapertek", "Ev", "2023");
        IniFile(environment.settingsFile()).writeDate("Archiv", "MentesDatum", Clock::today());
        Tfrm_Main window;
        QVERIFY(!window.startAbandoned());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        RegistryListModel* model = window.listModel();
        QStringList subjects;
        // Only the first 21 characters are kept, and the list is sorted, so row order and anything
        // stored past that length do not affect the comparison.
        for (int r = 0; r < model->rowCount(); ++r)
            subjects.append(model->record(r).value("targy").toString().left(21));
        subjects.sort();
        QCOMPARE(subjects, (QStringList{QStringLiteral("Kérelem őszi szünetre"), QString(21, QChar(u'ű'))}));
        QCOMPARE(model->displayFields(model->rowOfKey({1, 2023})).iktatoaz,
                 QStringLiteral("00001/01/00/2023"));
        window.close();
        // The window has closed, but the connection it used stays open until it is closed here by
        // name.
        Connection::close(kRavaruConnection);
    }
};

QTEST_MAIN(TestParadoxFolder)
#include "dbtest_paradox_folder.moc"
