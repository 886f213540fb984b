#pragma once

#include "reports/owner.h"
#include "reports/report_definition.h"
#include "reports/report_output.h"

class QTableView;

namespace ravaru {

// A column of a grid as the grid print lays it out: its field, title, width on screen in pixels
// and alignment.
struct GridColumn {
    QString field;
    QString title;
    int widthPx = 0;
    TextAlign align = TextAlign::Left;
};

struct GridPrintOptions {
    QString title;
    QString subtitle;
    QString sumField; // empty: no summary line
    double fontSize = 8;
};

// The grid print: the grid's columns side by side in its display order, scaled to the page
// (in 1/575 of the printable width), with the title as heading and report title.
ReportDefinition gridPrintReport(const GridPrintOptions& options, const QVector<GridColumn>& columns,
                                 const Owner& owner);

// The visible columns of a grid in display order; the fields are named by their header titles.
QVector<GridColumn> gridColumns(const QTableView& grid);

// Prints every row of the grid's model, in its current order and filter.
void printGrid(QTableView& grid, OutputMode mode, const GridPrintOptions& options);

} // namespace ravaru
