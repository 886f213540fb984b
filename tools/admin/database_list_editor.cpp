/*
 * Keeps the list of known data folders stored in the settings file, and archives or restores any
 * one of them. DatabaseListEditor holds the entries in a QStandardItemModel and shows them through
 * a sort proxy, so each command first maps the grid's current row back to a model row.
 * DatabaseEntryDialog edits one entry's name and folder and keeps the rest of the row unchanged.
 * When the editor closes, it writes the rows back in the order they are shown. backUpStore and
 * restoreStore run their ZIP work through runWithProgress, and restoreStore closes and later
 * reopens the program's own connection when the folder being restored is that store.
 */
#include "tools/admin/database_list_editor.h"

#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/connection.h"
#include "common/db_location.h"
#include "common/form_conventions.h"
#include "common/ini_file.h"
#include "common/sort_column.h"
#include "common/statements.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "tools/admin/archive_commands.h"
#include "tools/archive/archive_store.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravaru {

namespace {

enum Column { NameColumn, FolderColumn };

const QString kArchiveError = QStringLiteral("Hiba az archiválás közben\r\n");

} // namespace

// m_row keeps the whole row that was passed in, so that row() returns the row's id together with
// the edited text.
DatabaseEntryDialog::DatabaseEntryDialog(const DatabaseListRow& row, QWidget* parent)
    : QDialog(parent), m_row(row), m_name(new QLineEdit(row.adatbazisNev, this)),
      m_folder(new QLineEdit(row.utvonal, this)) {
    setObjectName(QStringLiteral("frm_AdatbazisokBDE_Szerkeszt"));
    setWindowTitle(QStringLiteral("Adatbázis"));
    m_name->setObjectName(QStringLiteral("adatbazis_nev"));
    m_name->setMaxLength(50);
    m_folder->setObjectName(QStringLiteral("utvonal"));
    m_folder->setMaxLength(255);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    cancel->setObjectName(QStringLiteral("Megsem"));
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("Tallozas"));
    browse->setText(QStringLiteral("…"));
    // With auto default off, no button takes over Enter when it gets focus; keyPressEvent decides
    // what Enter does instead.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("megjelenített név"), this));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("elérési útvonal"), this));
    auto* folderLine = new QHBoxLayout;
    folderLine->addWidget(m_folder);
    folderLine->addWidget(browse);
    layout->addLayout(folderLine);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setTabOrder(m_name, m_folder);
    setTabOrder(m_folder, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, browse);
    resize(480, sizeHint().height());

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QToolButton::clicked, this, &DatabaseEntryDialog::browse);
    new FormConventions(this);
}

DatabaseListRow DatabaseEntryDialog::row() const {
    DatabaseListRow row = m_row;
    row.adatbazisNev = m_name->text();
    row.utvonal = m_folder->text();
    return row;
}

