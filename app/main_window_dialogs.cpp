// The main window's commands that open a dialog of another library.
#include "app/main_window.h"
#include "common/beall.h"
#include "entry/number_input.h"
#include "users/login_dialog.h"

namespace ravaru {

void Tfrm_Main::askYear() {
    const std::optional<int> year =
        inputNumber(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), beall().ev, this);
    if (year)
        setYear(*year);
}

void Tfrm_Main::runFilter() {
    // The filter dialog comes with the input dialogs; until then the command clears a filter.
    action(QStringLiteral("aSzur"))->setChecked(false);
    m_filter.clear();
    refresh();
}

void Tfrm_Main::openUsers() {
    if (!requireAdministrator())
        return;
}

bool Tfrm_Main::runLoginStep() {
    return runLogin(this);
}

} // namespace ravaru
