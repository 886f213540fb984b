// The preview window of a report: titled with the report, its first page shown while the later
// pages are still laid out, page navigation by buttons and keys, zoom, printing a page range on
// the test print server's queue, and "Mentés PDF-be..." saving the report as a PDF file through
// the file dialog.
#include "common/app_error.h"
#include "common/user_interaction.h"
#include "reports/preview_page_view.h"
#include "reports/preview_window.h"
#include "reports/report_preview.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/reports/memory_rows.h"
#include "tests/reports/pdf_reader.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace ravaru;

namespace {

// A list long enough that its layout takes many seconds: 24 records a page.
constexpr int kLongRecords = 60000;

// Header 20 mm, detail 10 mm and footer 15 mm. The page-range test expects 24 details a page: page
// 2 holds records 25–48.
ReportDefinition longReport() {
    const ReportFont font{QStringLiteral("Arial"), 10};
    ReportDefinition report;
    report.title = QStringLiteral("Hosszú lista ő ű");
    report.pageHeader.heightMm = 20;
    report.pageHeader.lineBottom = true;
    report.pageHeader.printables = {fixedText(0, 2, 0, QStringLiteral("Fejléc ŐŰ őű"), font)};
    report.detail.heightMm = 10;
    report.detail.printables = {fieldText(0, 0, 150, QStringLiteral("nev"), font)};
    report.pageFooter.heightMm = 15;
    report.pageFooter.printables = {
        bandText(PrintableKind::PageNumber, 2, TextAlign::Left, font, QStringLiteral("oldal: "))};
    return report;
}

// Pads the record number to five digits, e.g. 7 becomes "Sor 00007 Őrző Űrhajós".
QString recordText(int record) {
    return QStringLiteral("Sor %1 Őrző Űrhajós").arg(record, 5, 10, QLatin1Char('0'));
}

// One column, "nev", the field the detail band prints.
test::MemoryRows longRows() {
    QList<QVariantList> rows;
    rows.reserve(kLongRecords);
    for (int i = 1; i <= kLongRecords; ++i)
        rows.append({recordText(i)});
    return test::MemoryRows({QStringLiteral("nev")}, std::move(rows));
}

// Rows whose reading fails after the first `good` rows, as a lost database connection would.
class FailingRows : public test::MemoryRows {
public:
    // The row source fails after `good` successful reads.
    FailingRows(QList<QVariantList> rows, int good)
        : MemoryRows({QStringLiteral("nev")}, std::move(rows)), m_good(good) {}
    bool next() override {
        // `m_read` is compared before it is incremented, so with `good` 50 the first 50 calls read
        // and the 51st throws.
        if (m_read++ == m_good)
            throw AppError(QStringLiteral("Megszakadt a kapcsolat az adatbázissal."));
        return MemoryRows::next();
    }
    void rewind() override {
        // Resetting the counter makes a second pass over the rows fail at the same row.
        m_read = 0;
        MemoryRows::rewind();
    }

private:
    int m_good;
    int m_read = 0;
};

// The number of dark pixels the page view shows: text and lines of the page drawn.
int darkPixels(const PreviewPageView* view) {
    // Grabs what the viewport shows and counts pixels with gray below 100. The tests require more
    // than 200, as proof that a page was drawn and not just a blank sheet.
    const QImage shot = view->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With scripting off, the real preview window and file dialog open, and onModalDialog handlers
    // answer them.
    void savesAsPdf() {
        test::ProgramFixture program;
        ui().setScripted(false); // the real preview window and file dialog
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mentett.pdf"));

        ReportDefinition report;
        report.title = QStringLiteral("Előnézet próba");
        // Each 100 mm record takes its own detail band; the test expects the three to fill two
        // pages.
        report.detail.heightMm = 100;
        report.detail.printables = {fieldText(0, 0, 100, QStringLiteral("nev"), ReportFont{})};
        test::MemoryRows source(
            {QStringLiteral("nev")},
            {{QStringLiteral("Első ő")}, {QStringLiteral("Második ű")}, {QStringLiteral("Harmadik Ő")}});

        int previewPages = 0;
        QString title;
        test::onModalDialog([&](QDialog* preview) {
            title = preview->windowTitle();
            auto* window = qobject_cast<PreviewWindow*>(preview);
            QVERIFY(window);
            // Waits for the layout to finish, so the page count read next is final.
            QTRY_VERIFY(window->layoutFinished());
            previewPages = window->pageCount();
            auto* save = preview->findChild<QAction*>(QStringLiteral("aMentesPdf"));
            QVERIFY(save);
            // Queued before the trigger, because the file dialog opens modally inside trigger()
            // and needs this handler to answer it.
            test::onModalDialog([&path](QDialog* files) {
                QVERIFY(qobject_cast<QFileDialog*>(files));
                auto* name = files->findChild<QLineEdit*>();
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            });
            save->trigger();
            // Closing the preview lets previewReport return.
            preview->reject();
        });
        QPrinter printer(QPrinter::HighResolution);
        previewReport(report, source, printer);
        QVERIFY(test::allDialogsAnswered());

        QCOMPARE(title, QStringLiteral("Előnézet próba"));
        QCOMPARE(previewPages, 2);
        QCOMPARE(test::pdfPageCount(path), 2);
        QVERIFY(test::inOrder(test::pdfText(path), {QStringLiteral("Első ő"), QStringLiteral("Második ű"),
                                                    QStringLiteral("Harmadik Ő")}));
    }

    // The first page is on the screen while the rest is still being laid out; the counter
    // grows with the pages; buttons and keys move between the pages, End follows the newest
    // page until the user moves away; the zooms change the page's size; Esc closes.
    void showsFirstPageWhileLaidOut() {
        test::ProgramFixture program;
        ui().setScripted(false);
        const ReportDefinition report = longReport();
        auto source = longRows();
        test::onModalDialog([](QDialog* dialog) {
            auto* window = qobject_cast<PreviewWindow*>(dialog);
            QVERIFY(window);
            QCOMPARE(window->objectName(), QStringLiteral("frmPreview"));
            QCOMPARE(window->windowTitle(), QStringLiteral("Hosszú lista ő ű"));
            // Waits until page 1 is on screen. With 60000 records the layout is expected to still
            // be running.
            QTRY_COMPARE(window->currentPage(), 1);
            QVERIFY(!window->layoutFinished());
            auto* counter = window->findChild<QLabel*>(QStringLiteral("lblOldal"));
            QVERIFY(counter);
            // While the layout runs, the counter shows "1 / n…" with a trailing ellipsis.
            QVERIFY2(counter->text().startsWith(QStringLiteral("1 / ")) &&
                         counter->text().endsWith(QStringLiteral("…")),
                     qPrintable(counter->text()));
            PreviewPageView* view = window->pageView();
            QVERIFY(darkPixels(view) > 200);

            // At least four pages are needed so that two PageDowns can reach page 3.
            QTRY_VERIFY(window->pageCount() >= 4);
            QTest::keyClick(view, Qt::Key_PageDown);
            QTest::keyClick(view, Qt::Key_PageDown);
            QCOMPARE(window->currentPage(), 3);
            QTest::keyClick(view, Qt::Key_PageUp);
            QCOMPARE(window->currentPage(), 2);
            window->findChild<QToolButton*>(QStringLiteral("btnKovetkezoOldal"))->click();
            QCOMPARE(window->currentPage(), 3);
            window->findChild<QToolButton*>(QStringLiteral("btnElozoOldal"))->click();
            QCOMPARE(window->currentPage(), 2);
            QTest::keyClick(view, Qt::Key_Home);
            QCOMPARE(window->currentPage(), 1);
            QVERIFY(!window->findChild<QAction*>(QStringLiteral("aElozoOldal"))->isEnabled());

            // End jumps to the newest page and keeps following as more pages are laid out.
            // currentPage then grows without further input, and the counter reads e.g. "812 /
            // 812…".
            QTest::keyClick(view, Qt::Key_End);
            const int newest = window->currentPage();
            QCOMPARE(newest, window->pageCount());
            QTRY_VERIFY(window->currentPage() > newest);
            QVERIFY(!window->layoutFinished());
            QCOMPARE(counter->text(), QStringLiteral("%1 / %1…").arg(window->currentPage()));
            // Moving away stops the following: pages keep being added, but the view stays on page
            // 1.
            window->findChild<QToolButton*>(QStringLiteral("btnElsoOldal"))->click();
            const int laidOut = window->pageCount();
            QTRY_VERIFY(window->pageCount() > laidOut);
            QCOMPARE(window->currentPage(), 1);

            // Original size is scale 1.0 and needs vertical scrolling. Page width leaves no
            // horizontal scroll. Full page leaves no vertical scroll, at a smaller scale than page
            // width.
            window->findChild<QAction*>(QStringLiteral("aEredetiMeret"))->trigger();
            QCOMPARE(view->scale(), 1.0);
            QVERIFY(view->verticalScrollBar()->maximum() > 0);
            window->findChild<QAction*>(QStringLiteral("aOldalszelesseg"))->trigger();
            QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
            const double width = view->scale();
            window->findChild<QAction*>(QStringLiteral("aTeljesOldal"))->trigger();
            QCOMPARE(view->verticalScrollBar()->maximum(), 0);
            QVERIFY(view->scale() < width);
            QVERIFY(darkPixels(view) > 200);

            // Escape closes the window, which ends previewReport.
            QTest::keyClick(view, Qt::Key_Escape);
            QVERIFY(!window->isVisible());
        });
        QPrinter printer(QPrinter::HighResolution);
        previewReport(report, source, printer);
        QVERIFY(test::allDialogsAnswered());
    }

    // An error of the data while the pages are laid out is shown; the window keeps the pages
    // laid out before it and shows their final count.
    void dataErrorKeepsPagesBeforeIt() {
        test::ProgramFixture program;
        ui().setScripted(false);
        const ReportDefinition report = longReport();
        QList<QVariantList> rows;
        for (int i = 1; i <= 60; ++i)
            rows.append({recordText(i)});
        // Rows 49–50 are read before the error without forming a counted page. The test expects
        // exactly two pages.
        FailingRows source(rows, 50); // two full pages of 24, then the error
        QString shownError;
        test::onModalDialog([&shownError](QDialog* dialog) {
            auto* window = qobject_cast<PreviewWindow*>(dialog);
            QVERIFY(window);
            // Registered before the layout reaches the failing row, so the error's message box is
            // answered when it appears.
            test::onModalDialog([&shownError](QDialog* box) {
                QVERIFY(qobject_cast<QMessageBox*>(box));
                shownError = qobject_cast<QMessageBox*>(box)->text();
                box->accept();
            });
            QTRY_VERIFY(window->layoutFinished());
            QTRY_VERIFY(!shownError.isEmpty());
            QCOMPARE(window->pageCount(), 2);
            // No ellipsis: the failed layout counts as finished.
            QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblOldal"))->text(), QStringLiteral("1 / 2"));
            // The window must be active again before the End key can reach its page view.
            QTRY_VERIFY(window->isActiveWindow()); // again, after the message box
            QTest::keyClick(window->pageView(), Qt::Key_End);
            QCOMPARE(window->currentPage(), 2);
            window->reject();
        });
        QPrinter printer(QPrinter::HighResolution);
        previewReport(report, source, printer);
        QVERIFY(test::allDialogsAnswered());
        QCOMPARE(shownError, QStringLiteral("Megszakadt a kapcsolat az adatbázissal."));
    }

    // The printer setup of the preview chooses the test print server's queue and pages 2 to 3;
    // printing sends just those pages there, before the rest of the report has been laid out,
    // and closes the window.
    void printsPageRangeThroughCups() {
        // Both variables must name the test print server's output folder and queue; otherwise the
        // test is skipped.
        const QString out = qEnvironmentVariable("RAVARU_TEST_CUPS_OUT");
        const QString queue = qEnvironmentVariable("RAVARU_TEST_CUPS_QUEUE");
        if (out.isEmpty() || queue.isEmpty())
            QSKIP("no test print server (scripts/test.sh starts one)");
        const QString pdf = out + QLatin1Char('/') + queue + QStringLiteral(".pdf");
        // Removes any earlier output, so the wait below sees only this run's file.
        QFile::remove(pdf);

        test::ProgramFixture program;
        ui().setScripted(false);
        const ReportDefinition report = longReport();
        auto source = longRows();
        bool printedEarly = false;
        test::onModalDialog([&](QDialog* dialog) {
            auto* window = qobject_cast<PreviewWindow*>(dialog);
            QVERIFY(window);
            QTRY_COMPARE(window->currentPage(), 1);
            // Answers the printer setup opened by the setup button: it picks the queue and the
            // range 2–3.
            test::onModalDialog([&queue](QDialog* setup) {
                QVERIFY(qobject_cast<QPrintDialog*>(setup));
                auto* printers = setup->findChild<QComboBox*>(QStringLiteral("printers"));
                QVERIFY(printers);
                const int index = printers->findText(queue);
                QVERIFY2(index >= 0, qPrintable(queue));
                printers->setCurrentIndex(index);
                setup->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
                setup->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(2);
                setup->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(3);
                setup->accept();
            });
            window->findChild<QToolButton*>(QStringLiteral("btnNyomtatoBeallitas"))->click();
            // Taken right before printing: layout still running means the pages were sent before
            // the whole report was laid out.
            printedEarly = !window->layoutFinished();
            window->findChild<QToolButton*>(QStringLiteral("btnNyomtatas"))->click();
            QVERIFY(!window->isVisible());
        });
        QPrinter printer(QPrinter::HighResolution);
        previewReport(report, source, printer);
        // Scripting is switched back on before the final checks and the fixture's end.
        ui().setScripted(true);
        QVERIFY(test::allDialogsAnswered());
        QVERIFY(printedEarly);
        // The printer passed in carries the queue chosen in the setup dialog.
        QCOMPARE(printer.printerName(), queue);

        // The print server writes the file on its own schedule, so the check waits for up to 60
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(test::pdfPageCount(pdf) == 2, 60000);
        QCOMPARE(test::pdfPageSizeMm(pdf), QSizeF(210, 297));
        const QString text = test::pdfText(pdf);
        // Pages 2–3 at 24 records a page hold records 25–72. Records 24 and 73 lie outside the
        // range and must be absent.
        QVERIFY2(test::inOrder(text, {QStringLiteral("Fejléc ŐŰ őű"), recordText(25), recordText(48),
                                      QStringLiteral("oldal: 2"), recordText(49), recordText(72),
                                      QStringLiteral("oldal: 3")}),
                 qPrintable(text));
        QVERIFY(!text.contains(recordText(24)));
        QVERIFY(!text.contains(recordText(73)));
    }
};

QTEST_MAIN(TestReportPreview)
#include "guitest_report_preview.moc"
