/*
 * Runs the detailed search dialog. The typed text goes to a DetailedSearchResults model that feeds
 * the result grid; on success the dialog switches to the result page and selects the first hit.
 * Each time it is shown, the dialog places itself at the main window's lower right. The Enter
 * default button follows the visible page. detailedSearch runs it modally and, after acceptance,
 * returns the current hit's sequence number.
 */
#include "entry/detailed_search.h"

#include "ui_detailed_search.h"

#include "common/app_error.h"
#include "common/dialog_parent.h"
#include "common/form_conventions.h"
#include "common/sort_column.h"
#include "common/user_interaction.h"
#include "entry/detailed_search_results.h"

namespace ravaru {

namespace {

// Distance of the dialog from the main window's right and bottom edges.
constexpr int kMargin = 25;

} // namespace

Tfrm_Keres::Tfrm_Keres(const QRect& mainWindowFrame, QWidget* parent, const QString& connection)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Keres>()), m_results(new DetailedSearchResults(this)),
      m_mainWindowFrame(mainWindowFrame), m_connection(connection) {
    m_ui->setupUi(this);
    // The dialog places itself in showEvent, so no placement is asked of the conventions.
    new FormConventions(this, FormConventions::Placement::None);
    m_ui->grdEredmeny->setModel(m_results);
    highlightSortColumn(m_ui->grdEredmeny, 0);
    // The first column fits an identifier as wide as "0000/00/00/0000", plus 16 pixels of margin.
    m_ui->grdEredmeny->setColumnWidth(
        0, m_ui->grdEredmeny->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00/0000")) + 16);
    m_ui->grdEredmeny->setColumnWidth(1, 260);
    connect(m_ui->btnKeres, &QPushButton::clicked, this, &Tfrm_Keres::search);
    connect(m_ui->btnBezar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnBezar2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnMegvan, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->grdEredmeny, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(m_ui->pcKeres, &QTabWidget::currentChanged, this, &Tfrm_Keres::pageChanged);
    // Called once by hand, because currentChanged fires only on later page changes; without it the
    // default button would not match the starting page.
    pageChanged(m_ui->pcKeres->currentIndex());
}

Tfrm_Keres::~Tfrm_Keres() = default;

void Tfrm_Keres::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Read after the base showEvent, so the size includes the window frame. For example, with the
    // main frame at left 0 and width 1000, a dialog 400 wide gets its left edge at 1000 - 400 - 25
    // = 575.
    const QSize size = frameGeometry().size();
    move(m_mainWindowFrame.left() + m_mainWindowFrame.width() - size.width() - kMargin,
         m_mainWindowFrame.top() + m_mainWindowFrame.height() - size.height() - kMargin);
    m_ui->edtKeresendo->setFocus();
}

void Tfrm_Keres::pageChanged(int page) {
    // Each page has its own default button for Enter.
    const bool results = m_ui->pcKeres->widget(page) == m_ui->tabEredmeny;
    m_ui->btnKeres->setDefault(!results);
    m_ui->btnMegvan->setDefault(results);
}

bool Tfrm_Keres::search() {
    // A rejected query leaves the dialog on the search page with the model emptied, and "Megvan"
    // keeps its state.
    try {
        m_results->search(m_ui->edtKeresendo->text(), m_connection);
    } catch (const AppError& error) {
        ui().showError(error.message());
        return false;
    }
    // An empty result is reported like an error, and the search page stays in front.
    if (m_results->rowCount() == 0) {
        ui().showError(QStringLiteral("Nincs ilyen sor, keresés sikertelen"));
        return false;
    }
    m_ui->btnMegvan->setEnabled(true);
    m_ui->pcKeres->setCurrentWidget(m_ui->tabEredmeny);
    // Selecting row 0 makes it current, so "Megvan" or Enter accepts it right away.
    m_ui->grdEredmeny->selectRow(0);
    m_ui->grdEredmeny->setFocus();
    return true;
}

std::optional<int> Tfrm_Keres::currentHit() const {
    const QModelIndex current = m_ui->grdEredmeny->currentIndex();
    // There is no current index before a successful search.
    if (!current.isValid())
        return std::nullopt;
    return m_results->sequenceNumber(current.row());
}

std::optional<int> detailedSearch(const QRect& mainWindowFrame, QWidget* parent, const QString& connection) {
    Tfrm_Keres dialog(mainWindowFrame, dialogParent(parent), connection);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.currentHit();
}

} // namespace ravaru
