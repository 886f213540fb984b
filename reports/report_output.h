#pragma once

#include "reports/report_definition.h"
#include "reports/report_renderer.h"

#include <functional>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace ravaru {

class RowSource;

// Preview shows the pages in the preview window and waits until it is closed; print sends them
// to the printer the user picks.
enum class OutputMode { Preview, Print };

// Sets the device's page to the report's paper, printing on the whole sheet (the layout keeps
// its own margins).
void setUpPage(QPagedPaintDevice& device, const PageSetup& page);

// Lays the report out and paints it page by page on a device whose page is set up; the number
// of pages. Throws AppError when the device cannot be painted on.
// `pagePrinted` is told the number of each page as it is painted.
int paintReport(const ReportDefinition& definition, RowSource& source, QPagedPaintDevice& device,
                const BarcodePainter& barcode = {}, const std::function<void(int page)>& pagePrinted = {});

// A PDF writer for the report: its resolution, the report's title and paper.
void setUpPdfWriter(QPdfWriter& writer, const ReportDefinition& definition);

// The report as a PDF file; the number of pages. Throws AppError when the file cannot be written.
int writeReportPdf(const ReportDefinition& definition, RowSource& source, const QString& path,
                   const BarcodePainter& barcode = {});

// The report on a printer chosen beforehand (a queue, or a PDF file), without a dialog; the
// progress window shows the page being printed when the report asks for it and the user
// interface is not scripted.
int printReport(const ReportDefinition& definition, RowSource& source, QPrinter& printer,
                const BarcodePainter& barcode = {});

// A report run: preview, or the printer choice and printing. Returns false when the user
// cancelled the choice of printer.
bool runReport(const ReportDefinition& definition, RowSource& source, OutputMode mode,
               const BarcodePainter& barcode = {});

} // namespace ravaru
