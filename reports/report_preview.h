#pragma once

#include "reports/report_definition.h"
#include "reports/report_renderer.h"

class QPrinter;

namespace ravaru {

class RowSource;

// The modal preview window of a report (PreviewWindow), which shows the first page while the
// later ones are still laid out. A scripted user interface records the preview instead of
// showing it. An error while the pages are built is shown to the user and the preview keeps
// the pages made before it.
void previewReport(const ReportDefinition& definition, RowSource& source, QPrinter& printer,
                   const BarcodePainter& barcode = {});

} // namespace ravaru
