/*
 * Shows the history journal in a read-only grid filled from history::journal, using a filter built
 * from two date pickers and two combo boxes. The grid's model can be handed to the delimited
 * export. Each refresh clears the model and appends one row of eight text cells per history item,
 * in the order of kColumns, with the item's change texts joined into the last cell. The
 * constructor runs the first refresh itself. showHistoryJournal opens the window only when
 * beall().rendszergazda is set.
 */
#include "tools/dialogs/history_journal.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/form_conventions.h"
#include "common/user_interaction.h"
#include "data/history_read.h"
#include "data/model_row_source.h"
#include "tools/dialogs/delimited_export_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace ravaru {

namespace {

// Header labels in cell order. refresh fills each row with exactly these eight cells, so a new
// column needs both a label here and a cell there.
const QStringList kColumns{QStringLiteral("Sor"),         QStringLiteral("Időpont"),
                           QStringLiteral("Felhasználó"), QStringLiteral("Gép"),
                           QStringLiteral("Művelet"),     QStringLiteral("Tábla"),
                           QStringLiteral("Kulcs"),       QStringLiteral("Változások")};
// First entry of both combo boxes. When index 0 is selected, the filter receives an empty string
// instead of this text.
const QString kAll = QStringLiteral("(mind)");

QDateEdit* datePicker(const QString& name, const QDate& day, QWidget* parent) {
    auto* picker = new QDateEdit(day, parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    return picker;
}

// Auto-default is off, so a focused button does not become the one that Enter presses.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

Tfrm_Naplo::Tfrm_Naplo(QString connection, QWidget* parent)
    : QDialog(parent), m_connection(std::move(connection)) {
    setObjectName(QStringLiteral("frm_Naplo"));
    setWindowTitle(QStringLiteral("Napló"));
    new FormConventions(this, FormConventions::Placement::PositionAndSize);

    // The default period runs from one month before today through today.
    const QDate today = Clock::today();
    m_from = datePicker(QStringLiteral("dtTol"), today.addMonths(-1), this);
    m_to = datePicker(QStringLiteral("dtIg"), today, this);
    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("cbFelhasznalo"));
    m_user->addItem(kAll);
    m_user->addItems(history::historyUsers(m_connection));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cbFajta"));
    m_kind->addItem(kAll);
    m_kind->addItems(history::kindTexts());

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Időszak"), this));
    filterRow->addWidget(m_from);
    filterRow->addWidget(new QLabel(QStringLiteral("–"), this));
    filterRow->addWidget(m_to);
    filterRow->addWidget(new QLabel(QStringLiteral("Felhasználó"), this));
    filterRow->addWidget(m_user);
    filterRow->addWidget(new QLabel(QStringLiteral("Művelet"), this));
    filterRow->addWidget(m_kind);
    QPushButton* filter = button(QStringLiteral("btnSzur"), QStringLiteral("Szűr"), this);
    filterRow->addWidget(filter);
    filterRow->addStretch();

    m_model = new QStandardItemModel(0, static_cast<int>(kColumns.size()), this);
    m_model->setHorizontalHeaderLabels(kColumns);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdNaplo"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QHBoxLayout;
    QPushButton* exportButton = button(QStringLiteral("btnExport"), QStringLiteral("Export"), this);
    QPushButton* close = button(QStringLiteral("btnBezar"), QStringLiteral("Bezár"), this);
    buttons->addStretch();
    buttons->addWidget(exportButton);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(900, 500);

    connect(filter, &QPushButton::clicked, this, [this] {
        try {
            refresh();
        } catch (const AppError& error) {
            ui().showError(error.message());
        }
    });
    connect(exportButton, &QPushButton::clicked, this, &Tfrm_Naplo::exportLines);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // This first read runs outside the try block of the Szűr handler, so an error here leaves the
    // constructor as an exception.
    refresh();
}

void Tfrm_Naplo::refresh() {
    // The date pickers give the period ends as they are set. A user or kind is passed only when an
    // entry after the first is selected.
    history::JournalFilter filter{m_from->date(), m_to->date(),
                                  m_user->currentIndex() > 0 ? m_user->currentText() : QString(),
                                  m_kind->currentIndex() > 0 ? m_kind->currentText() : QString()};
    const QList<history::Item> items = history::journal(filter, m_connection);
    // Clearing before appending makes each refresh replace the lines rather than add to them.
    m_model->removeRows(0, m_model->rowCount());
    for (const history::Item& item : items) {
        QStringList changes;
        // Each change is rendered with its item's table, then all are joined with "; " into the
        // last column.
        for (const history::Change& change : item.changes)
            changes.append(history::changeText(item.table, change));
        const QStringList cells{QString::number(item.number),
                                history::shownTime(item.time),
                                item.user,
                                item.host,
                                item.kind,
                                item.table,
                                item.key,
                                changes.join(QStringLiteral("; "))};
        QList<QStandardItem*> row;
        for (const QString& cell : cells)
            row.append(new QStandardItem(cell));
        m_model->appendRow(row);
    }
    // Columns are resized after every refresh to fit the new content.
    m_grid->resizeColumnsToContents();
}

void Tfrm_Naplo::exportLines() {
    // The export reads the model as it stands, so only the lines of the last refresh are written.
    // "Naplo.csv" is proposed as given, without a folder.
    ModelRowSource rows(*m_model);
    exportRows(rows, QStringLiteral("Naplo.csv"), this);
}

void showHistoryJournal(const QString& connection, QWidget* parent) {
    // The rights check happens before the window is built, so no history is read for a user
    // without the right.
    if (!beall().rendszergazda)
        throw AppError(QStringLiteral("Nincs jogosultság a művelethez."));
    Tfrm_Naplo window(connection, parent);
    window.exec();
}

} // namespace ravaru
