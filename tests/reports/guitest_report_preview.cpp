// The preview window of a report: titled with the report, its pages drawn, and "Mentés PDF-be..."
// saving the report as a PDF file through the file dialog.
#include "common/user_interaction.h"
#include "reports/report_preview.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/reports/memory_rows.h"
#include "tests/reports/pdf_reader.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QtTest>

using namespace ravaru;

class TestReportPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesAsPdf() {
        test::ProgramFixture program;
        ui().setScripted(false); // the real preview window and file dialog
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mentett.pdf"));

        ReportDefinition report;
        report.title = QStringLiteral("Előnézet próba");
        report.detail.heightMm = 100;
        report.detail.printables = {fieldText(0, 0, 100, QStringLiteral("nev"), ReportFont{})};
        test::MemoryRows source(
            {QStringLiteral("nev")},
            {{QStringLiteral("Első ő")}, {QStringLiteral("Második ű")}, {QStringLiteral("Harmadik Ő")}});

        int previewPages = 0;
        QString title;
        test::onModalDialog([&](QDialog* preview) {
            title = preview->windowTitle();
            previewPages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
            auto* save = preview->findChild<QAction*>(QStringLiteral("aMentesPdf"));
            QVERIFY(save);
            test::onModalDialog([&path](QDialog* files) {
                QVERIFY(qobject_cast<QFileDialog*>(files));
                auto* name = files->findChild<QLineEdit*>();
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            });
            save->trigger();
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
};

QTEST_MAIN(TestReportPreview)
#include "guitest_report_preview.moc"
