/*
 * Shows the barcode dialog and then prints the given registry record's barcode in the chosen way.
 * After acceptance, the printer and label file go to the ini file and the dialog's other fields go
 * to the shared settings, and this happens before the record is checked, so the choices are kept
 * even when nothing is printed. Mode 0 prints on a document corner, mode 1 on a label sheet
 * position that then moves on by one, and mode 2 on the DYMO printer.
 */
#include "reports/barcode_command.h"

#include "common/app_paths.h"
#include "common/beall.h"
#include "common/ini_file.h"
#include "data/record_rules.h"
#include "reports/barcode_dialog.h"
#include "reports/barcode_labels.h"
#include "reports/dymo_label.h"

namespace ravaru {

void printRecordBarcode(const QSqlRecord& record, QWidget* parent) {
    Tfrm_VKodNyom dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const IniFile ini(appPaths().settingsFile);
    ini.writeString(QStringLiteral("Dymo"), QStringLiteral("Printer"), dialog.printer());
    ini.writeString(QStringLiteral("Dymo"), QStringLiteral("VKodFile"), dialog.labelFile());
    TBeall& settings = beall();
    // Throws AppError at a field that is not a number; the ini values are already written by then,
    // and nothing is printed.
    dialog.storeSettings(settings);
    // The record is checked only after saving, so a missing record or a NULL sequence number still
    // keeps the settings.
    if (record.isEmpty() || record.value(QStringLiteral("ravaru")).isNull())
        return;

    const int sequenceNumber = record.value(QStringLiteral("ravaru")).toInt();
    const QString identifier = displayFields(record, kMainListIdentifierWidth, settings.elvalaszto).iktatoaz;
    switch (dialog.mode()) {
    case 0:
        // vkHova holds the corner button's id, 0 to 3, which matches the enum's values.
        printBarcodeOnDocument(sequenceNumber, identifier, static_cast<BarcodeCorner>(settings.vkHova));
        break;
    case 1: {
        const LabelSheet sheet{settings.vkLeft, settings.vkTop, settings.vkBcLeft, settings.vkColumn,
                               settings.vkHeight};
        printBarcodeLabel(sequenceNumber, identifier, sheet, settings.vkHanyadik);
        // The next sheet print proposes the following position (a failed print leaves it).
        ++settings.vkHanyadik;
        break;
    }
    case 2:
        // The external tool is used when it is installed; otherwise the label goes to the printer
        // directly.
        if (dymoToolInstalled())
            startDymoBatch(appPaths().settingsFolder,
                           dymoCommandLine(dialog.printer(), identifier, sequenceNumber, dialog.labelFile()));
        else
            printDymoLabelDirectly(dialog.printer(), identifier, sequenceNumber);
        break;
    default:
        break;
    }
}

} // namespace ravaru
