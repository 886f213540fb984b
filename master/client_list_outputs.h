#pragma once

#include <functional>

class QTableView;
class QWidget;

namespace ravaru {

// What the clients list can print, given by the caller (the reports live in another library):
// the grid print, previewed or sent to the printer; the envelope (its size chosen in a dialog)
// and the registered-mail slip of the client; the export of the grid's rows as delimited text
// or a spreadsheet, and as an HTML page. A function left empty keeps its commands disabled.
struct ClientListOutputs {
    std::function<void(QTableView& grid, bool preview)> gridPrint;
    std::function<void(int client, QWidget* parent)> envelope;
    std::function<void(int client, QWidget* parent)> registeredSlip;
    std::function<void(QTableView& grid)> exportRows;
    std::function<void(QTableView& grid)> htmlExport;
};

} // namespace ravaru
