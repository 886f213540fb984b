#pragma once

#include "master/master_list_window.h"

namespace ravaru {

// The clients list "Ügyfelek": the list window of table ugyfel, searched by name, contact
// person and contact text, with the "Nyomtatás" menu (its commands are not yet available), and
// an edit dialog that fills in an empty city from the postcode directory when the postcode is
// left.
class Tfrm_TorzsUgyfel : public MasterListWindow {
    Q_OBJECT

public:
    // Throws DbError with the engine's text when table ugyfel cannot be read.
    explicit Tfrm_TorzsUgyfel(bool choose, QWidget* parent = nullptr);

protected:
    void prepareEditDialog(MasterEditDialog& dialog) override;

private:
    void addPrintCommands();
};

} // namespace ravaru
