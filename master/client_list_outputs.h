#pragma once

#include <functional>

class QTableView;

namespace ravaru {

// What the clients list can print, given by the caller (the reports live in another library):
// the grid print, previewed or sent to the printer, and the export of the grid's rows. A
// function left empty keeps its commands disabled.
struct ClientListOutputs {
    std::function<void(QTableView& grid, bool preview)> gridPrint;
    std::function<void(QTableView& grid)> exportRows;
    std::function<void(QTableView& grid)> htmlExport;
};

} // namespace ravaru
