/*
 * Shows a modal list whose rows are read with SQL built from the description, the current sort
 * field and a search condition. Inserts, edits and deletes go through MasterRowsTable, and each
 * one is followed by a reload that picks the current row by key or by a fallback row number. The
 * search box drives both a database condition, when search fields are described, and a jump to the
 * first row matching the sort field. The grid and the search box are event-filtered: typing in the
 * grid moves into the search, arrow keys move back, and a resize refits the columns. In choose
 * mode Elfogad and a double-click record a MasterChoice and accept; in browse mode a double-click
 * edits.
 */
#include "master/master_list_window.h"

#include "ui_master_list_window.h"

#include "common/app_error.h"
#include "common/form_conventions.h"
#include "common/nullable.h"
#include "common/sort_column.h"
#include "common/sql_text.h"
#include "common/statements.h"
#include "common/text_routines.h"
#include "common/user_interaction.h"
#include "data/schema.h"
#include "master/master_edit_dialog.h"
#include "master/master_list_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

namespace ravaru {

namespace {

const QString kDeleteQuestion = QStringLiteral("Valóban töröljem a sort?");
const QString kDeleteCaption = QStringLiteral("Megerősítés");
const QString kNothingToDelete = QStringLiteral("A lista üres, nincs törölhető sor.");

} // namespace

// m_table is built from m_description, which is declared before it, so the description is already
// moved in when the table reads it.
MasterListWindow::MasterListWindow(ListDescription description, bool choose, QWidget* parent)
    : QDialog(parent), m_description(std::move(description)), m_choose(choose),
      m_ui(std::make_unique<Ui::MasterListWindow>()), m_table(m_description),
      m_sortField(m_description.initialOrder), m_condition(m_description.baseCondition) {
    m_ui->setupUi(this);
    setObjectName(m_description.formName);
    setWindowTitle(m_description.title);
    m_ui->lblCim->setText(m_description.caption + QStringLiteral("  "));
    new FormConventions(this, FormConventions::Placement::PositionAndSize);

    m_ui->aTorol->setText(m_description.deleteText);
    m_ui->aTorol->setToolTip(m_description.deleteHint);
    // Return and Enter both trigger Elfogad. The action is hidden and disabled in browse mode, so
    // its shortcuts do nothing there.
    m_ui->aElfogad->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_ui->aElfogad->setVisible(m_choose);
    m_ui->aElfogad->setEnabled(m_choose);
    addAction(m_ui->aKereso); // Ctrl+F works even where the context menu lacks "Kereső"
    setIcons();

    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("lblSzamlalo"));
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setMinimumWidth(100);
    m_ui->StatusBar1->addWidget(m_counter);

    // The model keeps its own copy of the description's column list.
    m_model = new MasterListModel(m_description.columns, this);
    QTableView* view = m_ui->grdLista;
    view->setModel(m_model);
    // With HeaderClick::Nothing the header takes no clicks; headerClicked checks the same setting
    // again.
    view->horizontalHeader()->setSectionsClickable(m_description.headerClick != HeaderClick::Nothing);
    // The grid and the search box are filtered for resize and key handling in eventFilter.
    view->installEventFilter(this);
    m_ui->Edit1->installEventFilter(this);
    buildContextMenu();

    connect(m_ui->aUj, &QAction::triggered, this, &MasterListWindow::addRow);
    connect(m_ui->aSzerkeszt, &QAction::triggered, this, &MasterListWindow::editCurrentRow);
    connect(m_ui->aTorol, &QAction::triggered, this, &MasterListWindow::deleteCurrentRow);
    connect(m_ui->aKereso, &QAction::triggered, m_ui->Edit1, [this] { m_ui->Edit1->setFocus(); });
    connect(m_ui->aElfogad, &QAction::triggered, this, &MasterListWindow::acceptCurrentRow);
    connect(m_ui->aBezar, &QAction::triggered, this, &QDialog::reject);
    connect(view, &QTableView::doubleClicked, this, &MasterListWindow::gridDoubleClicked);
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &MasterListWindow::headerClicked);
    // The counter updates whenever the current row changes, as well as at the end of each reload.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MasterListWindow::updateCounter);
    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &MasterListWindow::searchFor);

    // The first read has no key to keep, so row 0 becomes current. An AppError thrown here leaves
    // the constructor.
    reload(std::nullopt, 0);
    showSortField();
    m_ui->Edit1->setFocus();
}

MasterListWindow::~MasterListWindow() = default;

QToolBar* MasterListWindow::toolBar() const {
    return m_ui->tbParancsok;
}

QTableView* MasterListWindow::grid() const {
    return m_ui->grdLista;
}

QAction* MasterListWindow::acceptAction() const {
    return m_ui->aElfogad;
}

// The base hook does nothing; a subclass can adjust each edit dialog before it runs.
void MasterListWindow::prepareEditDialog(MasterEditDialog&) {}

