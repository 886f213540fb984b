// Envelopes, registered-mail slips and barcode labels on the backend under test, read back with
// tools nobody here wrote: pdfinfo and pdftotext (poppler) for paper and texts in their regions,
// pdftoppm and zbarimg for the barcodes as a scanner reads them.
#include "common/app_error.h"
#include "common/beall.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/query_row_source.h"
#include "data/store.h"
#include "reports/barcode_command.h"
#include "reports/barcode_labels.h"
#include "reports/dymo_label.h"
#include "reports/ean8_barcode.h"
#include "reports/envelope_size_dialog.h"
#include "reports/envelopes.h"
#include "reports/report_commands.h"
#include "reports/report_layout.h"
#include "reports/report_output.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"
#include "tests/reports/pdf_reader.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

using namespace ravaru;

namespace {

const QString kOwnerName = QStringLiteral("Őrségi Űrkutató Hivatal");

// Clients 1–3: with a contact person, with the contact person equal to the name, without one.
void fill() {
    const Sql sql;
    sql.execute(
        QStringLiteral("UPDATE tulajdonos SET tulajdonos=?, irsz=?, varos=?, cim=?;"),
        {kOwnerName, QStringLiteral("9941"), QStringLiteral("Őriszentpéter"), QStringLiteral("Fő út 1.")});
    const QList<QVariantList> clients{
        {1, QStringLiteral("Árvíztűrő Tükörfúró Kft."), QStringLiteral("Ödön Űrhajós"),
         QStringLiteral("1111"), QStringLiteral("Budapest"), QStringLiteral("Szőlő utca 5.")},
        {2, QStringLiteral("Kovács Éva"), QStringLiteral("Kovács Éva"), QStringLiteral("7400"),
         QStringLiteral("Kaposvár"), QStringLiteral("Fő tér 2.")},
        {3, QStringLiteral("Bíró Ügyvédi Iroda"), QVariant(), QStringLiteral("9700"),
         QStringLiteral("Szombathely"), QStringLiteral("Ág u. 3.")},
    };
    for (const QVariantList& client : clients)
        sql.execute(
            QStringLiteral("INSERT INTO ugyfel (ugyfel,ugyfel_nev,ui,irsz,varos,cim) VALUES (?,?,?,?,?,?);"),
            client);
    sql.execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,torolve) VALUES (12,2024,'Irat','N');"));
}

// The text of a region of the first page, in millimetres from the paper's top left corner.
QString textIn(const QString& pdf, double left, double top, double width, double height) {
    const auto mm = [](double value) { return QString::number(qRound(value)); };
    return test::runTool(QStringLiteral("pdftotext"),
                         {QStringLiteral("-r"), QStringLiteral("25.4"), QStringLiteral("-x"), mm(left),
                          QStringLiteral("-y"), mm(top), QStringLiteral("-W"), mm(width),
                          QStringLiteral("-H"), mm(height), QStringLiteral("-layout"), pdf,
                          QStringLiteral("-")});
}

// The barcodes zbarimg reads in a region of the first page rasterised at 300 dpi.
QString barcodesIn(const QString& pdf, double left, double top, double width, double height,
                   const QString& base) {
    const auto dots = [](double mm) { return QString::number(qRound(mm / 25.4 * 300)); };
    test::runTool(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-x"), dots(left),
                   QStringLiteral("-y"), dots(top), QStringLiteral("-W"), dots(width), QStringLiteral("-H"),
                   dots(height), pdf, base});
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), base + QStringLiteral(".png")});
    zbar.waitForFinished(60000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

QSqlRecord registryRecord(int ravaru) {
    QSqlQuery query = Sql().query(QStringLiteral("SELECT * FROM ravaru WHERE ravaru=%1;").arg(ravaru));
    query.next();
    return query.record();
}

int rowsOf(QueryRowSource rows) {
    int count = 0;
    while (rows.next())
        ++count;
    return count;
}

} // namespace

class TestEnvelopesAndLabels : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<test::ProgramFixture> m_program;
    QTemporaryDir m_out;
    int m_file = 0;

    QString nextPdf() { return m_out.filePath(QStringLiteral("out%1.pdf").arg(++m_file)); }
    // The next PDF file name, preset as the current printer.
    QString printToPdf() {
        const QString path = nextPdf();
        ui().pushAnswer(path);
        return path;
    }

    void setLabelSettings() {
        TBeall& settings = beall();
        settings.vkLeft = 10;
        settings.vkTop = 10;
        settings.vkBcLeft = 2;
        settings.vkColumn = 4;
        settings.vkHeight = 21.2;
        settings.vkHanyadik = 1;
        settings.vkTipus = 0;
        settings.vkHova = 0;
    }

