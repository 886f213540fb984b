#pragma once

#include "reports/report_definition.h"
#include "reports/report_renderer.h"

class QPrinter;

namespace ravaru {

class RowSource;

// The modal preview window of a report, titled with the report's title: page navigation, zoom,
// page setup, printing, and beyond them "Mentés PDF-be..." that saves the report as a PDF file.
// A scripted user interface records the preview instead of showing it. An error while the
// pages are built is shown to the user and the preview stays empty.
void previewReport(const ReportDefinition& definition, RowSource& source, QPrinter& printer,
                   const BarcodePainter& barcode = {});

} // namespace ravaru
