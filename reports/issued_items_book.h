#pragma once

#include "data/row_source.h"
#include "reports/owner.h"
#include "reports/report_definition.h"

#include <functional>

class QWidget;

namespace ravaru {

// Writes rows to a file of the user's choice (the export dialog, given by the caller).
using RowExport = std::function<void(RowSource& rows, QWidget* parent)>;

// "Kiadott tételek": every record currently handed out, of every year and direction, ordered
// by the person who holds it and the day it was handed out.
ReportDefinition issuedItemsReport(const Owner& owner);

QString issuedItemsStatement();

// Opens the data, asks for the output in the print-choice dialog and previews, prints or hands
// the rows to `exportRows` (offered only when given). Throws DbError when the data cannot be read.
void printIssuedItems(QWidget* parent, const RowExport& exportRows = {});

} // namespace ravaru
