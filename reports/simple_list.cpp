/*
 * Builds the "Egyszerű lista" report on the list frame: five headed columns, and a detail band of
 * two rows per record, the second row 4.0 mm below the first. printSimpleList reads the owner,
 * makes a row source from the list's all-rows statement for the current backend, and runs the
 * report in the given mode. It ignores runReport's result.
 */
#include "reports/simple_list.h"

#include "common/sql.h"
#include "data/query_row_source.h"
#include "data/record_rules.h"
#include "reports/list_frame.h"

namespace ravaru {

ReportDefinition simpleListReport(const Owner& owner) {
    ListFrameOptions options;
    options.title = QStringLiteral("Egyszerű lista");
    options.headingFont = ReportFont{QStringLiteral("Arial"), 16, true};
    options.reportName = QStringLiteral("qrLista");
    // Each column is a heading, a left edge and a width, in millimetres, with a 1 mm gap between
    // columns. For example, "tárgy" starts at 34.7 + 1.0 = 35.7, and the last column ends at 154.8
    // + 34.7 = 189.5.
    options.columns = {{QStringLiteral("azonosító"), 0, 34.7},
                       {QStringLiteral("tárgy"), 35.7, 61.2},
                       {QStringLiteral("beérkezett"), 97.9, 20.2},
                       {QStringLiteral("kitől"), 119.1, 34.7},
                       {QStringLiteral("hová"), 154.8, 34.7}};
    ReportDefinition report = listFrame(options, owner);

    const ReportFont font = detailFont();
    report.detail.heightMm = 9.3;
    report.detail.lineBottom = true;
    // The first row's fields use the same edges and widths as the column headings. The second row
    // holds a label, the type name and the direction name under "hová".
    report.detail.printables = {
        fieldText(0, 0, 34.7, QStringLiteral("iktatoaz"), font),
        fieldText(35.7, 0, 61.2, QStringLiteral("xtargy"), font),
        fieldText(97.9, 0, 20.2, QStringLiteral("dat_erk"), font),
        fieldText(119.1, 0, 34.7, QStringLiteral("kitol"), font),
        fieldText(154.8, 0, 34.7, QStringLiteral("hova"), font),
        fixedText(0, 4.0, 25.5, QStringLiteral("típus"), detailFont(true)),
        fieldText(26.5, 4.0, 48.0, QStringLiteral("tipus_nev"), font),
        fieldText(154.8, 4.0, 34.7, QStringLiteral("irany_nev"), font),
    };
    // The calculated fields depend on the main list's identifier width.
    report.calculate = registryCalculatedFields(kMainListIdentifierWidth);
    report.printProgress = false; // the simple list prints without the progress window
    return report;
}

void printSimpleList(const ListQuery& list, OutputMode mode) {
    const Owner owner = readOwner();
    QueryRowSource source(list.allRowsStatement(Sql().backend()));
    runReport(simpleListReport(owner), source, mode);
}

} // namespace ravaru
