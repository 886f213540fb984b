// A report written as a PDF file and printed through a real CUPS queue: read back with the
// poppler tools.
#include "common/user_interaction.h"
#include "reports/report_output.h"
#include "reports/text_measure.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/reports/memory_rows.h"
#include "tests/reports/pdf_reader.h"

#include <QFile>
#include <QPainter>
#include <QtTest>

using namespace ravaru;

namespace {

const ReportFont kFont{QStringLiteral("Arial"), 10};

// 20 mm header, 20 mm detail bands, 15 mm footer: 12 records on a page.
ReportDefinition report() {
    ReportDefinition r;
    r.title = QStringLiteral("Nyomtatási próba");
    r.pageHeader.heightMm = 20;
    r.pageHeader.lineBottom = true;
    r.pageHeader.printables = {fixedText(0, 2, 0, QStringLiteral("Fejléc ŐŰ őű"), kFont),
                               bandText(PrintableKind::ReportTitle, 2, TextAlign::Right, kFont)};
    r.detail.heightMm = 20;
    r.detail.printables = {fieldText(0, 0, 100, QStringLiteral("nev"), kFont)};
    r.pageFooter.heightMm = 15;
    r.pageFooter.printables = {
        bandText(PrintableKind::PageNumber, 2, TextAlign::Left, kFont, QStringLiteral("oldal: "))};
    return r;
}

test::MemoryRows rows(int count) {
    QList<QVariantList> values;
    for (int i = 1; i <= count; ++i)
        values.append({QStringLiteral("Tétel %1 Őrző Űrhajós").arg(i, 2, 10, QLatin1Char('0'))});
    return test::MemoryRows({QStringLiteral("nev")}, values);
}

void checkPrinted(const QString& pdf, int records, int pages) {
    QCOMPARE(test::pdfPageSizeMm(pdf), QSizeF(210, 297));
    QCOMPARE(test::pdfPageCount(pdf), pages);
    const QString text = test::pdfText(pdf);
    QStringList expected{QStringLiteral("Fejléc ŐŰ őű")};
    for (int i = 1; i <= records; ++i)
        expected.append(QStringLiteral("Tétel %1 Őrző Űrhajós").arg(i, 2, 10, QLatin1Char('0')));
    expected.append(QStringLiteral("oldal: %1").arg(pages));
    QVERIFY2(test::inOrder(text, expected), qPrintable(text));
}

} // namespace

