/*
 * Exercises the start-up settings routine that reads the ini file, shapes its [Adatbazis] list of
 * ConStrN entries, asks a chooser which database to open and fills a TBeall record, together with
 * the matching writer. Each test gets a fresh temporary folder holding a program folder and a
 * settings folder, and a program fixture dated 2024-06-20 from which the date defaults derive. The
 * chooser and the folder preparer are passed in as functions. FakeChooser and preparer() record
 * what they are handed, so tests can check what was offered and which folders were created. Files
 * are seeded and checked as raw bytes, so key order, line ends and encoding are all asserted.
 */
#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/database_chooser.h"
#include "common/ini_file.h"
#include "common/settings_io.h"
#include "common/user_interaction.h"
#include "tests/fixtures/full_disk.h"
#include "tests/fixtures/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty expectation instead of failing here.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, because the settings folder lies two levels below the
// temporary folder and does not exist yet. A failing QVERIFY leaves only this helper; QTest still
// records the failure for the calling test.
void writeAll(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Stands in for the dialog: remembers what it was offered and gives a preset answer.
struct FakeChooser {
    // Index returned to the routine: tests use 0 or 1 to pick an entry and -1 for a cancelled
    // dialog.
    int answer = 0;
    // Counts invocations, so tests can prove the dialog was never shown, or was shown once.
    int calls = 0;
    QStringList names;
    QStringList entries;
    QString title;

    // The closure captures this, so the FakeChooser must outlive every call made through the
    // returned function.
    DatabaseChooser function() {
        return [this](const QStringList& n, const QStringList& e, const QString& t) {
            ++calls;
            names = n;
            entries = e;
            title = t;
            return answer;
        };
    }
};

} // namespace

class TestSettingsIo : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;
    // Held through a pointer so that init() can replace it with a new, empty folder for each test
    // function and data row.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only programFolder, settingsFolder and settingsFile are set, all inside the temporary
    // folder.
    AppPaths m_paths;
    // Folders handed to the preparer, in call order; init() clears it.
    QStringList m_prepared;

    // Constructs a fresh IniFile for every use, so no object is carried from one call to the next.
    IniFile ini() const { return IniFile(m_paths.settingsFile); }

    // Records each folder before creating it, so a test sees the request even if mkpath fails.
    FolderPreparer preparer() {
        return [this](const QString& folder) {
            m_prepared.append(folder);
            QDir().mkpath(folder);
        };
    }

    // UTF-8 bytes of the settings folder, used to expand '@' in the expected file contents of
    // databaseListShaping.
    QByteArray settingsFolderBytes() const { return m_paths.settingsFolder.toUtf8(); }

