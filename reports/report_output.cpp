/*
 * Turns a report definition into painted pages on a paged device. setUpPage gives the device the
 * report's paper, and paintReport runs ReportLayouter and passes each laid-out page to one
 * ReportRenderer on a single painter. writeReportPdf and printReport first set up their device (a
 * PDF writer or a printer) and then call paintReport. runReport either asks for the user's printer
 * and prints, or opens the preview with a high-resolution printer.
 */
#include "reports/report_output.h"

#include "common/app_error.h"
#include "common/clock.h"
#include "common/user_interaction.h"
#include "reports/report_preview.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>

namespace ravaru {

namespace {

// Equal to TextMeasure::kDotsPerInch, so the PDF is painted at the resolution the texts were
// measured at.
constexpr int kPdfResolution = 1200;

} // namespace

void setUpPage(QPagedPaintDevice& device, const PageSetup& page) {
    // A page size is given upright; a wide paper is the upright one turned.
    const bool wide = page.paperMm.width() > page.paperMm.height();
    // For example, a 297 × 210 mm paper is wide, so it becomes the upright 210 × 297 mm size
    // turned to landscape.
    const QSizeF upright = wide ? page.paperMm.transposed() : page.paperMm;
    // FuzzyMatch lets a size close to a standard paper be taken as that standard page size.
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const auto orientation = wide ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Zero margins match the full-page painting the renderer expects, with the paper's corner at
    // the origin.
    device.setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

int paintReport(const ReportDefinition& definition, RowSource& source, QPagedPaintDevice& device,
                const BarcodePainter& barcode, const std::function<void(int page)>& pagePrinted) {
    QPainter painter;
    // The painter is begun here, so every caller must set the page up before calling.
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("A nyomtatás nem indítható el."));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ReportRenderer renderer(painter, barcode);
    bool first = true;
    // run calls back once per page and returns the page count. The device already stands on its
    // first page, so a new page is started only before the second and later ones; otherwise a
    // blank first page would appear.
    const int pages = ReportLayouter(definition, source, Clock::now()).run([&](const LaidOutPage& page) {
        if (!first)
            device.newPage();
        first = false;
        renderer.paint(page);
        if (pagePrinted)
            pagePrinted(page.number);
    });
    // Ending the painter finishes the document; for a PDF writer, this is when the file is
    // written.
    painter.end();
    return pages;
}

void setUpPdfWriter(QPdfWriter& writer, const ReportDefinition& definition) {
    writer.setResolution(kPdfResolution);
    writer.setTitle(definition.title);
    writer.setCreator(QStringLiteral("Ravaru"));
    setUpPage(writer, definition.page);
}

int writeReportPdf(const ReportDefinition& definition, RowSource& source, const QString& path,
                   const BarcodePainter& barcode) {
    QPdfWriter writer(path);
    setUpPdfWriter(writer, definition);
    const int pages = paintReport(definition, source, writer, barcode);
    // Whether the file exists after painting is what decides success here.
    if (!QFileInfo(path).isFile())
        throw AppError(QStringLiteral("A fájl nem írható: %1").arg(path));
    return pages;
}

int printReport(const ReportDefinition& definition, RowSource& source, QPrinter& printer,
                const BarcodePainter& barcode) {
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setDocName(definition.title);
    setUpPage(printer, definition.page);
    // Without the progress window, the report is painted directly.
    if (!definition.printProgress || ui().scripted())
        return paintReport(definition, source, printer, barcode);
    // A range of 0 to 0 gives a busy indicator, with no cancel button. A minimum duration of 0
    // shows the window at once.
    QProgressDialog progress(QStringLiteral("Nyomtatás..."), QString(), 0, 0, QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("frmNyomtatas"));
    progress.setWindowTitle(definition.title);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    return paintReport(definition, source, printer, barcode, [&progress](int page) {
        progress.setLabelText(QStringLiteral("Nyomtatás: %1. oldal").arg(page));
        // For a modal progress dialog, setValue lets Qt process events, so the new label is drawn
        // while painting goes on.
        progress.setValue(0);
    });
}

bool runReport(const ReportDefinition& definition, RowSource& source, OutputMode mode,
               const BarcodePainter& barcode) {
    QPrinter printer(QPrinter::HighResolution);
    if (mode == OutputMode::Print) {
        // The user's printer choice fills `printer`. False means the choice was cancelled and
        // nothing is printed.
        if (!ui().currentPrinter(printer))
            return false;
        printReport(definition, source, printer, barcode);
        return true;
    }
    // The preview gets the same high-resolution printer, unconfigured; previewReport sets its
    // page.
    previewReport(definition, source, printer, barcode);
    return true;
}

} // namespace ravaru
