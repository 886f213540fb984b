// The main window's commands that open a dialog of another library.
#include "app/main_window.h"
#include "common/app_error.h"
#include "common/beall.h"
#include "common/user_interaction.h"
#include "entry/filter_dialog.h"
#include "entry/number_input.h"

#include "users/login_dialog.h"
#include "users/user_list.h"
#include <QAction>

namespace ravaru {

void Tfrm_Main::askYear() {
    const std::optional<int> year =
        inputNumber(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), beall().ev, this);
    if (year)
        setYear(*year);
}

void Tfrm_Main::runFilter() {
    QAction* command = action(QStringLiteral("aSzur"));
    if (!m_filter.isEmpty()) {
        m_filter.clear();
        command->setChecked(false);
        if (m_filterDialog)
            m_filterDialog->clearChecks();
        refresh();
        return;
    }
    if (!m_filterDialog) {
        try {
            m_filterDialog = new Tfrm_Szur(this);
        } catch (const AppError& e) {
            command->setChecked(false);
            ui().showError(e.message());
            return;
        }
    }
    m_filter = m_filterDialog->run();
    command->setChecked(!m_filter.isEmpty());
    refresh();
}

bool Tfrm_Main::markedOnlyFilter() const {
    return m_filterDialog && m_filterDialog->markedOnly();
}

void Tfrm_Main::openUsers() {
    if (requireAdministrator())
        showUsers(this);
}

bool Tfrm_Main::runLoginStep() {
    try {
        return runLogin(this);
    } catch (const AppError& e) {
        ui().showError(QStringLiteral("Ismeretlen hiba, indítsa újra a programot.\n") + e.message());
        return false;
    }
}

} // namespace ravaru