// Enter on a button clicks that button. Anywhere else it only moves focus to the next field, so
// Enter in the name field goes on to the folder field rather than accepting the dialog.
void DatabaseEntryDialog::keyPressEvent(QKeyEvent* event) {
    if (isPlainEnter(event)) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DatabaseEntryDialog::browse() {
    const QString chosen = ui().folderName(QStringLiteral("Adatbázis útvonal"), m_folder->text());
    // An empty choice means the folder dialog was cancelled, and the field is left as it was. A
    // chosen folder is stored with forward slashes: C:\adat becomes C:/adat.
    if (!chosen.isEmpty())
        m_folder->setText(QDir::fromNativeSeparators(chosen));
}

DatabaseListEditor::DatabaseListEditor(QWidget* parent)
    : QDialog(parent), m_model(new QStandardItemModel(0, 2, this)), m_sorted(new QSortFilterProxyModel(this)),
      m_grid(new QTableView(this)), m_counter(new QLabel(this)) {
    setObjectName(QStringLiteral("frm_AdatbazisokBDE"));
    setWindowTitle(QStringLiteral("Adatbázisok"));
    m_model->setHorizontalHeaderLabels({QStringLiteral("adatbázis"), QStringLiteral("elérési útvonal")});
    m_sorted->setSourceModel(m_model);
    // Case-sensitive sorting that ignores the locale sorts by plain character codes, so "Zeta"
    // comes before "alfa".
    m_sorted->setSortCaseSensitivity(Qt::CaseSensitive);
    m_sorted->setSortLocaleAware(false);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_sorted);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->verticalHeader()->hide();
    m_grid->setItemDelegate(new SortColumnDelegate(m_grid));

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* menu = new QMenu(this);
    // Each action is added to the dialog so that its shortcut works anywhere in the window, and it
    // is also placed on the toolbar. It goes into the context menu too unless inMenu is false, as
    // it is for the backup and restore actions.
    const auto command = [this, bar, menu](const char* name, const QString& text, const QKeySequence& key,
                                           auto slot, bool inMenu = true) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        bar->addAction(action);
        if (inMenu)
            menu->addAction(action);
        return action;
    };
    command("aUj", QStringLiteral("Új"), QKeySequence(Qt::Key_Insert), &DatabaseListEditor::addRow);
    command("aSzerkeszt", QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2),
            &DatabaseListEditor::editCurrentRow);
    command("aTorol", QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
            &DatabaseListEditor::deleteCurrentRow);
    bar->addSeparator();
    menu->addSeparator();
    command("aTeszt", QStringLiteral("Teszt"), QKeySequence(Qt::CTRL | Qt::Key_T),
            &DatabaseListEditor::testCurrentRow);
    bar->addSeparator();
    command("aArchival", QStringLiteral("Bizt.mentés"), {}, &DatabaseListEditor::backUpCurrentRow, false)
        ->setToolTip(QStringLiteral("Biztonsági mentés"));
    command("aVisszaallit", QStringLiteral("Visszaállítás"), {}, &DatabaseListEditor::restoreCurrentRow,
            false)
        ->setToolTip(QStringLiteral("Adatbázis visszaállítása archívumból"));
    bar->addSeparator();
    menu->addSeparator();
    command("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape), &DatabaseListEditor::close);

    auto* title = new QLabel(QStringLiteral("Adatbázisok"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(m_counter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(title);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
    resize(640, 360);

    // Rows are added to the model in file order; sortBy then fixes the shown order, and the first
    // shown row becomes the current one.
    for (const DatabaseListRow& row : loadDatabaseRows(IniFile(appPaths().settingsFile))) {
        m_model->insertRow(m_model->rowCount());
        setRow(m_model->rowCount() - 1, row);
    }
    sortBy(NameColumn);
    if (m_sorted->rowCount() > 0)
        m_grid->setCurrentIndex(m_sorted->index(0, 0));
    updateCounter();

    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &DatabaseListEditor::sortBy);
    connect(m_grid, &QTableView::doubleClicked, this, &DatabaseListEditor::editCurrentRow);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &DatabaseListEditor::updateCounter);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& pos) { menu->popup(m_grid->viewport()->mapToGlobal(pos)); });
    new FormConventions(this, FormConventions::Placement::PositionAndSize);
}

// The row's id is kept in the name item's UserRole, out of view. rowAt reads it back from there.
void DatabaseListEditor::setRow(int sourceRow, const DatabaseListRow& row) {
    auto* name = new QStandardItem(row.adatbazisNev);
    name->setData(row.adatbazis, Qt::UserRole);
    m_model->setItem(sourceRow, NameColumn, name);
    m_model->setItem(sourceRow, FolderColumn, new QStandardItem(row.utvonal));
}

DatabaseListRow DatabaseListEditor::rowAt(int sourceRow) const {
    return {m_model->item(sourceRow, NameColumn)->data(Qt::UserRole).toInt(),
            m_model->item(sourceRow, NameColumn)->text(), m_model->item(sourceRow, FolderColumn)->text()};
}

// Walks the rows through the proxy, so the rows come out in the order the grid shows them. This is
// the order in which done() saves them.
QVector<DatabaseListRow> DatabaseListEditor::shownRows() const {
    QVector<DatabaseListRow> rows;
    for (int i = 0; i < m_sorted->rowCount(); ++i)
        rows.push_back(rowAt(m_sorted->mapToSource(m_sorted->index(i, 0)).row()));
    return rows;
}

// Gives -1 when the grid has no current row. Every command below returns without doing anything in
// that case.
int DatabaseListEditor::currentSourceRow() const {
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_sorted->mapToSource(current).row() : -1;
}

