#pragma once

#include "master/client_list_outputs.h"
#include "master/master_list_window.h"

namespace ravaru {

// The clients list "Ügyfelek": the list window of table ugyfel, searched by name, contact
// person and contact text, with the "Nyomtatás" menu (each command enabled once the caller gives
// the output that carries it out), and
// an edit dialog that fills in an empty city from the postcode directory when the postcode is
// left.
class Tfrm_TorzsUgyfel : public MasterListWindow {
    Q_OBJECT

public:
    // Throws DbError with the engine's text when table ugyfel cannot be read.
    explicit Tfrm_TorzsUgyfel(bool choose, QWidget* parent = nullptr);

    // Enables each print and export command whose output is given.
    void setOutputs(const ClientListOutputs& outputs);

protected:
    void prepareEditDialog(MasterEditDialog& dialog) override;

private:
    void addPrintCommands();
};

} // namespace ravaru
