// The report commands of the main window and the clients list, driven through the windows; what
// they print is read back from PDF with the poppler tools.
#include "tests/app/main_window_fixture.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/reports/pdf_reader.h"

#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace ravaru;
using test::onModalDialog;

namespace {

// Runs once with the "Ravaru" connection open, before any window exists, so every test in this
// case reads the same rows. Accented owner and client texts (ő, ű, Ő, Ű) are there so the PDF
// checks can tell whether these letters survive printing.
void fill() {
    const Sql sql;
    sql.execute(
        QStringLiteral("UPDATE tulajdonos SET tulajdonos='Őrségi Űrkutató Hivatal', varos='Őriszentpéter', "
                       "cim='Fő út 1.';"));
    // Each tuple follows the column order of the INSERT below: ravaru, ev, targy, hova, irany,
    // nyomtatni, kiadva. Four records are of 2024 with irany 0, 1 and 2, and one is of 2023.
    // Record 4's hova, "Zalai Zsófia", is also the ui of the third client, which the envelope
    // tests rely on.
    const char* const rows[] = {
        "(1,2024,'Első ügy ő','Őri Ödön',0,'N','N')",
        "(2,2024,'Második ügy ű','Űrhajós Ürge',1,'I','I')",
        "(3,2024,'Harmadik ügy Ő','Ábel Ágnes',2,'N','N')",
        "(4,2024,'Negyedik ügy Ű','Zalai Zsófia',0,'I','N')",
        "(1,2023,'Tavalyi ügy','Tavalyi Tamás',0,'N','N')",
    };
    // Each tuple becomes a statement of its own, so a failing row does not hide the others.
    for (const char* values : rows)
        sql.execute(
            QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,hova,irany,nyomtatni,kiadva) VALUES ") +
            QString::fromUtf8(values) + QLatin1Char(';'));
    // Only records 2 and 4 have kiadva='I', so only they get a recipient.
    sql.execute(QStringLiteral("UPDATE ravaru SET torolve='N', kiadva_kinek='Kiss Éva' WHERE kiadva='I';"));
    sql.execute(
        QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,irsz,varos) VALUES ('Őzike Űrbázis Kft.','9941',"
                       "'Őriszentpéter');"));
    sql.execute(QStringLiteral(
        "INSERT INTO ugyfel (ugyfel_nev,irsz,varos) VALUES ('Ábrahám Ödön','1011','Budapest');"));
    // The only client with ui and cim filled, giving the envelope an addressee and a street line
    // to print.
    sql.execute(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,ui,irsz,varos,cim) VALUES "
                               "('Zalai Zsófia Bt.','Zalai Zsófia','8900','Zalaegerszeg','Kossuth u. 9.');"));
}

// The clients list's current client name and key column shown, then "Elfogad".
QString acceptShownClient(QDialog* list) {
    // The first QTableView of the dialog is taken as the grid. The name is read before "Elfogad"
    // is triggered, while the current row is still shown.
    const auto* grid = list->findChild<QTableView*>();
    const QString name = grid->currentIndex().siblingAtColumn(0).data().toString();
    list->findChild<QAction*>(QStringLiteral("aElfogad"))->trigger();
    return name;
}

// The question the detailed list and the recipient book put before their preview. It is the first
// log line of those rows in previews_data, and previews answers it with true.
const QString kAsk = QStringLiteral("ask: Csak a nyomtatásra jelölteket nyomtassam?");

} // namespace

// Each test runs the program on the shared store at year 2024 and stops it afterwards. cleanup
// then checks that every handler queued with onModalDialog was used.
class TestReportCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> m;
    // Holds every PDF of the case. m_file numbers them, so no print overwrites an earlier one that
    // a test still reads.
    QTemporaryDir m_out;
    int m_file = 0;

    // Queues the path as the answer to the next printer question, so it must be called before the
    // action that prints. The first call gives ".../report1.pdf", and the log then shows "printer:
    // .../report1.pdf".
    QString printToPdf() {
        const QString path = m_out.filePath(QStringLiteral("report%1.pdf").arg(++m_file));
        ui().pushAnswer(path);
        return path;
    }

