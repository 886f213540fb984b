/*
 * Builds the clients list window from the clients description and adds its output commands.
 * addPrintCommands, called from the constructor, makes one disabled action per command of
 * kPrintCommands and puts them in a popup menu on a toolbar button placed before the accept
 * action, and among the grid's actions. setOutputs later finds those actions by object name,
 * enables each one whose output function is given and connects it to that function through
 * runCommand. prepareEditDialog makes the edit dialog fill an empty city from the postcode
 * directory when the postcode field is left.
 */
#include "master/client_list.h"

#include "common/app_error.h"
#include "common/command_boundary.h"
#include "common/user_interaction.h"
#include "master/master_edit_dialog.h"
#include "master/postcode_directory.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace ravaru {

namespace {

// One output command: object name, menu text and shortcut; an entry with a null name stands for a
// separator.
struct PrintCommand {
    const char* name;
    const char16_t* text;
    QKeyCombination keys;
};

// The output commands of the list; each is added disabled and enabled by the part that
// carries it out.
const PrintCommand kPrintCommands[] = {
    {"aNyomtatas", u"Nyomtatás", Qt::CTRL | Qt::Key_P},
    {"aNyomtatasiKep", u"Nyomtatási kép", Qt::CTRL | Qt::Key_K},
    {"aExcel", u"Excelbe... (CSV)", Qt::CTRL | Qt::Key_E},
    {"aHtml", u"HTML export", Qt::CTRL | Qt::Key_H},
    {nullptr, nullptr, {}},
    {"aBoritek", u"Boríték nyomtatás", Qt::CTRL | Qt::Key_I},
    {"aAjanlott", u"Ajánlott postai szelvény kitöltés", Qt::SHIFT | Qt::CTRL | Qt::Key_I},
};

// A new separator action owned by parent, for a menu, toolbar or widget action list.
QAction* separator(QObject* parent) {
    auto* action = new QAction(parent);
    action->setSeparator(true);
    return action;
}

} // namespace

Tfrm_TorzsUgyfel::Tfrm_TorzsUgyfel(bool choose, QWidget* parent)
    : MasterListWindow(clientDescription(), choose, parent) {
    addPrintCommands();
}

void Tfrm_TorzsUgyfel::addPrintCommands() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuNyomtatas"));
    QList<QAction*> entries;
    for (const PrintCommand& command : kPrintCommands) {
        // Separators go only into the entry lists; they are not added to the window and get no
        // name.
        if (!command.name) {
            entries.append(separator(this));
            continue;
        }
        auto* action = new QAction(QString::fromUtf16(command.text), this);
        action->setObjectName(QString::fromLatin1(command.name));
        action->setShortcut(QKeySequence(command.keys));
        action->setEnabled(false);
        // Added to the window as well, so the shortcut works while the window is active, not only
        // while the menu is open.
        addAction(action);
        entries.append(action);
    }
    menu->addActions(entries);

    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnNyomtatas"));
    button->setText(QStringLiteral("Nyomtatás"));
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    // Both go in front of the accept action, the button first and the separator after it.
    toolBar()->insertWidget(acceptAction(), button);
    toolBar()->insertAction(acceptAction(), separator(this));

    // Appended after the menu took its copy of entries, so only the grid's list ends with this
    // separator, which sets the outputs off from the accept action.
    entries.append(separator(this));
    grid()->insertActions(acceptAction(), entries);
}

void Tfrm_TorzsUgyfel::setOutputs(const ClientListOutputs& outputs) {
    const auto enable = [this](const char* name, std::function<void()> run) {
        // The name must be one of kPrintCommands, since only those actions exist as children of
        // the window.
        QAction* command = findChild<QAction*>(QString::fromLatin1(name));
        command->setEnabled(true);
        connect(command, &QAction::triggered, this, [this, run = std::move(run)] { runCommand(run); });
    };
    if (outputs.gridPrint) {
        // Both commands share the one print function; the flag picks preview (true) or printing
        // (false).
        enable("aNyomtatas", [this, print = outputs.gridPrint] { print(*grid(), false); });
        enable("aNyomtatasiKep", [this, print = outputs.gridPrint] { print(*grid(), true); });
    }
    if (outputs.exportRows)
        enable("aExcel", [this, run = outputs.exportRows] { run(*grid()); });
    if (outputs.htmlExport)
        enable("aHtml", [this, run = outputs.htmlExport] { run(*grid()); });
    // The envelope and the slip are addressed to the selected client; with no client shown
    // there is no one to address.
    const auto forClient = [this](const std::function<void(int, QWidget*)>& print) {
        // The current key is read when the command is triggered, not when it is enabled, so it
        // follows the selection.
        return [this, print] {
            if (const std::optional<int> client = currentKey())
                print(*client, this);
        };
    };
    if (outputs.envelope)
        enable("aBoritek", forClient(outputs.envelope));
    if (outputs.registeredSlip)
        enable("aAjanlott", forClient(outputs.registeredSlip));
}

void Tfrm_TorzsUgyfel::prepareEditDialog(MasterEditDialog& dialog) {
    // The dialog is the connection's context, so the handler ends with the dialog; it acts only
    // when irsz is left, the dialog has a varos box and that box is empty, so a typed city is
    // never overwritten.
    connect(&dialog, &MasterEditDialog::fieldLeft, &dialog, [&dialog](const QString& field) {
        QLineEdit* city = dialog.edit(QStringLiteral("varos"));
        if (field != QLatin1String("irsz") || !city || !city->text().isEmpty())
            return;
        try {
            // No match leaves the city empty; a lookup failure is shown as an error message and
            // leaving the field goes on.
            if (const std::optional<QString> found = cityForPostcode(dialog.edit(field)->text()))
                city->setText(*found);
        } catch (const AppError& error) {
            ui().showError(error.message());
        }
    });
}

} // namespace ravaru
