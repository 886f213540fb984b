/*
 * List dialog of all users over a UserListModel that is refilled from the table after every add,
 * edit or delete. Enter, a double-click and the edit action open the edit dialog for the current
 * row. A searching character typed on the grid moves into the search box, and arrow or page keys
 * there hand focus back to the grid. reload is the single path that refills the model, picks the
 * current row and updates the counter. reloadReported shows a failed read as a message instead of
 * throwing.
 */
#include "users/user_list.h"

#include "ui_user_list.h"

#include "common/app_error.h"
#include "common/form_conventions.h"
#include "common/sort_column.h"
#include "common/statements.h"
#include "common/text_routines.h"
#include "common/user_interaction.h"
#include "users/form_support.h"
#include "users/user_edit_dialog.h"
#include "users/user_list_model.h"
#include "users/user_search.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

namespace ravaru {

namespace {

constexpr int kMarkColumnWidth = 90;

} // namespace

Tfrm_Felhasznalo::Tfrm_Felhasznalo(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Felhasznalo>()), m_model(new UserListModel(this)) {
    m_ui->setupUi(this);
    new FormConventions(this, FormConventions::Placement::PositionAndSize);
    maskPasswords(this);

    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("lblSzamlalo"));
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setMinimumWidth(100);
    m_ui->StatusBar1->addWidget(m_counter);

    QTableView* grid = m_ui->grdFelhasznalok;
    grid->setModel(m_model);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->setColumnWidth(UserListModel::Administrator, kMarkColumnWidth);
    grid->setColumnWidth(UserListModel::MasterData, kMarkColumnWidth);
    highlightSortColumn(grid, UserListModel::Code);
    // Both filters send key presses to eventFilter: the grid's to handleGridKey, the search box's
    // for the arrow and page keys.
    grid->installEventFilter(this);
    m_ui->Edit1->installEventFilter(this);

    auto* separator = new QAction(this);
    separator->setSeparator(true);
    grid->addActions({m_ui->aUjFelhasznalo, m_ui->aSzerkeszt, m_ui->aTorol, separator, m_ui->aBezar});

    connect(m_ui->aUj, &QAction::triggered, this, &Tfrm_Felhasznalo::addUser);
    connect(m_ui->aUjFelhasznalo, &QAction::triggered, this, &Tfrm_Felhasznalo::addUser);
    connect(m_ui->aSzerkeszt, &QAction::triggered, this, &Tfrm_Felhasznalo::editCurrentUser);
    connect(m_ui->aTorol, &QAction::triggered, this, &Tfrm_Felhasznalo::deleteCurrentUser);
    connect(m_ui->aBezar, &QAction::triggered, this, &QDialog::reject);
    connect(grid, &QTableView::doubleClicked, this, &Tfrm_Felhasznalo::editCurrentUser);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tfrm_Felhasznalo::updateCounter);
    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &Tfrm_Felhasznalo::searchFor);

    // This reload is not guarded, so an unreadable table throws out of the constructor, and
    // showUsers then shows the message and no dialog.
    reload(std::nullopt, 0);
    grid->setFocus();
}

Tfrm_Felhasznalo::~Tfrm_Felhasznalo() = default;

void Tfrm_Felhasznalo::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The base resize runs first, so textColumnWidths reads the grid's new width.
    const TextColumnWidths widths = textColumnWidths(m_ui->grdFelhasznalok->width());
    m_ui->grdFelhasznalok->setColumnWidth(UserListModel::Code, widths.code);
    m_ui->grdFelhasznalok->setColumnWidth(UserListModel::Name, widths.name);
}