private Q_SLOTS:
    // The store is made and filled once for the whole case, not per test.
    void initTestCase() { m = std::make_unique<test::MainWindowFixture>(fill); }

    // Year 2024 keeps the 2023 record out of every list.
    void init() { m->start(2024); }

    // The window is closed before the check, so handlers meant for dialogs shown while closing
    // count too.
    void cleanup() {
        m->stop();
        QVERIFY(test::allDialogsAnswered());
    }

    void cleanupTestCase() { m.reset(); }

    // "Nyomtat" prints the records of the list as shown: its year and direction tab.
    void printSimpleListOfTheTab() {
        // After aOsszes the printout must hold all four 2024 records, which the ordered check
        // below expects.
        m->trigger("aOsszes");
        QString pdf = printToPdf();
        m->trigger("aNyomtat");
        // A single log line shows that printing asked nothing but the output file.
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("printer: ") + pdf});
        // A4 portrait, in millimetres.
        QCOMPARE(test::pdfPageSizeMm(pdf), QSizeF(210, 297));
        QString text = test::pdfText(pdf);
        // On failure the whole extracted text is printed for diagnosis.
        QVERIFY2(test::inOrder(text, {QStringLiteral("Egyszerű lista"), QStringLiteral("Első ügy ő"),
                                      QStringLiteral("Második ügy ű"), QStringLiteral("Harmadik ügy Ő"),
                                      QStringLiteral("Negyedik ügy Ű")}),
                 qPrintable(text));
        // The 2023 record does not belong to the year shown.
        QVERIFY(!text.contains(QStringLiteral("Tavalyi")));

        // After aKimeno record 2 (irany 1) must be printed and record 1 (irany 0) must not.
        m->trigger("aKimeno");
        pdf = printToPdf();
        m->trigger("aNyomtat");
        text = test::pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Második ügy ű")));
        QVERIFY(!text.contains(QStringLiteral("Első ügy ő")));
    }

    // On an empty list "Nyomtat" prints one page with its header and footer.
    void printEmptyList() {
        // 2030 has no records, so the list is empty.
        m->stop();
        m->start(2030);
        const QString pdf = printToPdf();
        m->trigger("aNyomtat");
        // Even with no rows, exactly one page comes out.
        QCOMPARE(test::pdfPageCount(pdf), 1);
        QVERIFY(
            test::inOrder(test::pdfText(pdf), {QStringLiteral("Egyszerű lista"), QStringLiteral("azonosító"),
                                               QStringLiteral("oldal: 1"), QStringLiteral("qrLista")}));
    }

    // The preview commands ask what they need and show the preview titled with the report.
    void previews_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("log");
        // The simple list previews without a question, so its log has a single line.
        QTest::newRow("simple list") << "aNyomtatkep" << QStringList{"preview: Egyszerű lista"};
        QTest::newRow("detailed list") << "aNyomReszletes" << QStringList{kAsk, "preview: Részletes lista"};
        QTest::newRow("recipient book") << "aNyomAtvevo" << QStringList{kAsk, "preview: Átvevőlista"};
    }
    void previews() {
        QFETCH(QString, action);
        QFETCH(QStringList, log);
        // Only rows whose log starts with the question get a true answer queued; the question is
        // their first line.
        if (log.size() > 1)
            ui().pushAnswer(true);
        // The fixture's trigger takes a Latin-1 action name.
        m->trigger(action.toLatin1().constData());
        QCOMPARE(ui().takeLog(), log);
    }

    // "Kiadott tételek" asks for the output first: a preview, or nothing when cancelled.
    void issuedItemsChoice() {
        // Rejecting the output choice must end the command before anything is logged.
        onModalDialog([](QDialog* dialog) { dialog->reject(); });
        m->trigger("aKiadott");
        QVERIFY(ui().takeLog().isEmpty());

        onModalDialog([](QDialog* dialog) {
            // The preview option is checked when the dialog opens; accepting unchanged chooses it.
            QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("rbNyomtatasiKep"))->isChecked());
            dialog->accept();
        });
        m->trigger("aKiadott");
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("preview: Kiadott tételek")});
    }

    // The clients list prints its grid: the clients in the list's order under the heading
    // "Ügyfelek".
    void clientsGridPrint() {
        QString pdf;
        // Runs when the clients list opens modally. The path is queued inside, right before the
        // print, and is captured by reference for the checks after aUgyfel returns.
        onModalDialog([this, &pdf](QDialog* list) {
            QAction* print = list->findChild<QAction*>(QStringLiteral("aNyomtatas"));
            QVERIFY(print && print->isEnabled());
            QVERIFY(list->findChild<QAction*>(QStringLiteral("aNyomtatasiKep"))->isEnabled());
            pdf = printToPdf();
            print->trigger();
            // Rejecting the list ends its modal loop, so m->trigger returns.
            list->reject();
        });
        m->trigger("aUgyfel");
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("printer: ") + pdf});
        QCOMPARE(test::pdfPageSizeMm(pdf), QSizeF(210, 297));
        const QString text = test::pdfText(pdf);
        // The owner's name, city and address must follow the heading in this order.
        QVERIFY2(test::inOrder(text, {QStringLiteral("Ügyfelek"), QStringLiteral("Őrségi Űrkutató Hivatal"),
                                      QStringLiteral("Őriszentpéter"), QStringLiteral("Fő út 1.")}),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Őzike Űrbázis Kft.")));
        QVERIFY(text.contains(QStringLiteral("Ábrahám Ödön")));
        QVERIFY(text.contains(QStringLiteral("qrGridPrint")));
        // The grid print carries no totals line.
        QVERIFY(!text.contains(QStringLiteral("Összesen")));
    }

    // "Boríték": the clients list opens on the client named like the row's addressee, the size
    // is asked and the envelope printed for the accepted client; cancelling either step prints
    // nothing.
    void envelopeOfTheAddressee() {
        m->select(4); // addressee "Zalai Zsófia"
        QString shown;
        // Handlers are used in the order the dialogs open: first the clients list, then the
        // envelope size choice.
        onModalDialog([&shown](QDialog* list) { shown = acceptShownClient(list); });
        onModalDialog([](QDialog* sizes) {
            QCOMPARE(sizes->objectName(), QStringLiteral("frm_BoritekValaszt"));
            // LC5 gives the 229 × 162 mm page checked below.
            sizes->findChild<QRadioButton*>(QStringLiteral("rbLC5"))->setChecked(true);
            sizes->accept();
        });
        const QString pdf = printToPdf();
        m->trigger("aBoritek");
        QCOMPARE(shown, QStringLiteral("Zalai Zsófia Bt."));
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("printer: ") + pdf});
        QCOMPARE(test::pdfPageSizeMm(pdf), QSizeF(229, 162));
        QVERIFY(
            test::inOrder(test::pdfText(pdf), {QStringLiteral("Zalai Zsófia Bt."), QStringLiteral("részére"),
                                               QStringLiteral("Zalaegerszeg")}));

        // Two runs follow: one cancels the clients list, the other accepts a client but cancels
        // the size. Both must print nothing.
        onModalDialog([](QDialog* list) { list->reject(); });
        m->trigger("aBoritek");
        onModalDialog([](QDialog* list) { acceptShownClient(list); });
        onModalDialog([](QDialog* sizes) { sizes->reject(); });
        m->trigger("aBoritek");
        // One empty log covers both cancelled runs.
        QVERIFY(ui().takeLog().isEmpty());
    }

    // "Ajánlott..." prints the slip of the chosen client at once.
    void slipOfTheAddressee() {
        m->select(4);
        // Only the list's handler is queued: the slip asks no size and prints at 160 × 113 mm.
        onModalDialog([](QDialog* list) { acceptShownClient(list); });
        const QString pdf = printToPdf();
        m->trigger("aAjanlott");
        QCOMPARE(test::pdfPageSizeMm(pdf), QSizeF(160, 113));
        QVERIFY(test::pdfText(pdf).contains(QStringLiteral("Zalai Zsófia Bt.")));
    }

    // The clients list's "Boríték nyomtatás" and "Ajánlott postai szelvény kitöltés" print for
    // the selected client.
    void clientsListEnvelopeAndSlip() {
        QString pdf;
        QString slip;
        // The size dialog opens from the list's own envelope action, so its handler is queued
        // inside the list's handler, before that action is triggered.
        onModalDialog([this, &pdf, &slip](QDialog* list) {
            QAction* envelope = list->findChild<QAction*>(QStringLiteral("aBoritek"));
            QVERIFY(envelope->isEnabled());
            // Accepting unchanged keeps the preselected size, and the page comes out 160 × 113 mm.
            onModalDialog([](QDialog* sizes) { sizes->accept(); }); // C6
            pdf = printToPdf();
            envelope->trigger();
            // Each print gets its own path, queued just before the action that writes it.
            slip = printToPdf();
            list->findChild<QAction*>(QStringLiteral("aAjanlott"))->trigger();
            list->reject();
        });
        m->trigger("aUgyfel");
        QCOMPARE(test::pdfPageSizeMm(pdf), QSizeF(160, 113));
        QVERIFY(test::pdfText(pdf).contains(QStringLiteral("részére")));
        // "részére" appears on the envelope but not on the slip, which tells the two outputs
        // apart.
        QVERIFY(!test::pdfText(slip).contains(QStringLiteral("részére")));
    }
};

QTEST_MAIN(TestReportCommands)
#include "dbtest_report_commands.moc"
