#pragma once

#include "reports/issued_items_book.h"

#include <QTableView>
#include <functional>

namespace ravaru {

class CommandHost;

// The clients list in choose mode, opened on the first client whose name begins with the text:
// the accepted client's number, or -1 (the clients list lives in another library).
using ClientFinder = std::function<int(const QString& name, QWidget* parent)>;

// Adds the report commands of the main window: the simple list ("Nyomtatási kép" previews,
// "Nyomtat" prints), the detailed list and the recipient book (previewed), the issued-items
// book (the print-choice dialog decides; its export goes to `exportRows` when given) and, when
// a client finder is given, the envelope and the registered-mail slip of the client chosen for
// the current row's addressee.
void addReportCommands(CommandHost& host, const ClientFinder& findClient = {},
                       const RowExport& exportRows = {});

// The clients list's "Nyomtatás" and "Nyomtatási kép": the grid printed with the title
// "Ügyfelek", no subtitle, no sum, in 8 points.
void printClientGrid(QTableView& grid, bool preview);

// The clients list's "Boríték nyomtatás" (the size chosen in the envelope-size dialog) and
// "Ajánlott postai szelvény kitöltés" for the client.
void printClientEnvelope(int client, QWidget* parent);
void printClientSlip(int client, QWidget* parent);

} // namespace ravaru
