#include "reports/report_preview.h"

#include "common/app_error.h"
#include "common/user_interaction.h"
#include "reports/report_output.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

namespace ravaru {

namespace {

void saveAsPdf(const ReportDefinition& definition, RowSource& source, const BarcodePainter& barcode) {
    const QString path =
        ui().saveFileName(QStringLiteral("Mentés PDF-be"), QStringLiteral("PDF fájl (*.pdf)"),
                          definition.title + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    try {
        writeReportPdf(definition, source, path, barcode);
    } catch (const AppError& error) {
        ui().showError(error.message());
    }
}

} // namespace

void previewReport(const ReportDefinition& definition, RowSource& source, QPrinter& printer,
                   const BarcodePainter& barcode) {
    setUpPage(printer, definition.page);
    printer.setFullPage(true);
    printer.setDocName(definition.title);
    const auto paint = [&definition, &source, &barcode](QPrinter* target) {
        target->setFullPage(true);
        try {
            paintReport(definition, source, *target, barcode);
        } catch (const AppError& error) {
            ui().showError(error.message());
        }
    };
    if (ui().scripted()) {
        ui().preview(printer, paint, definition.title);
        return;
    }
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("frmPreview"));
    dialog.setWindowTitle(definition.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* save = bar->addAction(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                       QStringLiteral("Mentés PDF-be..."));
        save->setObjectName(QStringLiteral("aMentesPdf"));
        QObject::connect(save, &QAction::triggered, &dialog,
                         [&definition, &source, &barcode] { saveAsPdf(definition, source, barcode); });
    }
    dialog.exec();
}

} // namespace ravaru
