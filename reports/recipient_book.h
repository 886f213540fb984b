#pragma once

#include "data/list_query.h"
#include "reports/owner.h"
#include "reports/report_definition.h"
#include "reports/report_output.h"

namespace ravaru {

// "Átvevőlista": the records of the list's year and direction ordered by addressee, each with a
// line for the recipient's signature.
ReportDefinition recipientBookReport(const Owner& owner);

// The statement for the list's year and direction tab: with `markedFlag` (the filter dialog's
// "Nyomtatásra jelöltek szűrése") only the marked records; `askedMarkedOnly` (the answer to the
// question) adds the same condition once more.
QString recipientBookStatement(const ListQuery& list, bool markedFlag, bool askedMarkedOnly);

// Asks whether to print only the marked records, then prints. Throws DbError.
void printRecipientBook(const ListQuery& list, OutputMode mode, bool markedFlag);

} // namespace ravaru
