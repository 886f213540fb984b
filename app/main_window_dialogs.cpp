// The main window's commands that open a dialog of another library, and the commands that
// the libraries add to the window.
#include "app/main_window.h"
#include "app/print_marking.h"
#include "app/record_commands.h"
#include "common/app_error.h"
#include "common/beall.h"
#include "common/user_interaction.h"
#include "entry/entry_commands.h"
#include "entry/filter_dialog.h"
#include "entry/number_input.h"
#include "master/master_commands.h"
#include "master/master_entry_points.h"
#include "reports/report_commands.h"
#include "tools/admin/admin_commands.h"
#include "tools/dialogs/delimited_export_dialog.h"
#include "tools/dialogs/html_export_dialog.h"
#include "tools/dialogs/tool_commands.h"
#include "users/login_dialog.h"
#include "users/user_commands.h"

#include <QAction>

namespace ravaru {

namespace {

// The edit form's master-data buttons open the master lists in choose mode.
RecordChoosers masterChoosers(QWidget* parent) {
    // Turns a master-list choice into the edit form's Choice of key and name; a cancelled choice
    // (nullopt) stays empty.
    const auto fromMaster = [](const std::optional<MasterChoice>& chosen) -> std::optional<Choice> {
        if (!chosen)
            return std::nullopt;
        return Choice{chosen->key, chosen->name};
    };
    // Builds one chooser per master table; each captures the parent and the table, and opens that
    // list in choose mode on the current key it is given.
    const auto master = [parent, fromMaster](MasterTable table) {
        return [parent, table, fromMaster](int current) {
            return fromMaster(chooseMaster(table, current, parent));
        };
    };
    RecordChoosers choosers;
    choosers.group = master(MasterTable::Csoport);
    choosers.project = master(MasterTable::Projekt);
    choosers.jobNumber = master(MasterTable::Munkaszam);
    choosers.type = master(MasterTable::Tipus);
    choosers.status = master(MasterTable::Statusz);
    // The client chooser goes through chooseClient rather than a master table, but its result is
    // mapped the same way.
    choosers.client = [parent, fromMaster](int current) { return fromMaster(chooseClient(current, parent)); };
    return choosers;
}

} // namespace

void Tfrm_Main::addLibraryCommands() {
    addEntryCommands(*this, masterChoosers(this));
    addMasterCommands(*this, ClientListOutputs{printClientGrid, printClientEnvelope, printClientSlip,
                                               exportGridRows, exportClientsToHtml});
    addUserCommands(*this);
    addRecordCommands(*this);
    addPrintMarkingCommands(*this);
    addReportCommands(*this, findClient,
                      [](RowSource& rows, QWidget* parent) { exportRows(rows, {}, parent); });
    addAdminCommands(*this);
    addToolCommands(*this);
    // The list's first column, the reminder picture, shows no field.
    addCommand("aHtml", [this] { exportGridToHtml(*list(), QStringLiteral("Ravarutt dokumentumok"), {0}); });
}

void Tfrm_Main::askYear() {
    // The dialog starts from the configured year; when the number input returns nothing, the year
    // is left as it is.
    const std::optional<int> year =
        inputNumber(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), beall().ev, this);
    if (year)
        setYear(*year);
}

void Tfrm_Main::runFilter() {
    QAction* command = action(QStringLiteral("aSzur"));
    // The filter command toggles. When a filter is active, running it again drops the filter and
    // the marked-only flag, unticks the command and the dialog's boxes, and reopens the list
    // without the filter.
    if (!m_query.filter.isEmpty()) {
        m_query.filter.clear();
        m_query.markedOnly = false;
        command->setChecked(false);
        if (m_filterDialog)
            m_filterDialog->clearChecks();
        refresh();
        return;
    }
    // The dialog is built once and kept, so its boxes keep their ticks between runs. If building
    // it throws, the command's tick is taken back before the error goes on.
    if (!m_filterDialog) {
        try {
            m_filterDialog = new Tfrm_Szur(this);
        } catch (const AppError&) {
            command->setChecked(false);
            throw;
        }
    }
    // An empty result from run() means no filter, so the command stays unticked.
    m_query.filter = m_filterDialog->run();
    m_query.markedOnly = m_filterDialog->markedOnly();
    command->setChecked(!m_query.filter.isEmpty());
    refresh();
}

bool Tfrm_Main::runLoginStep() {
    // An AppError during login is shown to the user and counted as a refused login, so it returns
    // false rather than letting the error escape.
    try {
        return runLogin(this);
    } catch (const AppError& e) {
        ui().showError(QStringLiteral("Ismeretlen hiba, indítsa újra a programot.\n") + e.message());
        return false;
    }
}

} // namespace ravaru
