#pragma once

#include "master/client_list_outputs.h"
#include "master/master_table.h"
#include "master/postcode_directory.h"

#include <QString>
#include <optional>

class QWidget;

namespace ravaru {

// The ways into the master-data lists and the clients list. Each shows its list window
// modally over `parent` (the active window when null). An error of the engine while the list
// is read is shown with its text, and the list is not opened; the choose routines then return
// nothing (or -1).

// Browse mode: the main window's master-data commands ("Státuszok", "Csoportok", "Dokumentum
// típusok", "Munkaszámok", "Pojektek").
void showMasterList(MasterTable table, QWidget* parent = nullptr);

// Choose mode: opens the list on the row whose key is `keyToShow` (no move when there is none,
// for example -1 or 0) and returns the accepted row's key and name, or nothing when the user
// closed the list. Accepting an empty table gives key 0 and an empty name.
std::optional<MasterChoice> chooseMaster(MasterTable table, int keyToShow, QWidget* parent = nullptr);

// The main window's status command: the status list in choose mode on `currentStatus`;
// the chosen status number, or -1.
int chooseStatus(int currentStatus, QWidget* parent = nullptr);

// Browse mode of the clients list ("Ügyfelek"), with the outputs its print commands carry out.
void showClientList(QWidget* parent = nullptr, const ClientListOutputs& outputs = {});

// Choose mode of the clients list, opened on the client with the key (no move for -1): the
// accepted client's key and name, or nothing. With no client shown (a search that found
// nothing) "Elfogad" does not accept.
std::optional<MasterChoice> chooseClient(int keyToShow = -1, QWidget* parent = nullptr);

// Choose mode of the clients list, opened on the first client whose name begins with `name`,
// ignoring letter case (on the first row when none does or the name is empty): the accepted
// client's key, or -1.
int findClient(const QString& name, QWidget* parent = nullptr);

} // namespace ravaru
