/*
 * Registers three record-entry commands on a CommandHost. Each lambda captures the host by
 * reference and a copy of the choosers. The new and edit commands open the record edit form and,
 * after a save, refresh the host's list and reposition it on the saved key. The search command
 * opens the detailed search and moves the list to the accepted hit.
 */
#include "entry/entry_commands.h"

#include "common/beall.h"
#include "data/command_host.h"
#include "data/record_rules.h"
#include "entry/detailed_search.h"
#include "entry/record_edit_form.h"

#include <QWidget>

namespace ravaru {

namespace {

RecordEditOptions editOptions(CommandHost& host, const RecordChoosers& choosers) {
    RecordEditOptions options;
    options.parent = host.dialogParent();
    // The direction of a new record is taken from the list query's direction through
    // directionOfTab.
    options.newRecordDirection = directionOfTab(static_cast<int>(host.listQuery().direction));
    options.choosers = choosers;
    return options;
}

void newRecords(CommandHost& host, const RecordChoosers& choosers) {
    // One record after the other, until the form is cancelled.
    for (;;) {
        // A new record starts with key {0, year from the settings}; true marks the form as entry
        // of a new record.
        const std::optional<RecordKey> saved = editRecord(true, {0, beall().ev}, editOptions(host, choosers));
        if (!saved)
            return;
        host.refreshAndReposition(*saved);
    }
}

void editCurrent(CommandHost& host, const RecordChoosers& choosers) {
    if (const std::optional<RecordKey> saved =
            editRecord(false, host.currentKey(), editOptions(host, choosers)))
        host.refreshAndReposition(*saved);
}

void searchInDetail(CommandHost& host) {
    QWidget* parent = host.dialogParent();
    if (const std::optional<int> hit = detailedSearch(parent->window()->frameGeometry(), parent))
        host.moveToRecord({*hit, 0}); // the first row with that number
}

} // namespace

void addEntryCommands(CommandHost& host, const RecordChoosers& choosers) {
    // The host is captured by reference and must outlive its commands; the choosers are copied, so
    // the caller's object may go away.
    host.addCommand("aUj", [&host, choosers] { newRecords(host, choosers); });
    host.addCommand("aSzerkeszt", [&host, choosers] { editCurrent(host, choosers); });
    host.addCommand("aKeresReszletes", [&host] { searchInDetail(host); });
}

} // namespace ravaru