void DatabaseListEditor::addRow() {
    // A new entry's id is the model's row count at that moment. With 3 rows, the new entry gets id
    // 3.
    DatabaseEntryDialog dialog({int(m_model->rowCount()), {}, {}}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int row = m_model->rowCount();
    m_model->insertRow(row);
    setRow(row, dialog.row());
    // The proxy may sort the new row anywhere in the list, so the source index is mapped back
    // through the proxy to select it.
    m_grid->setCurrentIndex(m_sorted->mapFromSource(m_model->index(row, 0)));
    updateCounter();
}

void DatabaseListEditor::editCurrentRow() {
    const int row = currentSourceRow();
    if (row < 0)
        return;
    DatabaseEntryDialog dialog(rowAt(row), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setRow(row, dialog.row());
    // An edited name can move the row under the sort, so the row is selected again through the
    // proxy.
    m_grid->setCurrentIndex(m_sorted->mapFromSource(m_model->index(row, 0)));
}

void DatabaseListEditor::deleteCurrentRow() {
    const int row = currentSourceRow();
    if (row < 0)
        return;
    if (!ui().ask(QStringLiteral("Valóban töröljem az adatbázist a listából?"),
                  QStringLiteral("Megerősítés")))
        return;
    // The shown position is read before the row is removed. Afterwards the same position is
    // selected, or the last row if the list got shorter: removing shown row 3 of 4 selects row 2.
    const int shownRow = m_grid->currentIndex().row();
    m_model->removeRow(row);
    if (m_sorted->rowCount() > 0)
        m_grid->setCurrentIndex(m_sorted->index(qMin(shownRow, m_sorted->rowCount() - 1), 0));
    updateCounter();
}

void DatabaseListEditor::testCurrentRow() {
    const int row = currentSourceRow();
    if (row < 0)
        return;
    // Only checks whether the parsed location exists; the store itself is not opened.
    if (DbLocation::parse(rowAt(row).utvonal).exists())
        ui().showMessage(QStringLiteral("Adatbázis mappa elérhető"));
    else
        ui().showError(QStringLiteral("Nem létező adatbázis mappa"));
}

void DatabaseListEditor::backUpCurrentRow() {
    const int row = currentSourceRow();
    if (row >= 0)
        backUpStore(rowAt(row).utvonal, this);
}

void DatabaseListEditor::restoreCurrentRow() {
    const int row = currentSourceRow();
    if (row >= 0)
        restoreStore(rowAt(row).adatbazisNev, rowAt(row).utvonal, this);
}

// Every click sorts ascending, even a second click on the same column.
void DatabaseListEditor::sortBy(int column) {
    m_sorted->sort(column, Qt::AscendingOrder);
    highlightSortColumn(m_grid, column);
}

void DatabaseListEditor::updateCounter() {
    const QModelIndex current = m_grid->currentIndex();
    // Passes -1 as the position when no row is current.
    m_counter->setText(recordCounter(m_sorted->rowCount(), current.isValid() ? current.row() : -1));
}

void DatabaseListEditor::fitColumns() {
    // The grid width less 40 is split 23 to 77: a width of 640 gives 600, split into 138 and 462.
    const int available = m_grid->width() - 40;
    m_grid->setColumnWidth(NameColumn, qRound(available * 0.23));
    m_grid->setColumnWidth(FolderColumn, qRound(available * 0.77));
}

void DatabaseListEditor::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitColumns();
}

// Runs for accept, reject and close alike. m_written keeps the list from being written twice. If
// the write fails, the error is shown and the flag stays false, so a later call tries again; the
// dialog still closes.
void DatabaseListEditor::done(int result) {
    if (!m_written) {
        try {
            writeDatabaseRows(IniFile(appPaths().settingsFile), shownRows());
            m_written = true;
        } catch (const AppError& e) {
            ui().showError(e.message());
        }
    }
    QDialog::done(result);
}

bool backUpStore(const QString& location, QWidget* parent) {
    TBeall& settings = beall();
    // An unusable backup folder is reset to the archive folder in the shared settings and created,
    // so the next backup starts from there.
    if (!QFileInfo(settings.mentesUtvonal).isDir()) {
        ui().showError(QStringLiteral("Nem létező mentési útvonal, alapértelmezés visszaállítva."));
        settings.mentesUtvonal = appPaths().archiveFolder();
        QDir().mkpath(settings.mentesUtvonal);
    }
    QString target = ui().saveFileName(QString(), QStringLiteral("ZIP archivumok (*.zip)"),
                                       settings.mentesUtvonal + QLatin1Char('/') + proposedArchiveName());
    if (target.isEmpty())
        return false;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".zip");
    try {
        runWithProgress(
            QStringLiteral("Biztonsági mentés…"),
            [&](const ArchiveProgress& progress) {
                createArchive(DbLocation::parse(location), target, progress);
            },
            parent);
    } catch (const AppError& e) {
        ui().showError(kArchiveError + e.message());
        return false;
    }
    try {
        // The date goes to the settings file's Archive/LastArchive key, not to
        // beall().mentesDatum. A failure here is only shown to the user: the archive is already
        // written, so the function still returns true.
        IniFile(appPaths().settingsFile)
            .writeDate(QStringLiteral("Archive"), QStringLiteral("LastArchive"), Clock::today());
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
    return true;
}

bool restoreStore(const QString& name, const QString& location, QWidget* parent) {
    TBeall& settings = beall();
    // Unlike backUpStore, an unusable backup folder is not reset here; the archive folder is used
    // in its place for this restore only.
    const QString folder =
        QFileInfo(settings.mentesUtvonal).isDir() ? settings.mentesUtvonal : appPaths().archiveFolder();
    const QString archive = ui().openFileName(QStringLiteral("Visszaállítás archívumból"),
                                              QStringLiteral("ZIP archívumok (*.zip)"), folder);
    if (archive.isEmpty())
        return false;
    const DbLocation target = DbLocation::parse(location);
    if (!ui().ask(QStringLiteral("Valóban visszaállítsam a(z) %1 archívumot ebbe az adatbázisba: %2 (%3)?\r\n"
                                 "A mostani adatok előbb külön archívumba kerülnek.")
                      .arg(QDir::toNativeSeparators(archive), name, target.displayName()),
                  QStringLiteral("Megerősítés")))
        return false;
    QDir().mkpath(folder);
    // The current data are kept in a separate archive named from the current date and time to the
    // second, in the same folder the restore archive was picked from.
    const QString kept = folder + QLatin1Char('/') +
                         Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                         QStringLiteral("-visszaallitas-elott.zip");
    // The program's own connection on that store lets go of it meanwhile: an SQLite store is
    // overwritten under an exclusive lock, which a read of the list still running would hold off.
    const bool ownStore = DbLocation::parse(settings.adatbazis).displayName() == target.displayName() &&
                          Connection::isOpen(kRavaruConnection);
    if (ownStore)
        Connection::close(kRavaruConnection);
    // Reopens only what was closed. A failed reopen is shown to the user rather than thrown, so
    // the restore's own result and message still follow.
    const auto reopenOwnStore = [&] {
        if (!ownStore)
            return;
        try {
            openStore(kRavaruConnection, DbLocation::parse(settings.adatbazis));
        } catch (const AppError& e) {
            ui().showError(e.message());
        }
    };
    try {
        runWithProgress(
            QStringLiteral("Visszaállítás…"),
            [&](const ArchiveProgress& progress) {
                // Saving the current data fills the first half of the bar and the restore fills
                // the second half. For example, a restore that is half done shows 0.75. When the
                // target does not exist, nothing is saved first and the bar starts at 0.5.
                if (target.exists())
                    createArchive(target, kept, [&progress](double done) { progress(done / 2); });
                restoreArchive(archive, target, [&progress](double done) { progress(0.5 + done / 2); });
            },
            parent);
    } catch (const AppError& e) {
        // The store is reopened before the error is shown, both when the restore fails and when it
        // succeeds.
        reopenOwnStore();
        ui().showError(QStringLiteral("Hiba a visszaállítás közben\r\n") + e.message());
        return false;
    }
    reopenOwnStore();
    ui().showMessage(QStringLiteral("Az adatbázis visszaállítva. Az előző adatok archívuma: %1")
                         .arg(QDir::toNativeSeparators(kept)));
    return true;
}

} // namespace ravaru
