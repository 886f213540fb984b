/*
 * Builds and runs the list of handed-out records. issuedItemsStatement selects them, and
 * issuedItemsReport puts them into the shared list frame with a two-line detail per record.
 * printIssuedItems asks for preview, print or delimited export and sends the same row source to
 * the chosen output.
 */
#include "reports/issued_items_book.h"

#include "data/query_row_source.h"
#include "data/record_rules.h"
#include "reports/list_frame.h"
#include "reports/print_choice_dialog.h"
#include "reports/report_output.h"

namespace ravaru {

QString issuedItemsStatement() {
    // Each clause stands on its own line, the shape that replaceWhereLine edits.
    return QStringLiteral("SELECT * FROM ravaru\nWHERE kiadva='I'\nORDER BY kiadva_kinek, dat_kiadva;");
}

ReportDefinition issuedItemsReport(const Owner& owner) {
    ListFrameOptions options;
    options.title = QStringLiteral("Kiadott tételek");
    options.reportName = QStringLiteral("qrKiadott");
    // The titles share the left edges and widths of the first-line fields below, so each title
    // sits over its column.
    options.columns = {{QStringLiteral("kinek?"), 0, 32.1},       {QStringLiteral("dátum"), 33.1, 22.8},
                       {QStringLiteral("azonosító"), 56.9, 29.4}, {QStringLiteral("beérkezett"), 87.3, 20.2},
                       {QStringLiteral("kitől"), 108.5, 40.0},    {QStringLiteral("hová"), 149.5, 40.0}};
    ReportDefinition report = listFrame(options, owner);

    const ReportFont font = detailFont();
    report.detail.heightMm = 9.3;
    report.detail.lineBottom = true;
    report.detail.printables = {
        fieldText(0, 0, 32.1, QStringLiteral("kiadva_kinek"), font),
        fieldText(33.1, 0, 22.8, QStringLiteral("dat_kiadva"), font),
        fieldText(56.9, 0, 29.4, QStringLiteral("iktatoaz"), font),
        fieldText(87.3, 0, 20.2, QStringLiteral("dat_erk"), font),
        fieldText(108.5, 0, 40.0, QStringLiteral("kitol"), font),
        fieldText(149.5, 0, 40.0, QStringLiteral("hova"), font),
        fieldText(56.9, 4.0, 89.0, QStringLiteral("xtargy"), font),
        fieldText(148.2, 4.0, 41.3, QStringLiteral("irany_nev"), font),
    };
    // Fills the calculated fields iktatoaz, xtargy and irany_nev that the detail shows.
    report.calculate = registryCalculatedFields(kDetailIdentifierWidth);
    return report;
}

void printIssuedItems(QWidget* parent, const RowExport& exportRows) {
    const Owner owner = readOwner();
    QueryRowSource source(issuedItemsStatement());
    // The export choice is offered only when exportRows holds a function; the Delimited branch
    // calls it with the source.
    switch (choosePrintOutput(parent, static_cast<bool>(exportRows))) {
    case PrintChoice::Preview:
        runReport(issuedItemsReport(owner), source, OutputMode::Preview);
        break;
    case PrintChoice::Print:
        runReport(issuedItemsReport(owner), source, OutputMode::Print);
        break;
    case PrintChoice::Delimited:
        exportRows(source, parent);
        break;
    case PrintChoice::Cancelled:
        break;
    }
}

} // namespace ravaru
