// The main window's commands that open a dialog of another library.
#include "app/main_window.h"
#include "common/app_error.h"
#include "common/beall.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/record_rules.h"
#include "entry/detailed_search.h"
#include "entry/filter_dialog.h"
#include "entry/number_input.h"
#include "entry/record_edit_form.h"
#include "master/master_entry_points.h"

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

void Tfrm_Main::connectMasterData() {
    const auto list = [this](const char* name, MasterTable table) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, table] { showMasterList(table, this); });
    };
    list("aTorzsStatusz", MasterTable::Statusz);
    list("aCsoport", MasterTable::Csoport);
    list("aTipus", MasterTable::Tipus);
    list("aMunkaszam", MasterTable::Munkaszam);
    list("aProjekt", MasterTable::Projekt);
    connect(action(QStringLiteral("aUgyfel")), &QAction::triggered, this, [this] { showClientList(this); });
    connect(action(QStringLiteral("aStatusz")), &QAction::triggered, this, [this] { changeStatus(); });
    connect(action(QStringLiteral("aUj")), &QAction::triggered, this, [this] { newRecords(); });
    connect(action(QStringLiteral("aSzerkeszt")), &QAction::triggered, this, [this] { editCurrent(); });
    connect(action(QStringLiteral("aKeresReszletes")), &QAction::triggered, this,
            [this] { searchInDetail(); });
}

void Tfrm_Main::changeStatus() {
    const QSqlRecord record = currentRecord();
    const int ravaru = record.value(QStringLiteral("ravaru")).toInt();
    const QVariant current = record.value(QStringLiteral("statusz"));
    const int chosen = chooseStatus(current.isNull() ? 0 : current.toInt(), this);
    if (chosen < 0)
        return;
    try {
        Sql().execute(QStringLiteral("UPDATE ravaru SET statusz=%1 WHERE (ravaru=%2) AND (ev=%3);")
                          .arg(chosen)
                          .arg(ravaru)
                          .arg(record.value(QStringLiteral("ev")).toInt()));
    } catch (const AppError& e) {
        ui().showError(e.message());
        return;
    }
    refreshAndReposition(ravaru);
}

RecordEditOptions Tfrm_Main::editOptions() {
    RecordEditOptions options;
    options.parent = this;
    options.newRecordDirection = directionOfTab(static_cast<int>(m_direction));
    const auto master = [this](MasterTable table) {
        return [this, table](int current) -> std::optional<Choice> {
            const std::optional<MasterChoice> chosen = chooseMaster(table, current, this);
            if (!chosen)
                return std::nullopt;
            return Choice{chosen->key, chosen->name};
        };
    };
    options.choosers.group = master(MasterTable::Csoport);
    options.choosers.project = master(MasterTable::Projekt);
    options.choosers.jobNumber = master(MasterTable::Munkaszam);
    options.choosers.type = master(MasterTable::Tipus);
    options.choosers.status = master(MasterTable::Statusz);
    options.choosers.client = [this](int current) -> std::optional<Choice> {
        const std::optional<MasterChoice> chosen = chooseClient(current, this);
        if (!chosen)
            return std::nullopt;
        return Choice{chosen->key, chosen->name};
    };
    return options;
}

void Tfrm_Main::newRecords() {
    // One record after the other, until the form is cancelled.
    for (;;) {
        int ravaru = 0;
        int year = beall().ev;
        if (!editRecord(true, ravaru, year, editOptions()))
            return;
        refreshAndReposition(ravaru);
    }
}

void Tfrm_Main::editCurrent() {
    const QSqlRecord record = currentRecord();
    int ravaru = record.value(QStringLiteral("ravaru")).toInt();
    int year = record.value(QStringLiteral("ev")).toInt();
    if (editRecord(false, ravaru, year, editOptions()))
        refreshAndReposition(ravaru);
}

void Tfrm_Main::searchInDetail() {
    if (const std::optional<int> hit = detailedSearch(frameGeometry(), this))
        moveToSequence(*hit);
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
