// The destination of a report and its preview, as a scripted run answers them.
#include "common/user_interaction.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;

class TestPrinterChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { ui().setScripted(true); }
    void cleanup() { ui().setScripted(false); }

    void pdfFile() {
        QPrinter printer;
        ui().pushAnswer(QStringLiteral("/tmp/Iktatókönyv lista.PDF"));
        QVERIFY(ui().currentPrinter(printer));
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer.outputFileName(), QStringLiteral("/tmp/Iktatókönyv lista.PDF"));
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("printer: /tmp/Iktatókönyv lista.PDF")});
    }

    void printerQueue() {
        QPrinter printer;
        printer.setOutputFileName(QStringLiteral("/tmp/korabbi.pdf"));
        ui().pushAnswer(QStringLiteral("Iroda_HP"));
        QVERIFY(ui().currentPrinter(printer));
        // The queue itself exists only where CUPS knows it; the earlier PDF file is not kept.
        QVERIFY(printer.outputFileName().isEmpty());
        QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("printer: Iroda_HP")});
    }

    void cancelled() {
        QPrinter printer;
        printer.setOutputFileName(QStringLiteral("/tmp/marad.pdf"));
        QVERIFY(!ui().currentPrinter(printer)); // nothing queued
        ui().pushAnswer(QVariant());
        QVERIFY(!ui().currentPrinter(printer));
        QCOMPARE(printer.outputFileName(), QStringLiteral("/tmp/marad.pdf"));
        QCOMPARE(ui().takeLog(), QStringList({QStringLiteral("printer: "), QStringLiteral("printer: ")}));
    }

    // A scripted preview draws its pages into a PDF file, where a test can read them.
    void previewIntoPdf() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("elonezet.pdf"));
        QPrinter printer;
        ui().pushAnswer(file);
        QVERIFY(ui().currentPrinter(printer));
        int painted = 0;
        const auto paint = [&painted](QPrinter* target) {
            QPainter painter(target);
            painter.drawText(QPointF(100, 100), QStringLiteral("Árvíztűrő"));
            ++painted;
        };
        bool windowShown = false;
        const auto window = [&windowShown] {
            windowShown = true;
            return true;
        };
        ui().pushAnswer(true);
        QVERIFY(ui().preview(printer, paint, QStringLiteral("Lista"), window));
        QCOMPARE(painted, 1);
        QVERIFY(QFileInfo(file).size() > 0);

        QPrinter native;
        native.setOutputFormat(QPrinter::NativeFormat);
        native.setOutputFileName({});
        QVERIFY(!ui().preview(native, paint, QStringLiteral("Lista"), window));
        QCOMPARE(painted, 1); // a real printer is never printed on by a test
        QVERIFY(!windowShown);
        QCOMPARE(ui().takeLog(),
                 QStringList({QStringLiteral("printer: ") + file, QStringLiteral("preview: Lista"),
                              QStringLiteral("preview: Lista")}));
    }
};

QTEST_MAIN(TestPrinterChoice)
#include "test_printer_choice.moc"
