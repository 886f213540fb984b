#pragma once

#include "data/list_query.h"
#include "reports/owner.h"
#include "reports/report_definition.h"
#include "reports/report_output.h"

namespace ravaru {

// "Részletes lista": every field of interest of the records of the list's year and direction,
// four lines each, in order of sequence number.
ReportDefinition detailedListReport(const Owner& owner);

// The report's statement for the list's year and direction tab; with `markedOnly` only the
// records marked for printing.
QString detailedListStatement(const ListQuery& list, bool markedOnly);

// Asks whether to print only the marked records, then prints. Throws DbError.
void printDetailedList(const ListQuery& list, OutputMode mode);

// The condition of the list's year and direction tab: "(ev=<year>)" and, unless the tab shows
// every direction, " AND (irany=<direction>)".
QString yearAndDirectionCondition(const ListQuery& list);

} // namespace ravaru
