// The HTML export dialog on a grid: the proposed file name, "E-Mail" writing the page and
// handing it to the mail program, OK remembering the folder, "Mégsem" writing nothing.
#include "common/beall.h"
#include "common/code_page.h"
#include "common/user_interaction.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tools/dialogs/html_export_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace ravaru;

// The model and grid are shared by all three tests. unboundColumnLeftOut changes the column
// widths.
class TestHtmlExport : public QObject {
    Q_OBJECT

    QStandardItemModel m_model;
    QTableView m_grid;

private Q_SLOTS:
    void initTestCase() {
        m_model.setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("Város")});
        // The angle brackets in the name check that cell text is escaped in the page.
        m_model.appendRow(
            {new QStandardItem(QStringLiteral("Kovács <Ödön>")), new QStandardItem(QStringLiteral("Győr"))});
        m_grid.setModel(&m_model);
    }

    void mailThenCancelKeepsThePage() {
        test::ProgramFixture program;
        // The proposed save path is built from htmlPath, and the first check in the handler
        // compares against it.
        beall().htmlPath = program.folder() + QStringLiteral("/Html");
        const QString expected = beall().htmlPath + QStringLiteral("/_gyfelek.htm");
        test::onModalDialog([&](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_Doza2Ziru"));
            QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("edMentesHelye"))->text(), expected);
            // E-Mail writes the page and hands it to the mail program, logged as "mail:". The
            // dialog stays open with the open-after-saving box unticked.
            test::click(dialog, "btnEMail");
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->findChild<QCheckBox*>(QStringLiteral("chkMegnyit"))->isChecked());
            // Cancelling after the mail leaves the already written page in place and leaves
            // htmlPath unchanged.
            test::click(dialog, "btnMegsem");
        });
        exportGridToHtml(m_grid, QStringLiteral("Ügyfelek"));
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("mail: Html küldés | ") + expected});
        QFile page(expected);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = windows1250().decode(page.readAll());
        // The page is Windows-1250, with < and > in cell text escaped as entities.
        QVERIFY(text.contains(QStringLiteral("Kovács &lt;Ödön&gt;")));
        QVERIFY(text.contains(QStringLiteral("<title>Ügyfelek</title>")));
        QCOMPARE(beall().htmlPath, program.folder() + QStringLiteral("/Html"));
    }

    void okWritesOpensAndRemembersTheFolder() {
        test::ProgramFixture program;
        // The folders in this path do not exist yet. The test expects the file to be there
        // afterwards.
        const QString path = program.folder() + QStringLiteral("/uj/mappa/lap.htm");
        test::onModalDialog([&](QDialog* dialog) {
            test::typeInto(dialog, "edMentesHelye", path);
            test::click(dialog, "btnOK");
        });
        exportGridToHtml(m_grid, QStringLiteral("Ügyfelek"));
        // OK writes the page and opens it, logged as "open-url:". htmlPath then becomes the page's
        // folder.
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("open-url: ") + path});
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(beall().htmlPath, program.folder() + QStringLiteral("/uj/mappa"));
    }

    // A column that shows no field stays off the page; the widths share the whole grid.
    void unboundColumnLeftOut() {
        test::ProgramFixture program;
        m_grid.setColumnWidth(0, 100);
        // With widths of 100 and 300, the kept column gets 300 / (100 + 300) = 75%. The width of
        // the left-out column still counts in the total.
        m_grid.setColumnWidth(1, 300);
        const QString path = program.folder() + QStringLiteral("/lap.htm");
        test::onModalDialog([&](QDialog* dialog) {
            test::typeInto(dialog, "edMentesHelye", path);
            test::click(dialog, "btnOK");
        });
        // Column 0 is listed as showing no field, so neither its caption nor its cell reaches the
        // page.
        exportGridToHtml(m_grid, QStringLiteral("Lista"), {0});
        ui().takeLog();
        QFile page(path);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = windows1250().decode(page.readAll());
        QVERIFY(!text.contains(QStringLiteral("Név")));
        QVERIFY(!text.contains(QStringLiteral("Kovács")));
        QVERIFY(text.contains(
            QStringLiteral("<td width=\"75%\"><font face=\"Verdana\" size=\"1\">Győr</font></td>")));
    }
};

// QTEST_MAIN provides the widget application that QTableView needs.
QTEST_MAIN(TestHtmlExport)
#include "guitest_html_export.moc"