class TestReportOutput : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // On a screen a page is drawn at the resolution its texts were measured at and scaled
    // down, so that a text ends where the layout measured it rather than where the screen's
    // whole-pixel letter widths would take it (into the next column).
    void screenTextEndsWhereMeasured() {
        const ReportFont font{QStringLiteral("Tahoma"), 8};
        const QString text = QStringLiteral("Árvíztűrő tükörfúrógép beszerzése Őrségi Űrkutató Hivatal 12");
        PlacedItem item;
        item.rectMm = QRectF(10, 10, 190, 5);
        item.lines = {text};
        item.font = font;
        item.lineHeightMm = 4;
        LaidOutPage page;
        page.paperMm = QSizeF(210, 297);
        page.items = {item};

        constexpr double screenDpi = 96;
        QImage screen(QSize(800, 100), QImage::Format_RGB32);
        screen.setDotsPerMeterX(qRound(screenDpi / 0.0254));
        screen.setDotsPerMeterY(qRound(screenDpi / 0.0254));
        screen.fill(Qt::white);
        QPainter painter(&screen);
        const double fine = screenDpi / TextMeasure::kDotsPerInch;
        painter.scale(fine, fine);
        ReportRenderer(painter, {}, TextMeasure::kDotsPerInch).paint(page);
        painter.end();

        int lastInk = -1;
        for (int x = 0; x < screen.width(); ++x)
            for (int y = 0; y < screen.height(); ++y)
                if (qGray(screen.pixel(x, y)) < 128)
                    lastInk = x;
        const double endMm = (lastInk + 1) * 25.4 / screenDpi;
        const double measuredEndMm = 10 + TextMeasure().widthMm(text, font);
        QVERIFY2(qAbs(endMm - measuredEndMm) < 0.5,
                 qPrintable(QStringLiteral("drawn to %1 mm, measured %2 mm").arg(endMm).arg(measuredEndMm)));
    }

    // Saved as PDF, the report has the paper, pages and texts of its layout.
    void pdfFile_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("one page") << 12 << 1;
        QTest::newRow("two pages") << 13 << 2;
    }
    void pdfFile() {
        QFETCH(int, records);
        QFETCH(int, pages);
        const QString pdf = m_dir.filePath(QStringLiteral("report%1.pdf").arg(records));
        auto source = rows(records);
        QCOMPARE(writeReportPdf(report(), source, pdf), pages);
        checkPrinted(pdf, records, pages);
    }

    // A custom paper in millimetres, upright or wide, comes out at its size.
    void customPaper_data() {
        QTest::addColumn<QSizeF>("paper");
        QTest::newRow("label") << QSizeF(54, 101);
        QTest::newRow("envelope LC5") << QSizeF(229, 162);
    }
    void customPaper() {
        QFETCH(QSizeF, paper);
        ReportDefinition small;
        small.title = QStringLiteral("Címke");
        small.page.paperMm = paper;
        small.page.topMm = small.page.leftMm = small.page.rightMm = small.page.bottomMm = 5;
        small.detail.heightMm = 10;
        small.detail.printables = {fieldText(0, 0, 40, QStringLiteral("nev"), kFont)};
        const QString pdf = m_dir.filePath(QStringLiteral("custom%1.pdf").arg(paper.width()));
        auto source = rows(1);
        QCOMPARE(writeReportPdf(small, source, pdf), 1);
        QVERIFY2(test::pdfPageSizeMm(pdf) == paper, qPrintable(test::runTool("pdfinfo", {pdf})));
        QVERIFY(test::pdfText(pdf).contains(QStringLiteral("Tétel 01")));
    }

    // The renderer hands each barcode's frame in device dots and its value to the barcode hook.
    void barcodeHook() {
        ReportDefinition withBarcode = report();
        Printable barcode;
        barcode.kind = PrintableKind::Barcode;
        barcode.field = QStringLiteral("nev");
        barcode.leftMm = 120;
        barcode.widthMm = 50;
        barcode.heightMm = 10;
        withBarcode.detail.printables.append(barcode);
        QStringList drawn;
        auto source = rows(2);
        writeReportPdf(withBarcode, source, m_dir.filePath(QStringLiteral("barcode.pdf")),
                       [&drawn](QPainter& painter, const QRectF& rect, const QString& value) {
                           const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
                           drawn.append(QStringLiteral("%1 %2 %3")
                                            .arg(value)
                                            .arg(qRound(rect.left() / dotsPerMm))
                                            .arg(qRound(rect.width() / dotsPerMm)));
                       });
        QCOMPARE(drawn, (QStringList{QStringLiteral("Tétel 01 Őrző Űrhajós 130 50"),
                                     QStringLiteral("Tétel 02 Őrző Űrhajós 130 50")}));
    }

    // Without a printer nothing is printed.
    void printChoiceCancelled() {
        test::ProgramFixture program;
        auto source = rows(1);
        QVERIFY(!runReport(report(), source, OutputMode::Print));
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("printer: ")});
    }

    // Printing without a dialog goes to the default CUPS queue, here the test's own print
    // server's queue, which writes the job as a PDF file.
    void printsThroughCups() {
        const QString out = qEnvironmentVariable("RAVARU_TEST_CUPS_OUT");
        const QString queue = qEnvironmentVariable("RAVARU_TEST_CUPS_QUEUE");
        if (out.isEmpty() || queue.isEmpty())
            QSKIP("no test print server (scripts/test.sh starts one)");
        const QString pdf = out + QLatin1Char('/') + queue + QStringLiteral(".pdf");
        QFile::remove(pdf);

        test::ProgramFixture program;
        qputenv("PRINTER", queue.toLocal8Bit());
        ui().setScripted(false); // the real destination: no dialog may open
        auto source = rows(20);
        const bool printed = runReport(report(), source, OutputMode::Print);
        ui().setScripted(true);
        QVERIFY(printed);
        // The print server finishes the job on its own time.
        QTRY_VERIFY_WITH_TIMEOUT(test::pdfPageCount(pdf) == 2, 60000);
        checkPrinted(pdf, 20, 2);
    }
};

QTEST_MAIN(TestReportOutput)
#include "test_report_output.moc"
