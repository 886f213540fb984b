/*
 * Registers the main window's tool commands on a CommandHost and gives the clients list its two
 * export entry points. Each command is a lambda that captures the host by reference, so the host
 * must outlive its commands.
 */
#include "tools/dialogs/tool_commands.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "common/sql.h"
#include "data/command_host.h"
#include "data/model_row_source.h"
#include "data/query_row_source.h"
#include "tools/dialogs/delimited_export_dialog.h"
#include "tools/dialogs/history_journal.h"
#include "tools/dialogs/html_export_dialog.h"
#include "tools/dialogs/sql_window.h"

#include <QTableView>

namespace ravaru {

void addToolCommands(CommandHost& host) {
    host.addCommand("aExcel", [&host] {
        // Exports every row of the list query's full statement for the current backend, not only
        // the rows the grid shows.
        QueryRowSource source(host.listQuery().allRowsStatement(Sql().backend()));
        exportRows(source, QStringLiteral("Ravaru.csv"), host.dialogParent());
    });
    host.addCommand("aSQL", [&host] {
        // A user who is not an administrator gets an AppError thrown out of the command, and the
        // window does not open.
        if (!beall().rendszergazda)
            throw AppError(QStringLiteral("Nincs jogosultság a művelethez."));
        showSqlWindow(kRavaruConnection, host.dialogParent());
    });
    host.addCommand("aNaplo", [&host] { showHistoryJournal(kRavaruConnection, host.dialogParent()); });
}

void exportGridRows(QTableView& grid) {
    // A grid without a model exports nothing.
    if (!grid.model())
        return;
    ModelRowSource source(*grid.model());
    exportRows(source, {}, grid.window());
}

void exportClientsToHtml(QTableView& grid) {
    exportGridToHtml(grid, QStringLiteral("Ügyfelek"));
}

} // namespace ravaru
