#pragma once

#include "reports/issued_items_book.h"

#include <QTableView>
#include <functional>

namespace ravaru {

class CommandHost;

// Adds the report commands of the main window: the simple list ("Nyomtatási kép" previews,
// "Nyomtat" prints), the detailed list and the recipient book (previewed) and the issued-items
// book (the print-choice dialog decides; its export goes to `exportRows` when given).
void addReportCommands(CommandHost& host, const RowExport& exportRows = {});

// The clients list's "Nyomtatás" and "Nyomtatási kép": the grid printed with the title
// "Ügyfelek", no subtitle, no sum, in 8 points.
void printClientGrid(QTableView& grid, bool preview);

} // namespace ravaru
