/*
 * Checks how the program, common and settings folders are found from the RAVARU_PROGRAM_DIR and
 * RAVARU_COMMON_DIR environment variables, and where help pages are looked for. init gives each
 * test a new temporary directory in which Programok/RavaRu is created and Kozos is not, and
 * cleanup clears both variables. The settings folder is the program folder when it holds
 * Ravaru.ini, otherwise Ravaru inside the common folder, and the data, archive and HTML folders
 * hang off it.
 */
#include "common/app_paths.h"
#include "common/help_pages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;

namespace {

// Creates the parent folders and an empty file. A failing QVERIFY here returns only from this
// helper, though the failure is still recorded for the test.
void touch(const QString& path) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestAppPaths : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program; // mixed letter case on purpose
    QString m_common;

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_program = m_dir->filePath(QStringLiteral("Programok/RavaRu"));
        m_common = m_dir->filePath(QStringLiteral("Kozos"));
        QVERIFY(QDir().mkpath(m_program));
        // The trailing slash is added on purpose; foldersKeepLetterCaseWithoutTrailingSlash
        // expects it stripped.
        qputenv("RAVARU_PROGRAM_DIR", (m_program + QLatin1Char('/')).toUtf8());
        qputenv("RAVARU_COMMON_DIR", m_common.toUtf8());
    }

    void cleanup() {
        qunsetenv("RAVARU_PROGRAM_DIR");
        qunsetenv("RAVARU_COMMON_DIR");
    }

    void foldersKeepLetterCaseWithoutTrailingSlash() {
        QCOMPARE(programFolder(), m_program);
        QCOMPARE(commonDataFolder(), m_common);
    }

    // Without the variable, the program folder is the folder of the running executable.
    void executableFolderWhenNotRedirected() {
        qunsetenv("RAVARU_PROGRAM_DIR");
        QCOMPARE(programFolder(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    }

    void settingsFolder_data() {
        QTest::addColumn<bool>("inProgram");
        QTest::addColumn<bool>("inCommon");
        QTest::addColumn<bool>("programWins");
        QTest::newRow("program folder wins over the common one") << true << true << true;
        QTest::newRow("only the program folder") << true << false << true;
        QTest::newRow("only the common folder") << false << true << false;
        QTest::newRow("fresh installation") << false << false << false;
    }

    void settingsFolder() {
        QFETCH(bool, inProgram);
        QFETCH(bool, inCommon);
        QFETCH(bool, programWins);
        if (inProgram)
            touch(m_program + QStringLiteral("/Ravaru.ini"));
        if (inCommon)
            touch(m_common + QStringLiteral("/Ravaru/Ravaru.ini"));
        const AppPaths paths = AppPaths::locate();
        // When the program folder wins, the settings live directly in it; otherwise they live in
        // the Ravaru subfolder of the common folder.
        const QString expected = programWins ? m_program : m_common + QStringLiteral("/Ravaru");
        QCOMPARE(paths.programFolder, m_program);
        QCOMPARE(paths.settingsFolder, expected);
        QCOMPARE(paths.settingsFile, expected + QStringLiteral("/Ravaru.ini"));
        QCOMPARE(paths.testDataFolder(), expected + QStringLiteral("/Data"));
        QCOMPARE(paths.liveDataFolder(), expected + QStringLiteral("/Data_eles"));
        QCOMPARE(paths.archiveFolder(), expected + QStringLiteral("/Archiv"));
        QCOMPARE(paths.htmlFolder(), expected + QStringLiteral("/Html"));
        QVERIFY(!QFileInfo::exists(m_common + QStringLiteral("/Ravaru")) || inCommon); // nothing created
    }

    // The first recheck finds no Ravaru.ini and keeps the common folder; the second one sees the
    // file created meanwhile and switches settingsFolder and settingsFile.
    void recheckFindsFileThatAppeared() {
        AppPaths paths = AppPaths::locate();
        paths.recheckProgramFolder();
        QCOMPARE(paths.settingsFolder, m_common + QStringLiteral("/Ravaru"));
        touch(m_program + QStringLiteral("/Ravaru.ini"));
        paths.recheckProgramFolder();
        QCOMPARE(paths.settingsFolder, m_program);
        QCOMPARE(paths.settingsFile, m_program + QStringLiteral("/Ravaru.ini"));
    }

    // The file name is matched with its letter case, so a lower-case ravaru.ini does not count and
    // the settings stay in the common folder.
    void lowerCaseFileNameIsAnotherFile() {
        touch(m_program + QStringLiteral("/ravaru.ini"));
        QCOMPARE(AppPaths::locate().settingsFolder, m_common + QStringLiteral("/Ravaru"));
    }

    // The help pages beside the program in a build tree, in share/ravaru/help when installed.
    void helpPages() {
        // The bin folder does not exist yet; without bin/help/index.html, helpFolder returns
        // share/ravaru/help beside bin's parent.
        const QString bin = m_dir->filePath(QStringLiteral("usr/bin"));
        QCOMPARE(helpFolder(bin), m_dir->filePath(QStringLiteral("usr/share/ravaru/help")));
        touch(bin + QStringLiteral("/help/index.html"));
        QCOMPARE(helpFolder(bin), bin + QStringLiteral("/help"));
    }
};

// No widgets are used, so no GUI application is created.
QTEST_GUILESS_MAIN(TestAppPaths)
#include "test_app_paths.moc"