bool Tfrm_Felhasznalo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_ui->grdFelhasznalok)
        return handleGridKey(key) || QDialog::eventFilter(watched, event);
    if (watched == m_ui->Edit1) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The key is swallowed, so the first arrow press only moves focus and does not yet
            // change the row.
            m_ui->grdFelhasznalok->setFocus();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Tfrm_Felhasznalo::handleGridKey(const QKeyEvent* key) {
    if (isPlainEnter(key)) {
        m_ui->aSzerkeszt->trigger();
        return true;
    }
    const QString typed = key->text();
    // Ctrl, Alt or Meta with a character is a command, not a search, and is left to the grid.
    const bool commandKey = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (commandKey || typed.size() != 1 || !startsSearch(typed.front()))
        return false;
    m_ui->Edit1->setFocus();
    // Setting the text fires textChanged, so searchFor runs at once: typing "K" on the grid
    // searches for "k". end(false) puts the cursor after it without a selection, so further keys
    // append.
    m_ui->Edit1->setText(typed.toLower());
    m_ui->Edit1->end(false);
    return true;
}

void Tfrm_Felhasznalo::searchFor(const QString& text) {
    const int row = firstCodeStarting(m_model->codes(), text);
    // No match (row -1) leaves the current row where it was.
    if (row >= 0)
        setCurrentRow(row);
}

void Tfrm_Felhasznalo::addUser() {
    const UserRecord fresh; // both rights off
    Tfrm_FelhasznaloSzerkeszt dialog(m_table, fresh, std::nullopt, this);
    if (dialog.exec() == QDialog::Accepted)
        reloadReported(dialog.editedUser().felhasznalo, currentRow());
}

void Tfrm_Felhasznalo::editCurrentUser() {
    const int row = currentRow();
    if (row < 0)
        return;
    const UserRecord user = m_model->user(row);
    // The code from before the edit names the row to update, so the code itself can be changed.
    Tfrm_FelhasznaloSzerkeszt dialog(m_table, user, user.felhasznalo, this);
    if (dialog.exec() == QDialog::Accepted)
        reloadReported(dialog.editedUser().felhasznalo, row);
}

void Tfrm_Felhasznalo::deleteCurrentUser() {
    const int row = currentRow();
    if (row < 0)
        return;
    if (!ui().ask(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés")))
        return;
    try {
        m_table.remove(m_model->user(row).felhasznalo);
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
    // The list is reloaded even after a failed removal, so it shows what the table holds now.
    // Deleting row 4 of 5 leaves 4 rows, and clamp moves the cursor to row 3.
    reloadReported(std::nullopt, row);
}

void Tfrm_Felhasznalo::reload(const std::optional<QString>& code, int fallbackRow) {
    m_model->setUsers(m_table.all());
    // indexOf gives -1 for a missing code, which falls back to fallbackRow.
    int row = code ? static_cast<int>(m_model->codes().indexOf(*code)) : -1;
    if (row < 0)
        row = std::clamp(fallbackRow, 0, m_model->rowCount() - 1);
    setCurrentRow(row);
    updateCounter();
}

void Tfrm_Felhasznalo::reloadReported(const std::optional<QString>& code, int fallbackRow) {
    try {
        reload(code, fallbackRow);
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
}

int Tfrm_Felhasznalo::currentRow() const {
    const QModelIndex current = m_ui->grdFelhasznalok->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Tfrm_Felhasznalo::setCurrentRow(int row) {
    // Out-of-range rows, -1 included, are ignored, and the grid keeps its current index.
    if (row < 0 || row >= m_model->rowCount())
        return;
    QTableView* grid = m_ui->grdFelhasznalok;
    // The whole row becomes the only selection; the current index sits in the Code column.
    grid->selectionModel()->setCurrentIndex(m_model->index(row, UserListModel::Code),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(m_model->index(row, UserListModel::Code));
}

void Tfrm_Felhasznalo::updateCounter() {
    // recordCounter is given -1 when no row is current.
    m_counter->setText(recordCounter(m_model->rowCount(), currentRow()));
}

void showUsers(QWidget* parent) {
    std::unique_ptr<Tfrm_Felhasznalo> form;
    // Only construction is guarded here: a failed first read ends with a message and no dialog.
    try {
        form = std::make_unique<Tfrm_Felhasznalo>(parent);
    } catch (const AppError& e) {
        ui().showError(e.message());
        return;
    }
    form->exec();
}

} // namespace ravaru