void MasterListWindow::setIcons() {
    const QStyle* look = style();
    m_ui->aUj->setIcon(look->standardIcon(QStyle::SP_FileIcon));
    m_ui->aSzerkeszt->setIcon(look->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_ui->aTorol->setIcon(look->standardIcon(QStyle::SP_TrashIcon));
    m_ui->aElfogad->setIcon(look->standardIcon(QStyle::SP_DialogOkButton));
    m_ui->aBezar->setIcon(look->standardIcon(QStyle::SP_DialogCloseButton));
}

// Context menu entries are the object names of actions. An empty name adds a separator, and a name
// with no matching child action is skipped.
void MasterListWindow::buildContextMenu() {
    for (const QString& name : m_description.contextMenu) {
        if (name.isEmpty()) {
            auto* separator = new QAction(this);
            separator->setSeparator(true);
            m_ui->grdLista->addAction(separator);
        } else if (auto* action = findChild<QAction*>(name)) {
            m_ui->grdLista->addAction(action);
        }
    }
}

void MasterListWindow::moveToKey(int key) {
    // A key not found in the rows gives a negative row, which leaves the current row unchanged.
    const int row = rowOfKey(m_model->rows(), m_description.keyField, key);
    if (row >= 0)
        setCurrentRow(row);
}

void MasterListWindow::moveToNameStarting(const QString& text) {
    // false tells searchRow to treat the name field as text, not as a number field.
    if (const std::optional<int> row = searchRow(m_model->rows(), m_description.nameField, false, text))
        setCurrentRow(*row);
}

bool MasterListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->grdLista) {
        // Columns are refitted on each resize so their shares follow the grid's width.
        if (event->type() == QEvent::Resize)
            fitColumns();
        else if (event->type() == QEvent::KeyPress && handleGridKey(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (watched == m_ui->Edit1) {
        // Selecting all on focus means the next typed text replaces the previous search.
        if (event->type() == QEvent::FocusIn)
            m_ui->Edit1->selectAll();
        else if (event->type() == QEvent::KeyPress && handleSearchKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool MasterListWindow::handleGridKey(const QKeyEvent* key) {
    const QString typed = key->text();
    // Only a single character accepted by startsSearch, typed without Ctrl, Alt or Meta, starts a
    // search; other keys stay with the grid.
    const bool commandKey = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (commandKey || typed.size() != 1 || !startsSearch(typed.front()))
        return false;
    m_ui->Edit1->setFocus();
    // The text is lowercased, so typing "K" puts "k" in the box. setText emits textChanged, so
    // searchFor runs at once. The cursor then moves to the end so that further keys append.
    m_ui->Edit1->setText(typed.toLower());
    m_ui->Edit1->end(false);
    return true;
}

// Navigation keys in the search box hand focus to the grid and are consumed, so the first press
// only moves the focus and does not move the row.
bool MasterListWindow::handleSearchKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        m_ui->grdLista->setFocus();
        return true;
    default:
        return false;
    }
}

void MasterListWindow::searchFor(const QString& text) {
    // With search fields described, the text becomes a contains condition, and an empty text
    // restores the base condition. The rows are then read again onto row 0; a failed read is shown
    // and stops here.
    if (!m_description.searchFields.isEmpty()) {
        m_condition = text.isEmpty() ? m_description.baseCondition
                                     : containsCondition(m_description.searchFields, text);
        if (!reloadReported(std::nullopt, 0))
            return;
    }
    // A text that fits no row of the sort field, a number field's included, leaves the row.
    if (const std::optional<int> row =
            searchRow(m_model->rows(), m_sortField, isNumberField(m_sortField), text))
        setCurrentRow(*row);
}

// Resort re-reads the rows ordered by the clicked column's field and keeps the same key current.
// Any other mode besides Nothing only moves the focus back.
void MasterListWindow::headerClicked(int column) {
    if (m_description.headerClick == HeaderClick::Nothing)
        return;
    if (m_description.headerClick == HeaderClick::Resort && column >= 0 &&
        column < m_description.columns.size()) {
        const std::optional<int> key = currentKey();
        m_sortField = m_description.columns.at(column).field;
        reloadReported(key, 0);
        showSortField();
    }
    // Focus returns to the search box, so typing next searches in the new sort field.
    m_ui->Edit1->setFocus();
}

void MasterListWindow::gridDoubleClicked() {
    if (m_choose)
        acceptCurrentRow();
    else
        editCurrentRow();
}

void MasterListWindow::addRow() {
    // An empty value map with no key opens a blank dialog that inserts.
    runEditDialog({}, std::nullopt);
}

void MasterListWindow::editCurrentRow() {
    const int row = currentRow();
    // With no current row, a table-backed list opens the add dialog instead; other row kinds do
    // nothing.
    if (row < 0) {
        if (m_description.rowsKind == ListRowsKind::Table)
            addRow();
        return;
    }
    QVariantMap values;
    // Only the dialog's fields are copied from the model row. The current key makes the dialog
    // update rather than insert.
    for (const EditField& field : m_description.dialogFields)
        values.insert(field.field, m_model->rows().value(row, field.field));
    runEditDialog(values, currentKey());
}

void MasterListWindow::runEditDialog(const QVariantMap& values, std::optional<int> originalKey) {
    MasterEditDialog dialog(m_description, m_table, values, originalKey, this);
    prepareEditDialog(dialog);
    // After a store the list is read again onto the stored key. If that key is outside the current
    // condition, the previous row number is used instead.
    if (dialog.exec() == QDialog::Accepted)
        reloadReported(dialog.storedKey(), currentRow());
}

void MasterListWindow::deleteCurrentRow() {
    const int row = currentRow();
    const bool table = m_description.rowsKind == ListRowsKind::Table;
    // A non-table list with no row returns silently. A table-backed list still asks and then
    // reports that the list is empty.
    if (row < 0 && !table)
        return;
    if (!ui().ask(kDeleteQuestion, kDeleteCaption))
        return;
    if (row < 0) {
        ui().showError(kNothingToDelete);
        return;
    }
    try {
        // currentKey has a value here because row is not negative.
        m_table.remove(*currentKey());
    } catch (const AppError& error) {
        ui().showError(error.message());
    }
    // The list is read again even after a reported error. A table list keeps the row number
    // clamped to the new end, so deleting row 4 of 5 lands on row 3; other kinds go back to row 0.
    reloadReported(std::nullopt, table ? row : 0);
}

void MasterListWindow::acceptCurrentRow() {
    const int row = currentRow();
    if (row < 0) {
        // An empty table offers "nothing" as its choice; an empty search result offers none.
        if (m_description.rowsKind == ListRowsKind::Table) {
            // A choice of key 0 with an empty name stands for nothing chosen from an empty table.
            m_choice = MasterChoice{0, QString()};
            accept();
        }
        return;
    }
    // The key and name are read with 0 and an empty text as fallbacks when the row's values are
    // null or unusable.
    m_choice = MasterChoice{integerOr(m_model->rows().value(row, m_description.keyField), 0),
                            textOr(m_model->rows().value(row, m_description.nameField), QString())};
    accept();
}

void MasterListWindow::reload(std::optional<int> key, int fallbackRow) {
    // The SQL uses the current condition and sort field, plus the key field, every time the rows
    // are read.
    m_model->setRows(
        readRows(listSql(m_description.table, m_condition, m_sortField, m_description.keyField)));
    // rowOfKey finds the key's row in the new rows. When the key is absent, fallbackRow is clamped
    // into range, so 7 with 5 rows becomes 4.
    int row = key ? rowOfKey(m_model->rows(), m_description.keyField, *key) : -1;
    if (row < 0)
        row = std::clamp(fallbackRow, 0, m_model->rowCount() - 1);
    setCurrentRow(row);
    updateCounter();
}

bool MasterListWindow::reloadReported(std::optional<int> key, int fallbackRow) {
    try {
        reload(key, fallbackRow);
        return true;
    } catch (const AppError& error) {
        ui().showError(error.message());
        return false;
    }
}

int MasterListWindow::currentRow() const {
    const QModelIndex current = m_ui->grdLista->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::optional<int> MasterListWindow::currentKey() const {
    const int row = currentRow();
    if (row < 0)
        return std::nullopt;
    // A key value that integerOr cannot read falls back to 0.
    return integerOr(m_model->rows().value(row, m_description.keyField), 0);
}

void MasterListWindow::setCurrentRow(int row) {
    // Out-of-range rows, including -1, are ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    QTableView* view = m_ui->grdLista;
    const QModelIndex index = m_model->index(row, 0);
    // The whole row is selected and scrolled into view. Setting the current index emits
    // currentRowChanged, which also updates the counter.
    view->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

void MasterListWindow::updateCounter() {
    m_counter->setText(recordCounter(m_model->rowCount(), currentRow()));
}

void MasterListWindow::fitColumns() {
    QVector<double> shares;
    for (const ListColumn& column : m_description.columns)
        shares.append(column.widthShare);
    // columnWidths turns each column's widthShare into pixels from the grid's current width.
    const QVector<int> widths = columnWidths(m_ui->grdLista->width(), shares);
    for (int column = 0; column < widths.size(); ++column)
        m_ui->grdLista->setColumnWidth(column, widths.at(column));
}

void MasterListWindow::showSortField() {
    highlightSortColumn(m_ui->grdLista, m_model->columnOf(m_sortField));
}

// A field the schema does not describe counts as text. Any described type other than Char counts
// as a number, which changes how searchFor matches.
bool MasterListWindow::isNumberField(const QString& field) const {
    const schema::Table* table = schema::table(m_description.table);
    const schema::Field* described = table ? table->field(field) : nullptr;
    return described && described->type != schema::FieldType::Char;
}

} // namespace ravaru
