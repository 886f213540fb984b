/*
 * Sets the printer's page and document name, then passes ui().preview two callbacks. The first
 * paints the report on a printer it is given; it catches AppError and shows its message, so the
 * pages painted before the error remain. The second opens the modal PreviewWindow and reports
 * whether it was accepted.
 */
#include "reports/report_preview.h"

#include "common/app_error.h"
#include "common/user_interaction.h"
#include "reports/preview_window.h"
#include "reports/report_output.h"

#include <QApplication>
#include <QPrinter>

namespace ravaru {

void previewReport(const ReportDefinition& definition, RowSource& source, QPrinter& printer,
                   const BarcodePainter& barcode) {
    setUpPage(printer, definition.page);
    printer.setFullPage(true);
    printer.setDocName(definition.title);
    const auto paint = [&definition, &source, &barcode](QPrinter* target) {
        // The target may be a printer other than the one set up above, so full-page painting is
        // set again.
        target->setFullPage(true);
        try {
            paintReport(definition, source, *target, barcode);
        } catch (const AppError& error) {
            ui().showError(error.message());
        }
    };
    const auto showWindow = [&definition, &source, &printer, &barcode] {
        PreviewWindow window(definition, source, printer, barcode, QApplication::activeWindow());
        return window.exec() == QDialog::Accepted;
    };
    ui().preview(printer, paint, definition.title, showWindow);
}

} // namespace ravaru
