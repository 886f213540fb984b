/*
 * Registers the main window's report commands on a CommandHost by name, and provides the clients
 * list's print entries. Each lambda reads the host's list query or current record when the command
 * fires, not when it is added. The envelope and slip commands are added only when a client finder
 * is given. Both go through clientForCurrentRow, which passes the trimmed hova of the current
 * record to the finder.
 */
#include "reports/report_commands.h"

#include "data/command_host.h"
#include "reports/barcode_command.h"
#include "reports/detailed_list.h"
#include "reports/envelope_size_dialog.h"
#include "reports/envelopes.h"
#include "reports/grid_print.h"
#include "reports/issued_items_book.h"
#include "reports/recipient_book.h"
#include "reports/simple_list.h"

namespace ravaru {

namespace {

// The client for the current row's addressee, chosen in the clients list; -1 when none was.
int clientForCurrentRow(CommandHost& host, const ClientFinder& findClient) {
    // Trimming keeps surrounding spaces in the column out of the name prefix that the finder opens
    // on.
    const QString addressee = host.currentRecord().value(QStringLiteral("hova")).toString().trimmed();
    return findClient(addressee, host.dialogParent());
}

} // namespace

// The lambdas hold the host by reference, so the host must outlive its commands; findClient and
// exportRows are copied into the lambdas that use them, because they may refer to the default
// temporaries.
void addReportCommands(CommandHost& host, const ClientFinder& findClient, const RowExport& exportRows) {
    host.addCommand("aNyomtatkep", [&host] { printSimpleList(host.listQuery(), OutputMode::Preview); });
    host.addCommand("aNyomtat", [&host] { printSimpleList(host.listQuery(), OutputMode::Print); });
    host.addCommand("aNyomReszletes", [&host] { printDetailedList(host.listQuery(), OutputMode::Preview); });
    host.addCommand("aNyomAtvevo", [&host] {
        // The list query's markedOnly setting becomes markedFlag, so the filter dialog's choice
        // and the question asked later can both restrict the rows.
        printRecipientBook(host.listQuery(), OutputMode::Preview, host.listQuery().markedOnly);
    });
    host.addCommand("aKiadott", [&host, exportRows] { printIssuedItems(host.dialogParent(), exportRows); });
    host.addCommand("aVKod", [&host] { printRecordBarcode(host.currentRecord(), host.dialogParent()); });
    // Without a finder only the six commands above are added.
    if (!findClient)
        return;
    host.addCommand("aBoritek", [&host, findClient] {
        const int client = clientForCurrentRow(host, findClient);
        // -1 means no client was accepted, and nothing prints.
        if (client != -1)
            printClientEnvelope(client, host.dialogParent());
    });
    host.addCommand("aAjanlott", [&host, findClient] {
        const int client = clientForCurrentRow(host, findClient);
        if (client != -1)
            printRegisteredSlip(client);
    });
}

void printClientGrid(QTableView& grid, bool preview) {
    GridPrintOptions options;
    options.title = QStringLiteral("Ügyfelek");
    options.fontSize = 8;
    // Only the output mode differs between the two entries; the title and the 8-point size are the
    // same.
    printGrid(grid, preview ? OutputMode::Preview : OutputMode::Print, options);
}

void printClientEnvelope(int client, QWidget* parent) {
    // An empty optional means no envelope size was chosen, and nothing prints.
    if (const std::optional<EnvelopeSize> size = chooseEnvelopeSize(parent))
        printEnvelope(client, *size);
}

// The parent is not used, because the slip is printed without a dialog.
void printClientSlip(int client, QWidget* /*parent*/) {
    printRegisteredSlip(client);
}

} // namespace ravaru
