// The maintenance tool's window: its contents, the path it starts with and the database
// choice. The settings file is only ever read.
#include "common/user_interaction.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/maint/tool_window.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QtTest>

#include <memory>

using namespace ravaru;

namespace {

// Missing parent folders are created first. On a failed open, QVERIFY returns from this helper
// only: the write is skipped and the test is marked failed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty array when the file cannot be opened, so comparing with an empty QByteArray
// checks that the tool never created the file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The expected text of Label3, compared after decoding from UTF-8.
const char* const kWarning =
    "Figyelmeztetés:\n\n"
    "Windows Vista, vagy Windows7, Windows8 alatt a karbantartó programot RENDSZERGAZDAKÉNT futtassa!\n\n"
    "Lépések, ha új verziót kíván telepíteni:\n\n"
    "1. Ellenőrizze, hogy egyetlen számítógépen se fusson az Ruvavo program.\n"
    "2. Nyomja meg a \"Választ\" gombot, és válassza ki az adatbázist.\n"
    "3. Nyomja meg a verzióváltás gombot a frissítéshez.\n"
    "4. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához.\n"
    "5. Zárja be a programot.\n\n"
    "Lépések, ha adatbázisa sérült, vagy csak lassabban fut a program:\n\n"
    "1. Ellenőrizze, hogy egyetlen számítógépen se fusson az Ruvavo program.\n"
    "2. Nyomja meg a \"Választ\" gombot, és válassza ki az adatbázist.\n"
    "3. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához.\n"
    "4. Zárja be a programot.";

} // namespace

class TestMaintWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;

    QString programFolder() const { return m_program->folder() + QStringLiteral("/program"); }
    // The machine-wide settings folder under the common folder set in init(), where the tool looks
    // for Ravaru.ini when the program folder has none.
    QString settingsFolder() const { return m_program->folder() + QStringLiteral("/common/Ravaru"); }
    QString settingsFile() const { return settingsFolder() + QStringLiteral("/Ravaru.ini"); }
    // Entries that name this folder count as existing folders in the choice rows.
    QString existingFolder(const char* name) const {
        const QString folder = m_program->folder() + QLatin1Char('/') + QString::fromLatin1(name);
        QDir().mkpath(folder);
        return folder;
    }

    // Clicks "1. Választ" and answers the database choice dialog if it is shown: `row` -1
    // cancels, and a refused choice is left with "Mégsem". Returns whether it was shown.
    static bool chooseWith(QPushButton* button, int row) {
        // Set inside the handler, which runs only if the click below opens a modal dialog.
        bool shown = false;
        test::onModalDialog([&](QDialog* dialog) {
            shown = true;
            // For row -1 nothing is picked and OK is not pressed, so the visibility check below
            // cancels the dialog.
            if (row >= 0) {
                dialog->findChild<QListWidget*>(QStringLiteral("lbNevek"))->setCurrentRow(row);
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            }
            // The dialog is still open when OK was refused or never pressed, and "Mégsem" closes
            // it so the click returns.
            if (dialog->isVisible())
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnMegsem")),
                                  Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        test::dropDialogSteps(); // no dialog came: not shown
        return shown;
    }

private Q_SLOTS:
    // The tool's own layout inside the fixture's folder: a program folder without a settings file
    // and the machine-wide folder beside it.
    void init() {
        // Each test function gets a fresh fixture folder, so settings files written by one test
        // never reach the next.
        m_program = std::make_unique<test::ProgramFixture>();
        // Both variables must be set before any ToolWindow is built, because the tool takes its
        // folders from them. The program folder itself exists only once a row writes a settings
        // file there.
        qputenv("RAVARU_PROGRAM_DIR", QFile::encodeName(programFolder()));
        qputenv("RAVARU_COMMON_DIR", QFile::encodeName(m_program->folder() + QStringLiteral("/common")));
    }
    void cleanup() { m_program.reset(); }

    void windowContents() {
        test::ToolWindow tool;
        Tfrm_Upd_Main& w = tool.window();
        QCOMPARE(w.objectName(), QStringLiteral("frm_Upd_Main"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Ruvavo program adatbázis karbantartás V17.0.0.207"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QString::fromUtf8(kWarning));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QString());
        QVERIFY(tool.pathBox()->font().bold());
        QCOMPARE(tool.bar()->minimum(), 1);
        QCOMPARE(tool.bar()->value(), 1);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const QStringList texts{tool.button("Button7")->text(), tool.button("Button3")->text(),
                                tool.button("Button1")->text(), tool.button("Button2")->text()};
        // The texts are listed in the order Button7, Button3, Button1, Button2, which is the order
        // of their numbers.
        QCOMPARE(texts, (QStringList{"1. Választ", "2. Verzióváltás", "3. Karbantartás", "4. Bezárás"}));

        // Tab moves focus only while the window is active, so the loop waits for activation.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        tool.pathBox()->setFocus();
        QStringList order;
        // Focus is recorded before each of five Tab presses, starting from the path box. The chain
        // runs Button1, Button2, Button3, Button7, which is not the numbered order.
        for (int i = 0; i < 5; ++i) {
            order.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"Edit1", "Button1", "Button2", "Button3", "Button7"}));

        // "4. Bezárás" hides the window.
        QTest::mouseClick(tool.button("Button2"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    // The rows show that Path in [Database] beats ConStr1 and that ConStr1's folder is its second
    // semicolon-separated field ("Egy;/b;" gives "/b"). With no file the path is SETTINGS/Data. A
    // program-folder file beats the machine-wide one even with lower-case section and key names.
    void startingPath_data() {
        QTest::addColumn<QByteArray>("common");  // settings file of the machine-wide folder
        QTest::addColumn<QByteArray>("program"); // settings file of the program folder
        QTest::addColumn<QString>("path");
        QTest::newRow("Path wins over ConStr1")
            << QByteArray("[Adatbazis]\nConStr1=Egy;/b;\n[Database]\nPath=/a\n") << QByteArray() << "/a";
        QTest::newRow("ConStr1") << QByteArray("[Adatbazis]\nConStr1=Egy;/b;\n") << QByteArray() << "/b";
        QTest::newRow("no settings file") << QByteArray() << QByteArray() << "SETTINGS/Data";
        QTest::newRow("settings file in the program folder")
            << QByteArray("[Database]\nPath=/a\n") << QByteArray("[adatbazis]\nconstr1=Egy;/c;\n") << "/c";
    }
    void startingPath() {
        QFETCH(QByteArray, common);
        QFETCH(QByteArray, program);
        QFETCH(QString, path);
        // An empty value in a row means no file is written at that place.
        if (!common.isEmpty())
            writeFile(settingsFile(), common);
        if (!program.isEmpty())
            writeFile(programFolder() + QStringLiteral("/Ravaru.ini"), program);
        test::ToolWindow tool;
        // SETTINGS stands in the row for the fixture's settings folder, so that row expects
        // settingsFolder() + "/Data".
        QCOMPARE(tool.pathBox()->text(), QString(path).replace(QStringLiteral("SETTINGS"), settingsFolder()));
        // The machine-wide file must be unchanged. In the rows without a file both sides are
        // empty, which shows the tool created none.
        QCOMPARE(readFile(settingsFile()), common);
    }

    // A settings file carried over from a Hungarian Windows office: Windows-1250 with CRLF line
    // ends and accented names and folders.
    void windows1250SettingsFile() {
        // The first entry's folder must exist so that the starting path and the choice resolve to
        // it.
        const QString folder = m_program->folder() + QStringLiteral("/Iktató");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray root = m_program->folder().toUtf8();
        // The entry names are raw single-byte text with CRLF line ends, while the folder path is
        // inserted as the fixture root's UTF-8 bytes.
        const QByteArray ini = "[Adatbazis]\r\nConStr1=1. \xC9les adatb\xE1zis;" + root +
                               "/Iktat\xF3;\r\nConStr2=2. M\xE1sik;/nincs;\r\n";
        writeFile(settingsFile(), ini);

        test::ToolWindow tool;
        // The starting path comes from ConStr1 with the line end and trailing separator dropped.
        QCOMPARE(tool.pathBox()->text(), folder);
        QStringList names;
        // The handler reads every row of the list before picking row 0, so `names` shows how the
        // tool decoded the entries.
        test::onModalDialog([&](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbNevek"));
            for (int row = 0; row < list->count(); ++row)
                names.append(list->item(row)->text());
            list->setCurrentRow(0);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            if (dialog->isVisible())
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnMegsem")),
                                  Qt::LeftButton);
        });
        // Overwriting the path box shows that choosing the first entry puts its folder back.
        tool.pathBox()->setText(QStringLiteral("typed"));
        QTest::mouseClick(tool.button("Button7"), Qt::LeftButton);
        QCOMPARE(names, (QStringList{"1. Éles adatbázis", "2. Másik"}));
        // Choosing an existing folder logs nothing.
        QCOMPARE(ui().takeLog(), QStringList());
        QCOMPARE(tool.pathBox()->text(), folder);
        // The bytes on disk match exactly, so the tool did not rewrite the file in another
        // encoding or with other line ends.
        QCOMPARE(readFile(settingsFile()), ini);
    }

    // Entries become ConStr1, ConStr2 and so on in list order. An empty string gives an empty
    // ConStrN line that is not listed, so in "second of two" row 1 is "Kettő".
    void choice_data() {
        QTest::addColumn<QStringList>("entries"); // "name;folder;", "*" stands for an existing folder
        QTest::addColumn<int>("answer");          // row chosen in the dialog, -1: "Mégsem"
        QTest::addColumn<bool>("dialogShown");
        QTest::addColumn<QString>("path"); // path box afterwards
        QTest::addColumn<QStringList>("log");
        // A single existing entry is taken at once without a dialog, so `shown` stays false.
        QTest::newRow("single existing entry, no dialog")
            << QStringList{"Egy;*;"} << 0 << false << "*" << QStringList();
        QTest::newRow("second of two")
            << QStringList{"Egy;/nincs;", "", "Kettő;*;"} << 1 << true << "*" << QStringList();
        QTest::newRow("cancelled") << QStringList{"Egy;*;", "Kettő;*;"} << -1 << true << "typed"
                                   << QStringList();
        // With no entries the dialog still opens. OK changes nothing, "Mégsem" closes it, and the
        // path keeps "typed".
        QTest::newRow("empty list: OK does nothing")
            << QStringList{} << 0 << true << "typed" << QStringList();
        // A single entry whose folder is missing is not taken silently. The dialog opens, OK is
        // refused with the logged error, and the dialog is then cancelled.
        QTest::newRow("single missing entry is refused") << QStringList{"Egy;/nincs;"} << 0 << true << "typed"
                                                         << QStringList{"error: Nem létező adatbázis mappa"};
    }
    void choice() {
        QFETCH(QStringList, entries);
        QFETCH(int, answer);
        QFETCH(bool, dialogShown);
        QFETCH(QString, path);
        QFETCH(QStringList, log);
        const QString folder = existingFolder("adat");
        QByteArray ini("[Adatbazis]\n");
        // The ConStr index starts at 1, and '*' is replaced by the existing "adat" folder.
        for (int i = 0; i < entries.size(); ++i)
            ini += QStringLiteral("ConStr%1=%2\n")
                       .arg(i + 1)
                       .arg(QString(entries.at(i)).replace(QLatin1Char('*'), folder))
                       .toUtf8();
        writeFile(settingsFile(), ini);

        test::ToolWindow tool;
        // The "typed" marker shows whether the choice replaced the path box text.
        tool.pathBox()->setText(QStringLiteral("typed"));
        QCOMPARE(chooseWith(tool.button("Button7"), answer), dialogShown);
        // Here too, '*' in the expected path stands for the existing folder.
        QCOMPARE(tool.pathBox()->text(), path.replace(QLatin1Char('*'), folder));
        QCOMPARE(ui().takeLog(), log);
        // The tool only reads the settings file, so its bytes must match what was written.
        QCOMPARE(readFile(settingsFile()), ini);
    }
};

QTEST_MAIN(TestMaintWindow)
#include "guitest_maint_window.moc"
