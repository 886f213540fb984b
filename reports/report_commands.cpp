#include "reports/report_commands.h"

#include "data/command_host.h"
#include "reports/detailed_list.h"
#include "reports/grid_print.h"
#include "reports/issued_items_book.h"
#include "reports/recipient_book.h"
#include "reports/simple_list.h"

namespace ravaru {

void addReportCommands(CommandHost& host, const RowExport& exportRows) {
    host.addCommand("aNyomtatkep", [&host] { printSimpleList(host.listQuery(), OutputMode::Preview); });
    host.addCommand("aNyomtat", [&host] { printSimpleList(host.listQuery(), OutputMode::Print); });
    host.addCommand("aNyomReszletes", [&host] { printDetailedList(host.listQuery(), OutputMode::Preview); });
    host.addCommand("aNyomAtvevo", [&host] {
        printRecipientBook(host.listQuery(), OutputMode::Preview, host.listQuery().markedOnly);
    });
    host.addCommand("aKiadott", [&host, exportRows] { printIssuedItems(host.dialogParent(), exportRows); });
}

void printClientGrid(QTableView& grid, bool preview) {
    GridPrintOptions options;
    options.title = QStringLiteral("Ügyfelek");
    options.fontSize = 8;
    printGrid(grid, preview ? OutputMode::Preview : OutputMode::Print, options);
}

} // namespace ravaru
