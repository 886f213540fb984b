#pragma once

#include "reports/owner.h"
#include "reports/report_definition.h"

class QWidget;

namespace ravaru {

// "Kiadott tételek": every record currently handed out, of every year and direction, ordered
// by the person who holds it and the day it was handed out.
ReportDefinition issuedItemsReport(const Owner& owner);

QString issuedItemsStatement();

// Opens the data, asks for the output in the print-choice dialog and previews or prints.
// Throws DbError when the data cannot be read.
void printIssuedItems(QWidget* parent);

} // namespace ravaru
