#pragma once

#include "data/list_query.h"
#include "reports/owner.h"
#include "reports/report_definition.h"
#include "reports/report_output.h"

namespace ravaru {

// "Egyszerű lista": the records of the registry list in its order, two lines each.
ReportDefinition simpleListReport(const Owner& owner);

// Prints the records the list shows (year, direction, filter, quick search, order). Throws
// DbError when the data cannot be read.
void printSimpleList(const ListQuery& list, OutputMode mode);

} // namespace ravaru
