/*
 * Prints a registry record's label on a DYMO printer in one of two ways. When the DYMO
 * command-line tool is on the PATH, a caller builds one command line with dymoCommandLine and
 * hands it to startDymoBatch, which writes it to a batch file and launches it without waiting.
 * Otherwise printDymoLabelDirectly lays out a one-column label sheet sized to the printer's own
 * page and paints the record's EAN-8 barcode through the report engine.
 */
#include "reports/dymo_label.h"

#include "common/app_error.h"
#include "common/text_routines.h"
#include "data/query_row_source.h"
#include "reports/barcode_labels.h"
#include "reports/ean8_barcode.h"
#include "reports/report_output.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ravaru {

namespace {

// The widest barcode of a label: a DYMO address label is 54 mm wide.
constexpr double kLargestBarcodeMm = 50;

// Wraps the text in double quotes, so a printer name or file path with spaces stays one argument
// of the command line.
QByteArray quoted(const QByteArray& text) {
    return '"' + text + '"';
}

} // namespace

QByteArray dymoCommandLine(const QString& printer, const QString& identifier, int sequenceNumber,
                           const QString& labelFile) {
    // Example: printer P, sequence number 42 and file L give printlabel /printer "P" /tray 0
    // /copies 1 /objdata "iktatoaz=…" /objdata "ravaru=42" "L", followed by a line break.
    const QList<QByteArray> pieces{
        "printlabel",
        "/printer",
        quoted(printer.toLocal8Bit()),
        "/tray 0",
        "/copies 1",
        "/objdata",
        quoted("iktatoaz=" + dosLetters(identifier)),
        "/objdata",
        quoted("ravaru=" + QByteArray::number(sequenceNumber)),
        quoted(labelFile.toLocal8Bit()),
    };
    return pieces.join(' ') + '\n';
}

QString startDymoBatch(const QString& folder, const QByteArray& commandLine) {
    const QString path = QDir(folder).filePath(QStringLiteral("DymoUgyf.bat"));
    QFile file(path);
    // A short write is treated like a failed open, so the batch file is started only after the
    // whole line was written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(commandLine) != commandLine.size())
        throw AppError(QStringLiteral("A fájl nem írható: %1").arg(path));
    file.close();
    // The batch runs with the folder as its working directory, and the call returns at once
    // without waiting for the print to finish.
    QProcess::startDetached(QStringLiteral("/bin/sh"), {path}, folder);
    return path;
}

bool dymoToolInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("printlabel")).isEmpty();
}

void printDymoLabelDirectly(const QString& printerName, const QString& identifier, int sequenceNumber) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    if (!printer.isValid())
        throw AppError(QStringLiteral("A nyomtató nem érhető el: %1").arg(printerName));
    // The label: the printer's own page, upright or turned as the printer gives it.
    const QSizeF label = QPrinterInfo::printerInfo(printerName).defaultPageSize().size(QPageSize::Millimeter);
    LabelSheet sheet;
    sheet.marginLeftMm = 1;
    sheet.marginTopMm = 1;
    sheet.columns = 1;
    // The label's short side less 2 mm for the margins; for example, an 89 × 28 mm page gives 26
    // mm. A printer that reports no page size falls back to 21.2 mm.
    sheet.heightMm =
        std::max(label.height(), label.width()) > 0 ? std::min(label.height(), label.width()) - 2 : 21.2;
    ReportDefinition report = labelSheetReport(sheet);
    // The paper is set landscape, long side first, whatever orientation the printer reports; an
    // empty size keeps the paper that labelSheetReport set.
    if (!label.isEmpty())
        report.page.paperMm =
            QSizeF(std::max(label.width(), label.height()), std::min(label.width(), label.height()));
    // On a printer whose page is larger than a label the code keeps a label's size.
    Printable& bars = report.detail.printables.first();
    bars.widthMm = std::min(bars.widthMm, kLargestBarcodeMm);
    BarcodeRun run;
    // One row: the seven-digit payload of the sequence number and the identifier, whose barcode
    // field paintEan8 draws.
    run.add(ean8Payload(sequenceNumber), identifier);
    QueryRowSource source = run.rows();
    printReport(report, source, printer, paintEan8);
}

} // namespace ravaru
