#pragma once

class QTableView;

namespace ravaru {

class CommandHost;

// Adds the commands of the main window: "Excelbe..." writes the records of the list;
// "Szabad lekérdezés" opens the SQL window for an administrator.
void addToolCommands(CommandHost& host);

// The export dialog on the rows of a grid, as it shows them (the clients list's "Excelbe...").
void exportGridRows(QTableView& grid);
// The clients list's "HTML export": the grid as a page titled "Ügyfelek".
void exportClientsToHtml(QTableView& grid);

} // namespace ravaru