private Q_SLOTS:
    // writeThenReadBack expects a decimal comma ("12,5") and the "2024. 05. 01." date form, both
    // of which come from this default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }

    void init() {
        // The fixture date drives the defaults checked below: year 2024, and a backup date of
        // 2024-06-10, ten days earlier.
        m_program = std::make_unique<test::ProgramFixture>(QDate(2024, 6, 20));
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_paths.programFolder = m_dir->filePath(QStringLiteral("Program"));
        m_paths.settingsFolder = m_dir->filePath(QStringLiteral("Common/Ravaru"));
        m_paths.settingsFile = m_paths.settingsFolder + QStringLiteral("/Ravaru.ini");
        m_prepared.clear();
    }
    // Only the fixture is released; the next init() replaces the temporary folder.
    void cleanup() { m_program.reset(); }

    // With no settings file, two default entries under the settings folder are written and both
    // folders are prepared in order. Answer 1 then picks the second one, Data_eles.
    void freshInstallationWritesDefaultEntries() {
        FakeChooser chooser;
        chooser.answer = 1;
        TBeall record;
        QCOMPARE(readSettingsAndChooseDatabase(ini(), m_paths, record, chooser.function(), preparer()),
                 DatabaseChoice::Chosen);

        const QString data = m_paths.settingsFolder + QStringLiteral("/Data");
        const QString live = m_paths.settingsFolder + QStringLiteral("/Data_eles");
        // Each entry is "name;folder;" with a trailing separator, and at this stage only the
        // [Adatbazis] section is written.
        QCOMPARE(readAll(m_paths.settingsFile), "[Adatbazis]\nConStr1=1. Teszt adatbázis;" + data.toUtf8() +
                                                    ";\nConStr2=2. Éles adatbázis;" + live.toUtf8() + ";\n");
        QCOMPARE(m_prepared, QStringList({data, live}));
        QCOMPARE(chooser.names, QStringList({"1. Teszt adatbázis", "2. Éles adatbázis"}));
        QCOMPARE(chooser.title, QStringLiteral("Ruvavo program adatbázis választás"));
        QCOMPARE(record.adatbazis, live);
        // Both folders exist, so the real dialog's OK accepts either of them.
        QVERIFY(entryFolderExists(chooser.entries.at(0)));
        QVERIFY(entryFolderExists(chooser.entries.at(1)));
    }

    // With one stored entry nothing is prepared, and every other field takes its default; the
    // window rectangle defaults to 5,5 with size 640x400.
    void missingKeysGiveDefaults() {
        writeAll(m_paths.settingsFile, "[Adatbazis]\nConStr1=A;/a;\n");
        FakeChooser chooser;
        TBeall record;
        QCOMPARE(readSettingsAndChooseDatabase(ini(), m_paths, record, chooser.function(), preparer()),
                 DatabaseChoice::Chosen);
        QVERIFY(m_prepared.isEmpty());
        QCOMPARE(record.adatbazis, QStringLiteral("/a"));
        // The default mask is seventeen 'I' characters.
        QCOMPARE(record.mezok, QStringLiteral("IIIIIIIIIIIIIIIII"));
        QCOMPARE(record.vkLeft, 10.0);
        QCOMPARE(record.vkTop, 10.0);
        QCOMPARE(record.vkColumn, 4);
        QCOMPARE(record.vkBcLeft, 2.0);
        QCOMPARE(record.vkHeight, 21.2);
        QCOMPARE(record.vkHanyadik, 1);
        QCOMPARE(record.vkTipus, 0);
        QCOMPARE(record.vkHova, 0);
        QCOMPARE(record.betumeret, 9);
        QCOMPARE(record.teljesKep, true);
        QCOMPARE(QRect(record.bal, record.felul, record.szeles, record.magas), QRect(5, 5, 640, 400));
        QCOMPARE(record.ev, 2024);
        QCOMPARE(record.mentesUtvonal, m_paths.settingsFolder + QStringLiteral("/Archiv"));
        QCOMPARE(record.mentesDatum, QDate(2024, 6, 10));
        QCOMPARE(record.htmlPath, m_paths.settingsFolder + QStringLiteral("/Html"));
    }

    // Shaping rewrites the file in place. Before comparing, '@' in the expected text is replaced
    // by the settings folder, and the prepared folders are given relative to that folder.
    void databaseListShaping_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("prepared"); // below the settings folder
        QTest::addColumn<QStringList>("names");

        // An old Utvonal key is removed and its folder becomes ConStr1 under the live name; no
        // folder is prepared for it.
        QTest::newRow("old single folder becomes the only entry")
            << QByteArray("[Adatbazis]\nUtvonal=D\n")
            << QByteArray("[Adatbazis]\nConStr1=1. Éles adatbázis;D;\n") << QStringList()
            << QStringList({"1. Éles adatbázis"});
        // Section and key names match regardless of case: "adatbazis" and "utvonal" are found, the
        // section keeps its own spelling, ConStr1 is overwritten in place and the utvonal line
        // disappears.
        QTest::newRow("old folder replaces an existing first entry")
            << QByteArray("[adatbazis]\nConStr1=X;/x;\nutvonal=D\nConStr2=Y;/y;\n")
            << QByteArray("[adatbazis]\nConStr1=1. Éles adatbázis;D;\nConStr2=Y;/y;\n") << QStringList()
            << QStringList({"1. Éles adatbázis", "Y"});
        // An empty ConStr2 is skipped when listing, and ConStr26 lies beyond the numbers read, so
        // neither is offered; the file stays byte for byte as it was.
        QTest::newRow("gaps in the numbering are skipped")
            << QByteArray("[Adatbazis]\nConStr1=Első;/e;\nConStr2=\nConStr3=Harmadik;/h;\nConStr26=Túl;/t;\n")
            << QByteArray("[Adatbazis]\nConStr1=Első;/e;\nConStr2=\nConStr3=Harmadik;/h;\nConStr26=Túl;/t;\n")
            << QStringList() << QStringList({"Első", "Harmadik"});
        // With ConStr2 present but no ConStr1, only the test entry is added, after the existing
        // key, and only its folder is prepared. The list still orders by number.
        QTest::newRow("an existing second entry is kept")
            << QByteArray("[Adatbazis]\nConStr2=Y;/y;\n")
            << QByteArray("[Adatbazis]\nConStr2=Y;/y;\nConStr1=1. Teszt adatbázis;@/Data;\n")
            << QStringList({"/Data"}) << QStringList({"1. Teszt adatbázis", "Y"});
        // An empty ConStr1 counts as having no entries at all: both defaults are written and both
        // folders are prepared.
        QTest::newRow("empty first entry counts as missing")
            << QByteArray("[Adatbazis]\nConStr1=\n")
            << QByteArray("[Adatbazis]\nConStr1=1. Teszt adatbázis;@/Data;\nConStr2=2. Éles "
                          "adatbázis;@/Data_eles;\n")
            << QStringList({"/Data", "/Data_eles"})
            << QStringList({"1. Teszt adatbázis", "2. Éles adatbázis"});
    }

    void databaseListShaping() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, prepared);
        QFETCH(QStringList, names);
        writeAll(m_paths.settingsFile, before);
        prepareDatabaseList(ini(), m_paths, preparer());
        QCOMPARE(readAll(m_paths.settingsFile), after.replace('@', settingsFolderBytes()));
        // Prepared folders in the data rows are relative to the settings folder.
        for (QString& folder : prepared)
            folder.prepend(m_paths.settingsFolder);
        QCOMPARE(m_prepared, prepared);
        // Reading the list after shaping shows what the chooser would be offered.
        QCOMPARE(readDatabaseList(ini()).names, names);
    }

    // Uses the real chooseDatabase. With a single entry it decides without asking the user, which
    // the empty ui() log confirms.
    void singleOldFolderChosenWithoutDialog() {
        writeAll(m_paths.settingsFile, "[Adatbazis]\nUtvonal=D\n");
        TBeall record;
        const auto choose = [](const QStringList& names, const QStringList& entries, const QString& title) {
            return chooseDatabase(names, entries, title);
        };
        QCOMPARE(readSettingsAndChooseDatabase(ini(), m_paths, record, choose, preparer()),
                 DatabaseChoice::Chosen);
        QCOMPARE(record.adatbazis, QStringLiteral("D"));
        // The migrated Utvonal key is gone from the file afterwards.
        QVERIFY(!ini().valueExists(QStringLiteral("Adatbazis"), QStringLiteral("Utvonal")));
        QVERIFY(ui().log().isEmpty());
    }

    // The chooser's index counts listed entries, not ConStr numbers: index 1 is the second entry
    // shown, which is ConStr3. Entries are passed whole, as stored text.
    void secondNameOpensThirdEntry() {
        writeAll(m_paths.settingsFile, "[Adatbazis]\nConStr1=Első;/e;\nConStr3=Harmadik;/h/data;\n");
        FakeChooser chooser;
        chooser.answer = 1;
        TBeall record;
        readSettingsAndChooseDatabase(ini(), m_paths, record, chooser.function(), preparer());
        QCOMPARE(chooser.entries, QStringList({"Első;/e;", "Harmadik;/h/data;"}));
        QCOMPARE(record.adatbazis, QStringLiteral("/h/data"));
    }

    // A first start on a full disk: the default entries cannot be written. The start-up
    // stops with the file's path before any folder is prepared or the chooser is shown, and
    // no empty settings file is left behind.
    void firstStartOnAFullDiskSaysWhy() {
        FakeChooser chooser;
        TBeall record;
        QString error;
        {
            // Scoping the fixture to this block ends it before the checks below run.
            const test::FullDisk full;
            try {
                readSettingsAndChooseDatabase(ini(), m_paths, record, chooser.function(), preparer());
            } catch (const AppError& e) {
                error = e.message();
            }
        }
        QCOMPARE(error, QStringLiteral("Unable to write to ") + m_paths.settingsFile);
        QCOMPARE(chooser.calls, 0);
        QCOMPARE(m_prepared, QStringList());
        QVERIFY(!QFileInfo::exists(m_paths.settingsFile));
    }

    // Even when every folder preparation throws, the routine swallows the error and still offers
    // both default entries.
    void failedPreparationStillOffersTheEntries() {
        FakeChooser chooser;
        TBeall record;
        const FolderPreparer failing = [](const QString&) { throw AppError(QStringLiteral("nem sikerült")); };
        QCOMPARE(readSettingsAndChooseDatabase(ini(), m_paths, record, chooser.function(), failing),
                 DatabaseChoice::Chosen);
        QCOMPARE(chooser.names.size(), 2);
    }

    // On cancel the record keeps its default-constructed values, so nothing is read from
    // [Alapertek] or [Mezok], not even defaults.
    void cancelReadsNothingElse() {
        writeAll(m_paths.settingsFile, "[Adatbazis]\nConStr1=A;/a;\nConStr2=B;/b;\n[Alapertek]\nEv=2020\n"
                                       "Betumeret=12\n[Mezok]\nMezok=NNN\n");
        FakeChooser chooser;
        chooser.answer = -1;
        TBeall record;
        QCOMPARE(readSettingsAndChooseDatabase(ini(), m_paths, record, chooser.function(), preparer()),
                 DatabaseChoice::Cancelled);
        QCOMPARE(chooser.calls, 1);
        QVERIFY(record.adatbazis.isEmpty());
        QVERIFY(record.mezok.isEmpty());
        QCOMPARE(record.ev, 0);
        QCOMPARE(record.betumeret, 0);
        QVERIFY(!record.mentesDatum.isValid());
    }

    // Stored masks are fitted to seventeen characters: "IIN" gains fourteen spaces, twenty
    // characters lose the last three, and an empty mask becomes all spaces.
    void maskHasSeventeenCharacters_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("mask");
        QTest::newRow("short is padded with spaces")
            << QByteArray("IIN") << QStringLiteral("IIN              ");
        QTest::newRow("long is cut") << QByteArray("NNNNNNNNNNNNNNNNNIII")
                                     << QStringLiteral("NNNNNNNNNNNNNNNNN");
        QTest::newRow("empty hides everything") << QByteArray("") << QString(17, QLatin1Char(' '));
    }

    void maskHasSeventeenCharacters() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, mask);
        writeAll(m_paths.settingsFile, "[Adatbazis]\nConStr1=A;/a;\n[Mezok]\nMezok=" + stored + "\n");
        FakeChooser chooser;
        TBeall record;
        readSettingsAndChooseDatabase(ini(), m_paths, record, chooser.function(), preparer());
        QCOMPARE(record.mezok, mask);
    }

    // Both folder keys fall back to defaults under the settings folder unless they name a folder
    // that exists when the file is read.
    void folderKeysFallBack_data() {
        QTest::addColumn<QString>("archive"); // "" missing, "-" empty, "deleted", "exists"
        QTest::addColumn<bool>("keepsStored");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("empty") << QStringLiteral("-") << false;
        QTest::newRow("deleted folder") << QStringLiteral("deleted") << false;
        QTest::newRow("existing folder") << QStringLiteral("exists") << true;
    }

    void folderKeysFallBack() {
        QFETCH(QString, archive);
        QFETCH(bool, keepsStored);
        const QString stored = m_dir->filePath(QStringLiteral("Mentes"));
        QByteArray text = "[Adatbazis]\nConStr1=A;/a;\n";
        if (archive == QLatin1String("-")) {
            text += "[Archiv]\nMentesUtvonal=\n[Defaults]\nHtmlPath=\n";
        } else if (!archive.isEmpty()) {
            text += "[Archiv]\nMentesUtvonal=" + stored.toUtf8() +
                    "\n[Defaults]\nHtmlPath=" + stored.toUtf8() + "\n";
            // The folder is created and, for the "deleted" row, removed again, so the stored path
            // points to a folder that is now missing.
            QVERIFY(QDir().mkpath(stored));
            if (archive == QLatin1String("deleted"))
                QVERIFY(QDir(stored).removeRecursively());
        }
        writeAll(m_paths.settingsFile, text);
        FakeChooser chooser;
        TBeall record;
        readSettingsAndChooseDatabase(ini(), m_paths, record, chooser.function(), preparer());
        QCOMPARE(record.mentesUtvonal,
                 keepsStored ? stored : m_paths.settingsFolder + QStringLiteral("/Archiv"));
        QCOMPARE(record.htmlPath, keepsStored ? stored : m_paths.settingsFolder + QStringLiteral("/Html"));
    }

    // A settings file carried over from a Hungarian Windows office: Windows-1250, CRLF line ends,
    // accented names and folders. Read right, and written back in Windows-1250 alone.
    void windows1250SettingsFile() {
        const QByteArray root = m_dir->path().toUtf8();
        // The accented folders exist, so the first entry passes entryFolderExists once its
        // Windows-1250 name is decoded.
        QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/Iktató")));
        QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/Archívum")));
        // The literals are split after each hex escape because 'b' and 'a' are hex digits, and
        // "\xF3ba" would be read as a single escape.
        const QByteArray entries = "[Adatbazis]\r\nConStr1=1. \xC9les adatb\xE1zis;" + root +
                                   "/Iktat\xF3;\r\nConStr2=2. Pr\xF3"
                                   "ba;" +
                                   root +
                                   "/Pr\xF3"
                                   "ba;\r\n";
        writeAll(m_paths.settingsFile, entries + "[Archiv]\r\nMentesUtvonal=" + root + "/Arch\xEDvum\r\n");

        FakeChooser chooser;
        TBeall record;
        QCOMPARE(readSettingsAndChooseDatabase(ini(), m_paths, record, chooser.function(), preparer()),
                 DatabaseChoice::Chosen);
        QCOMPARE(chooser.names, QStringList({"1. Éles adatbázis", "2. Próba"}));
        QVERIFY(entryFolderExists(chooser.entries.at(0))); // the chooser's OK accepts it
        QCOMPARE(record.adatbazis, m_dir->path() + QStringLiteral("/Iktató"));
        QCOMPARE(record.mentesUtvonal, m_dir->path() + QStringLiteral("/Archívum"));

        // Writing back must keep the original database lines byte for byte and add the new keys
        // with CRLF ends in the same encoding.
        writeSettings(ini(), record, QRect(1, 2, 640, 400));
        const QByteArray written = readAll(m_paths.settingsFile);
        QVERIFY2(written.startsWith(entries), written.constData());
        QVERIFY(written.contains("\r\nMentesUtvonal=" + root + "/Arch\xEDvum\r\n"));
        QVERIFY(written.contains("\r\nHtmlPath=" + m_paths.settingsFolder.toUtf8() + "/Html\r\n"));
        QVERIFY(!written.contains("\xC3")); // no UTF-8 sequence of an accented letter
        TBeall again;
        // A second read of the file just written gives the same archive folder.
        readSettingsAndChooseDatabase(ini(), m_paths, again, chooser.function(), preparer());
        QCOMPARE(again.mentesUtvonal, record.mentesUtvonal);
    }

    void writeThenReadBack() {
        TBeall written;
        written.mezok = QStringLiteral("IINIIIIIIIIIIIIII");
        written.vkLeft = 12.5;
        written.vkTop = 10;
        written.vkColumn = 3;
        written.vkBcLeft = 2;
        written.vkHeight = 21.2;
        written.vkHanyadik = 5;
        written.vkTipus = 2;
        written.vkHova = 1;
        written.betumeret = 11;
        written.teljesKep = false;
        written.ev = 2023;
        written.mentesUtvonal = m_dir->path();
        written.mentesDatum = QDate(2024, 5, 1);
        written.htmlPath = m_dir->path();
        // The rectangle is stored as Bal, Felul, Magas and Szeles, taken from its x, y, height and
        // width. The exact byte comparison also fixes the section order and the key order within
        // each section.
        writeSettings(ini(), written, QRect(30, 40, 800, 600));

        const QByteArray folder = m_dir->path().toUtf8();
        QCOMPARE(readAll(m_paths.settingsFile),
                 "[Mezok]\nMezok=IINIIIIIIIIIIIIII\n"
                 "[Barcode]\nVK_Left=12,5\nVK_Top=10\nVK_Column=3\nVK_BcLeft=2\nVK_Height=21,2\n"
                 "VK_Hanyadik=5\nVK_Tipus=2\nVK_Hova=1\n"
                 "[Alapertek]\nBetumeret=11\nTeljesKep=0\nEv=2023\nBal=30\nFelul=40\nMagas=600\nSzeles=800\n"
                 "[Archiv]\nMentesUtvonal=" +
                     folder + "\nMentesDatum=2024. 05. 01.\n[Defaults]\nHtmlPath=" + folder + "\n");

        FakeChooser chooser;
        TBeall read;
        // Each value read back must match the one written, including the rectangle rebuilt from
        // the four keys.
        readSettingsAndChooseDatabase(ini(), m_paths, read, chooser.function(), preparer());
        QCOMPARE(read.mezok, written.mezok);
        QCOMPARE(read.vkLeft, written.vkLeft);
        QCOMPARE(read.vkHeight, written.vkHeight);
        QCOMPARE(read.vkColumn, written.vkColumn);
        QCOMPARE(read.vkHova, written.vkHova);
        QCOMPARE(read.betumeret, written.betumeret);
        QCOMPARE(read.teljesKep, written.teljesKep);
        QCOMPARE(read.ev, written.ev);
        QCOMPARE(read.mentesUtvonal, written.mentesUtvonal);
        QCOMPARE(read.mentesDatum, written.mentesDatum);
        QCOMPARE(read.htmlPath, written.htmlPath);
        QCOMPARE(QRect(read.bal, read.felul, read.szeles, read.magas), QRect(30, 40, 800, 600));
    }
};

QTEST_MAIN(TestSettingsIo)
#include "test_settings_io.moc"