private Q_SLOTS:
    void initTestCase() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        fill();
    }
    void init() {
        m_program = std::make_unique<test::ProgramFixture>(QDate(2024, 6, 1));
        setLabelSettings();
    }
    void cleanup() {
        QVERIFY(test::allDialogsAnswered());
        m_program.reset();
    }
    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    // Each output comes out on its own paper; the LC5 envelope lies on its side.
    void paper_data() {
        QTest::addColumn<int>("output"); // an envelope size, or -1 for the slip
        QTest::addColumn<QSizeF>("paper");
        QTest::newRow("C6") << 0 << QSizeF(160, 113);
        QTest::newRow("DL") << 1 << QSizeF(220, 110);
        QTest::newRow("LC5") << 2 << QSizeF(229, 162);
        QTest::newRow("slip") << -1 << QSizeF(160, 113);
    }
    void paper() {
        QFETCH(int, output);
        QFETCH(QSizeF, paper);
        const QString pdf = printToPdf();
        if (output < 0)
            printRegisteredSlip(1);
        else
            printEnvelope(1, static_cast<EnvelopeSize>(output));
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("printer: ") + pdf});
        QVERIFY2(test::pdfPageSizeMm(pdf) == paper, qPrintable(test::runTool("pdfinfo", {pdf})));
        QCOMPARE(test::pdfPageCount(pdf), 1);
    }

    // The sender stands in the top left corner, the addressee in the frame on the right, with
    // the Hungarian letters intact; neither block strays into the other's region.
    void envelopeRegions_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QRectF>("addressee"); // in millimetres on the paper
        QTest::newRow("C6") << 0 << QRectF(70.9, 53.7, 74.4, 43);
        QTest::newRow("DL") << 1 << QRectF(114.5, 53.7, 91.6, 43);
        QTest::newRow("LC5") << 2 << QRectF(114.5, 98.6, 91.6, 43);
    }
    void envelopeRegions() {
        QFETCH(int, size);
        QFETCH(QRectF, addressee);
        const QString pdf = nextPdf();
        const Owner owner = readOwner();
        QueryRowSource source(envelopeClientStatement(1));
        writeReportPdf(envelopeReport(static_cast<EnvelopeSize>(size), owner), source, pdf);

        const QString sender = textIn(pdf, 10, 10, 80, 30);
        QVERIFY2(test::inOrder(
                     sender, {kOwnerName, QStringLiteral("Őriszentpéter, Fő út 1."), QStringLiteral("9941")}),
                 qPrintable(sender));
        QVERIFY(!sender.contains(QStringLiteral("Árvíztűrő")));

        const QString to =
            textIn(pdf, addressee.left(), addressee.top(), addressee.width(), addressee.height());
        QVERIFY2(
            test::inOrder(to, {QStringLiteral("Árvíztűrő Tükörfúró Kft."), QStringLiteral("Ödön Űrhajós"),
                               QStringLiteral("részére"), QStringLiteral("Budapest"),
                               QStringLiteral("Szőlő utca 5."), QStringLiteral("1111")}),
            qPrintable(to));
        QVERIFY(!to.contains(kOwnerName));
    }

    // The contact line is empty when it repeats the name or is missing; "részére" keeps its
    // place. An owner without a city leaves ", " before the address.
    void contactLine_data() {
        QTest::addColumn<int>("client");
        QTest::addColumn<int>("names");
        QTest::newRow("contact equals name") << 2 << 1;
        QTest::newRow("no contact") << 3 << 1;
    }
    void contactLine() {
        QFETCH(int, client);
        QFETCH(int, names);
        Owner owner = readOwner();
        owner.varos.clear();
        QueryRowSource source(envelopeClientStatement(client));
        const QVector<LaidOutPage> pages = layOutReport(envelopeReport(EnvelopeSize::C6, owner), source, {});
        QCOMPARE(pages.size(), 1);
        const LaidOutPage& page = pages.first();
        const QString name = registryRecordName(client);
        int count = 0;
        for (const PlacedItem& item : page.items)
            count += item.text() == name ? 1 : 0;
        QCOMPARE(count, names);
        const PlacedItem* forYou = page.findText(QStringLiteral("részére"));
        QVERIFY(forYou);
        QCOMPARE(qRound(forYou->rectMm.top() * 10), 642); // 10 mm margin + 54.2
        QVERIFY(page.findText(QStringLiteral(", Fő út 1.")));
        QVERIFY(!page.findText(QStringLiteral("Őriszentpéter")));
    }

    // The slip carries data only, at the places of the postal form, the top margin 12 mm.
    void slipPositions() {
        const Owner owner = readOwner();
        QueryRowSource source(envelopeClientStatement(1));
        const QVector<LaidOutPage> pages = layOutReport(registeredSlipReport(owner), source, {});
        const LaidOutPage& page = pages.first();
        const QList<std::tuple<QString, double, double>> expected{
            {kOwnerName, 35.1, 28.5},
            {QStringLiteral("1111"), 40.4, 59.6},
            {QStringLiteral("Budapest"), 58.9, 59.6},
            {QStringLiteral("Szőlő utca 5."), 40.4, 64.3},
        };
        for (const auto& [text, left, top] : expected) {
            const PlacedItem* item = page.findText(text);
            QVERIFY2(item, qPrintable(text));
            QCOMPARE(qRound(item->rectMm.left() * 10), qRound(left * 10));
            QCOMPARE(qRound(item->rectMm.top() * 10), qRound(top * 10));
        }
        QVERIFY(!page.findText(QStringLiteral("részére")));
    }

    // Through the test's own CUPS queue the LC5 envelope keeps its size: as a printer takes it,
    // the sheet upright (162 × 229 mm) and the page turned onto it.
    void envelopeThroughCups() {
        const QString out = qEnvironmentVariable("RAVARU_TEST_CUPS_OUT");
        const QString queue = qEnvironmentVariable("RAVARU_TEST_CUPS_QUEUE");
        if (out.isEmpty() || queue.isEmpty())
            QSKIP("no test print server (scripts/test.sh starts one)");
        const QString pdf = out + QLatin1Char('/') + queue + QStringLiteral(".pdf");
        QFile::remove(pdf);
        qputenv("PRINTER", queue.toLocal8Bit());
        ui().setScripted(false); // the real destination: no dialog may open
        printEnvelope(1, EnvelopeSize::LC5);
        ui().setScripted(true);
        QTRY_VERIFY_WITH_TIMEOUT(test::pdfPageCount(pdf) == 1, 60000);
        QVERIFY2(test::pdfPageSizeMm(pdf) == QSizeF(162, 229), qPrintable(test::runTool("pdfinfo", {pdf})));
        QVERIFY(test::pdfText(pdf).contains(QStringLiteral("Árvíztűrő Tükörfúró Kft.")));
    }

    // The envelope-size dialog: C6 preselected; the chosen size, or nothing after "Mégsem".
    void envelopeSizeDialog() {
        test::onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_BoritekValaszt"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Boríték méret választás"));
            QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("rbC6"))->isChecked());
            dialog->findChild<QRadioButton*>(QStringLiteral("rbLC5"))->setChecked(true);
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        QCOMPARE(chooseEnvelopeSize(), std::optional<EnvelopeSize>(EnvelopeSize::LC5));
        test::onModalDialog(
            [](QDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("btnMegsem"))->click(); });
        QCOMPARE(chooseEnvelopeSize(), std::nullopt);
    }

    // The clients list's envelope: the size asked, then the envelope printed; nothing after
    // "Mégsem".
    void clientEnvelope() {
        test::onModalDialog([](QDialog* dialog) {
            dialog->findChild<QRadioButton*>(QStringLiteral("rbDL"))->setChecked(true);
            dialog->accept();
        });
        const QString pdf = printToPdf();
        printClientEnvelope(2, nullptr);
        QCOMPARE(test::pdfPageSizeMm(pdf), QSizeF(220, 110));
        QVERIFY(test::pdfText(pdf).contains(QStringLiteral("Kovács Éva")));

        test::onModalDialog([](QDialog* dialog) { dialog->reject(); });
        ui().takeLog();
        printClientEnvelope(2, nullptr);
        QVERIFY(ui().takeLog().isEmpty());
    }

    // Sequence number 12 is the EAN-8 code 00000123.
    void checkDigit() {
        QCOMPARE(ean8Payload(12), QStringLiteral("0000012"));
        QCOMPARE(ean8CheckDigit(QStringLiteral("0000012")), 3);
        QCOMPARE(ean8CheckDigit(QStringLiteral("1234567")), 0);
    }

    // A label sheet for record 12 at position 3 of 4 columns: the code scans in the third label
    // of the first column; positions 1 and 2 and the next column stay blank.
    void labelSheetScans() {
        const QString pdf = nextPdf();
        BarcodeRun run;
        run.add({}, {});
        run.add({}, {});
        run.add(ean8Payload(12), QStringLiteral("00012/00/00/2024"));
        QueryRowSource source = run.rows();
        writeReportPdf(labelSheetReport(LabelSheet{}), source, pdf, paintEan8);
        const auto label = [&](int column, int row) {
            return barcodesIn(pdf, 10 + column * 47.5, 10 + row * 21.2, 47.5, 21.2,
                              m_out.filePath(QStringLiteral("label%1%2").arg(column).arg(row)));
        };
        QCOMPARE(label(0, 2), QStringLiteral("EAN-8:00000123"));
        QCOMPARE(label(0, 0), QString());
        QCOMPARE(label(0, 1), QString());
        QCOMPARE(label(1, 0), QString());
        QVERIFY(textIn(pdf, 10, 52.4, 47.5, 21.2).contains(QStringLiteral("00012/00/00/2024")));
    }

    // The document mode puts the code in the chosen corner only.
    void documentCorner_data() {
        QTest::addColumn<int>("corner");
        for (int corner = 0; corner < 4; ++corner)
            QTest::addRow("corner %d", corner) << corner;
    }
    void documentCorner() {
        QFETCH(int, corner);
        beall().vkHova = corner;
        const QString pdf = printToPdf();
        printBarcodeOnDocument(12, QStringLiteral("00012/00/00/2024"), static_cast<BarcodeCorner>(corner));
        const QList<QPointF> corners{{10, 10}, {160, 10}, {10, 276}, {160, 276}};
        for (int i = 0; i < corners.size(); ++i) {
            const QString found = barcodesIn(pdf, corners[i].x(), corners[i].y(), 40, 12,
                                             m_out.filePath(QStringLiteral("corner%1").arg(i)));
            QCOMPARE(found, i == corner ? QStringLiteral("EAN-8:00000123") : QString());
        }
    }

    // Two print runs at once, on two connections, each see only their own labels; the shared
    // work table is left alone.
    void runsArePrivate() {
        const QString second = QStringLiteral("second_workstation");
        openStore(second, m_store->location());
        Sql().execute(QStringLiteral("INSERT INTO vkod (vkod,vkod_nev) VALUES ('9999999','shared');"));
        {
            BarcodeRun first;
            first.add({}, {});
            first.add(ean8Payload(1), QStringLiteral("first"));
            BarcodeRun other(second);
            other.add(ean8Payload(2), QStringLiteral("other"));
            QCOMPARE(rowsOf(first.rows()), 2);
            QCOMPARE(rowsOf(other.rows()), 1);
            QueryRowSource otherRows = other.rows();
            QVERIFY(otherRows.next());
            QCOMPARE(otherRows.value(QStringLiteral("vkod_nev")).toString(), QStringLiteral("other"));
        }
        BarcodeRun again;
        QCOMPARE(rowsOf(again.rows()), 0);
        QCOMPARE(Sql().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM vkod;"), -1), 1);
        Connection::close(second);
    }

    // The barcode dialog in label mode: the fields shown with a decimal comma, the label
    // printed at "Hányadik?" and the next print proposing the following position.
    void labelModeAdvances() {
        test::onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_VKodNyom"));
            QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("edMagassag"))->text(),
                     QStringLiteral("21,2"));
            dialog->findChild<QRadioButton*>(QStringLiteral("rgMod1"))->setChecked(true);
            dialog->findChild<QLineEdit*>(QStringLiteral("edHanyadik"))->setText(QStringLiteral("3"));
            dialog->findChild<QPushButton*>(QStringLiteral("btnNyomtat"))->click();
        });
        const QString pdf = printToPdf();
        printRecordBarcode(registryRecord(12));
        QCOMPARE(beall().vkHanyadik, 4);
        QCOMPARE(beall().vkTipus, 1);
        QCOMPARE(barcodesIn(pdf, 10, 52.4, 47.5, 21.2, m_out.filePath(QStringLiteral("dialog"))),
                 QStringLiteral("EAN-8:00000123"));
        QCOMPARE(m_program->value(QStringLiteral("Dymo"), QStringLiteral("Printer")), QString());
    }

    // "Mégsem" changes no setting; a faulty number stops before anything prints, with the
    // fields before it stored.
    void cancelAndFaultyField() {
        test::onModalDialog([](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("edBalMargo"))->setText(QStringLiteral("5,5"));
            dialog->findChild<QPushButton*>(QStringLiteral("btnMegsem"))->click();
        });
        printRecordBarcode(registryRecord(12));
        QCOMPARE(beall().vkLeft, 10.0);
        QVERIFY(!m_program->settingsBytes().contains("Dymo"));

        test::onModalDialog([](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("edBalMargo"))->setText(QStringLiteral("5,5"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edBehuzas"))->setText(QStringLiteral("x"));
            dialog->findChild<QPushButton*>(QStringLiteral("btnNyomtat"))->click();
        });
        QVERIFY_THROWS_EXCEPTION(AppError, printRecordBarcode(registryRecord(12)));
        QCOMPARE(beall().vkLeft, 5.5);
        QCOMPARE(beall().vkBcLeft, 2.0);
        QVERIFY(ui().takeLog().isEmpty()); // no printer asked for
    }

    // DYMO mode: an empty printer keeps the dialog open with "Válassz nyomtatót!", a missing
    // label file with "Válassz címke file-t!".
    void dymoChecks() {
        const QString labelFile = m_out.filePath(QStringLiteral("cimke.lwl"));
        QFile file(labelFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        test::onModalDialog([labelFile](QDialog* dialog) {
            dialog->findChild<QRadioButton*>(QStringLiteral("rgMod2"))->setChecked(true);
            dialog->findChild<QComboBox*>(QStringLiteral("cbNyomtato"))->setCurrentText(QString());
            auto* print = dialog->findChild<QPushButton*>(QStringLiteral("btnNyomtat"));
            print->click();
            QVERIFY(dialog->isVisible());
            dialog->findChild<QComboBox*>(QStringLiteral("cbNyomtato"))
                ->setCurrentText(QStringLiteral("Címkéző"));
            print->click();
            QVERIFY(dialog->isVisible());
            dialog->findChild<QLineEdit*>(QStringLiteral("edCimkeFile"))->setText(labelFile);
            dialog->reject();
        });
        printRecordBarcode(registryRecord(12));
        QCOMPARE(ui().takeLog(), (QStringList{QStringLiteral("error: Válassz nyomtatót!"),
                                              QStringLiteral("error: Válassz címke file-t!")}));
    }

    // Without the DYMO tool the label goes straight to the named printer, here the test's own
    // CUPS queue, and scans there.
    void dymoWithoutTool() {
        const QString out = qEnvironmentVariable("RAVARU_TEST_CUPS_OUT");
        const QString queue = qEnvironmentVariable("RAVARU_TEST_CUPS_QUEUE");
        if (out.isEmpty() || queue.isEmpty())
            QSKIP("no test print server (scripts/test.sh starts one)");
        QVERIFY(!dymoToolInstalled());
        const QString pdf = out + QLatin1Char('/') + queue + QStringLiteral(".pdf");
        QFile::remove(pdf);
        printDymoLabelDirectly(queue, QStringLiteral("00012/00/00/2024"), 12);
        QTRY_VERIFY_WITH_TIMEOUT(test::pdfPageCount(pdf) == 1, 60000);
        QCOMPARE(barcodesIn(pdf, 0, 0, 300, 300, m_out.filePath(QStringLiteral("dymo"))),
                 QStringLiteral("EAN-8:00000123"));
        QVERIFY(test::pdfText(pdf).contains(QStringLiteral("00012/00/00/2024")));
    }

    // The DYMO command line, byte for byte; accented letters of the identifier in code page 852.
    void dymoLine() {
        QCOMPARE(
            dymoCommandLine(QStringLiteral("P"), QStringLiteral("00012/00/00/2024"), 12,
                            QStringLiteral("C:\\L\\a.lwl")),
            QByteArray("printlabel /printer \"P\" /tray 0 /copies 1 /objdata \"iktatoaz=00012/00/00/2024\" "
                       "/objdata \"ravaru=12\" \"C:\\L\\a.lwl\"\n"));
        QVERIFY(dymoCommandLine(QStringLiteral("P"), QStringLiteral("00012ő00"), 12, QStringLiteral("a"))
                    .contains("iktatoaz=00012\x8b"
                              "00\""));
        const QString folder = m_out.filePath(QStringLiteral("dymo"));
        QDir().mkpath(folder);
        const QByteArray line("true\n");
        const QString path = startDymoBatch(folder, line);
        QCOMPARE(path, folder + QStringLiteral("/DymoUgyf.bat"));
        QFile batch(path);
        QVERIFY(batch.open(QIODevice::ReadOnly));
        QCOMPARE(batch.readAll(), line);
    }

private:
    static QString registryRecordName(int client) {
        return Sql()
            .scalar(QStringLiteral("SELECT ugyfel_nev FROM ugyfel WHERE ugyfel=%1;").arg(client))
            .toString()
            .trimmed();
    }
};

QTEST_MAIN(TestEnvelopesAndLabels)
#include "dbtest_envelopes_and_labels.moc"
