/*
 * Prints the rows of a table view as a report whose columns mirror the grid. gridColumns reads the
 * visible columns in display order from the header. gridPrintReport scales their on-screen pixel
 * widths to a 575-unit printable width and builds the header, detail, optional sum line and
 * footer. printGrid feeds the view's model to that report as its row source.
 */
#include "reports/grid_print.h"

#include "data/model_row_source.h"

#include <QHeaderView>
#include <QTableView>
#include <cmath>

namespace ravaru {

namespace {

// The printable width in the units of the grid print.
constexpr double kUnits = 575;
// One unit is 190.2 mm / 575, about 0.33 mm.
constexpr double kUnitMm = 190.2 / kUnits;
constexpr double kGapUnits = 4;

const QString kAppTitle = QStringLiteral("Zedaruviduv");
const QString kFooterNote = QStringLiteral("Ravaru iktatókönyv");

double mm(double units) {
    return units * kUnitMm;
}

// Rounded to the nearest whole unit, a half to the even unit.
double roundUnits(double units) {
    // nearbyint uses the current rounding mode; by default that is round to nearest with halves to
    // even, so 141.5 gives 142 and 142.5 also gives 142.
    return std::nearbyint(units);
}

Printable sized(Printable p, double heightMm) {
    p.heightMm = heightMm;
    return p;
}

} // namespace

ReportDefinition gridPrintReport(const GridPrintOptions& options, const QVector<GridColumn>& columns,
                                 const Owner& owner) {
    ReportDefinition report;
    report.title = options.title;

    const ReportFont ownerFont{QStringLiteral("Tahoma"), 9};
    ReportFont ownerBold = ownerFont;
    ownerBold.bold = true;
    Printable subtitle =
        fixedText(0, 9.3, 74.4, options.subtitle, ReportFont{QStringLiteral("Tahoma"), 9, true});
    subtitle.wordWrap = true;
    subtitle.heightMm = 8;

    Band& header = report.pageHeader;
    header.heightMm = 30.1;
    header.lineBottom = true;
    // Two boxes: title and subtitle in the left one, and the owner's name, town and address
    // right-aligned.
    header.printables = {
        shape(0, 0, 74.4, 20.2),
        shape(136.3, 0, 53.6, 20.2),
        fixedText(0, 1.3, 0, options.title, ReportFont{QStringLiteral("Tahoma"), 14, true}),
        subtitle,
        bandText(PrintableKind::FixedText, 2.6, TextAlign::Right, ownerBold, owner.tulajdonos),
        bandText(PrintableKind::FixedText, 7.9, TextAlign::Right, ownerFont, owner.varos),
        bandText(PrintableKind::FixedText, 11.9, TextAlign::Right, ownerFont, owner.cim),
    };

    const ReportFont dataFont{QStringLiteral("Tahoma"), options.fontSize};
    ReportFont titleFont = dataFont;
    titleFont.italic = true;
    ReportFont sumFont = dataFont;
    sumFont.bold = true;

    report.detail.heightMm = 6.6;
    report.detail.lineBottom = true;

    Printable sum = textAt(PrintableKind::Sum, 0, 1.3, 30, sumFont, options.sumField, TextAlign::Right);
    // The summary band is printed only when a sum field is named.
    report.summaryEnabled = !options.sumField.isEmpty();
    report.summary.heightMm = 6.6;
    report.summary.lineBottom = true;

    int screenWidth = 0;
    for (const GridColumn& column : columns)
        screenWidth += column.widthPx;
    // The columns and the gaps between them fill the printable width.
    const double available = kUnits - kGapUnits * columns.size();
    double x = 0;
    for (const GridColumn& column : columns) {
        // When every column is zero pixels wide, the columns get zero width instead of dividing by
        // zero.
        const double w = screenWidth > 0 ? roundUnits(available * column.widthPx / screenWidth) : 0;
        Printable data =
            sized(textAt(PrintableKind::FieldText, mm(x), mm(4), mm(w), dataFont, column.field, column.align),
                  mm(13));
        data.wordWrap = true;
        data.stretch = true;
        report.detail.printables.append(data);
        // Column titles go into the page header at 72 units, about 23.8 mm, below the boxes.
        header.printables.append(sized(
            textAt(PrintableKind::FixedText, mm(x), mm(72), mm(w), titleFont, column.title, column.align),
            mm(13)));
        // The sum goes under the column whose field matches sumField, ignoring case; with no match
        // it keeps left 0 and a 30 mm width.
        if (!options.sumField.isEmpty() && column.field.compare(options.sumField, Qt::CaseInsensitive) == 0) {
            sum.leftMm = mm(x);
            sum.widthMm = mm(w);
        }
        x += w + kGapUnits;
    }
    report.summary.printables = {fixedText(5.3, 1.3, 30, QStringLiteral("Összesen"), dataFont), sum};

    const ReportFont footerFont{QStringLiteral("Courier New"), 8};
    Band& footer = report.pageFooter;
    footer.heightMm = 14.6;
    footer.lineTop = true;
    footer.printables = {
        bandText(PrintableKind::FixedText, 1.3, TextAlign::Left, footerFont, kAppTitle),
        bandText(PrintableKind::DateTime, 1.3, TextAlign::Right, footerFont),
        bandText(PrintableKind::ReportTitle, 5.3, TextAlign::Right, footerFont),
        bandText(PrintableKind::PageNumber, 9.3, TextAlign::Left, footerFont, QStringLiteral("oldal: ")),
        bandText(PrintableKind::FixedText, 9.3, TextAlign::Center, footerFont, kFooterNote),
        bandText(PrintableKind::FixedText, 9.3, TextAlign::Right, footerFont, QStringLiteral("qrGridPrint")),
    };
    return report;
}

QVector<GridColumn> gridColumns(const QTableView& grid) {
    QVector<GridColumn> columns;
    const QAbstractItemModel* model = grid.model();
    if (!model)
        return columns;
    const QHeaderView* header = grid.horizontalHeader();
    // Walking visual positions and mapping each to its logical index follows the user's column
    // moves; hidden sections are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        GridColumn column;
        column.title = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        // The field is the header title, so for printGrid sumField has to be given as a header
        // title.
        column.field = column.title;
        column.widthPx = header->sectionSize(logical);
        const auto align = static_cast<Qt::Alignment>(
            model->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        // Right is tested before centre; anything else, including missing alignment data where
        // toInt gives 0, is left-aligned.
        column.align = align & Qt::AlignRight     ? TextAlign::Right
                       : align & Qt::AlignHCenter ? TextAlign::Center
                                                  : TextAlign::Left;
        columns.append(column);
    }
    return columns;
}

void printGrid(QTableView& grid, OutputMode mode, const GridPrintOptions& options) {
    const Owner owner = readOwner();
    // The grid needs a model here, because it is dereferenced; gridColumns alone just returns no
    // columns without one.
    ModelRowSource source(*grid.model());
    runReport(gridPrintReport(options, gridColumns(grid), owner), source, mode);
}

} // namespace ravaru
