/*
 * Opens list windows modally and turns their outcome into a choice or a key. runList is the shared
 * path: it builds the window through a factory, shows and absorbs any AppError thrown while the
 * rows are read, lets a placement callback move to the starting row, then runs the window and
 * returns its choice. runMaster serves the master tables by their description. runClients builds
 * the clients window and hands it the print outputs. The public functions differ only in browse or
 * choose mode and in how the first row is placed.
 */
#include "master/master_entry_points.h"

#include "common/app_error.h"
#include "common/dialog_parent.h"
#include "common/user_interaction.h"
#include "master/client_list.h"
#include "master/list_description.h"

#include <memory>

namespace ravaru {

namespace {

// Creates the window (an engine error is shown and gives nothing), lets `place` move it to
// its starting row and runs it modally; the accepted row, if any.
template <typename Create, typename Place> std::optional<MasterChoice> runList(Create create, Place place) {
    std::unique_ptr<MasterListWindow> window;
    try {
        // Building inside the try means an error while reading rows returns nothing before any
        // placement or exec happens.
        window = create();
    } catch (const AppError& error) {
        ui().showError(error.message());
        return std::nullopt;
    }
    // Placement runs before exec, so the starting row is already current when the window appears.
    place(*window);
    window->exec();
    // The window's choice is empty unless a row was accepted.
    return window->choice();
}

std::optional<MasterChoice> runMaster(MasterTable table, int keyToShow, bool choose, QWidget* parent) {
    return runList(
        [&] {
            // The lambda captures by reference; runList calls it within this same call.
            return std::make_unique<MasterListWindow>(masterDescription(table), choose, dialogParent(parent));
        },
        [keyToShow](MasterListWindow& window) { window.moveToKey(keyToShow); });
}

template <typename Place>
std::optional<MasterChoice> runClients(bool choose, QWidget* parent, Place place,
                                       const ClientListOutputs& outputs = {}) {
    return runList(
        [&] {
            auto window = std::make_unique<Tfrm_TorzsUgyfel>(choose, dialogParent(parent));
            window->setOutputs(outputs);
            return window;
        },
        place);
}

} // namespace

void showMasterList(MasterTable table, QWidget* parent) {
    // A key of -1 leaves the list on the row that the first read made current.
    runMaster(table, -1, false, parent);
}

std::optional<MasterChoice> chooseMaster(MasterTable table, int keyToShow, QWidget* parent) {
    return runMaster(table, keyToShow, true, parent);
}

int chooseStatus(int currentStatus, QWidget* parent) {
    const std::optional<MasterChoice> chosen = chooseMaster(MasterTable::Statusz, currentStatus, parent);
    // -1 stands for no choice, while an accepted empty table gives key 0.
    return chosen ? chosen->key : -1;
}

void showClientList(QWidget* parent, const ClientListOutputs& outputs) {
    // The placement does nothing, so the clients list stays on the row its first read made
    // current.
    runClients(
        false, parent, [](MasterListWindow&) {}, outputs);
}

std::optional<MasterChoice> chooseClient(int keyToShow, QWidget* parent) {
    return runClients(true, parent, [keyToShow](MasterListWindow& window) { window.moveToKey(keyToShow); });
}

int findClient(const QString& name, QWidget* parent) {
    const std::optional<MasterChoice> chosen =
        runClients(true, parent, [&name](MasterListWindow& window) { window.moveToNameStarting(name); });
    return chosen ? chosen->key : -1;
}

} // namespace ravaru
