/*
 * Builds the modal preview: toolbar actions for navigation, zoom, printer setup, printing, PDF
 * saving and closing; a PreviewPageView; and a PreviewLayout that fills m_pages from the event
 * loop. The layout's signals drive pagesAdded, which shows the first page as it arrives and keeps
 * following the newest page while m_followLast is set. Every change of page ends in
 * updateControls, which derives the label and the enabled actions from the current page, the page
 * count and whether layout has finished. Printing and saving first push the layout forward with
 * layOutUntil under a wait cursor, then paint the stored pages with paintPages.
 */
#include "reports/preview_window.h"

#include "common/app_error.h"
#include "common/user_interaction.h"
#include "reports/preview_layout.h"
#include "reports/preview_page_view.h"
#include "reports/report_output.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace ravaru {

namespace {

// Shows the wait cursor while the rest of a long report is laid out for printing or saving.
auto waitCursor() {
    // The returned guard restores the cursor when it leaves scope, including when an AppError is
    // thrown out of the guarded block.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

PreviewWindow::PreviewWindow(const ReportDefinition& definition, RowSource& source, QPrinter& printer,
                             const BarcodePainter& barcode, QWidget* parent)
    : QDialog(parent), m_definition(definition), m_printer(printer), m_barcode(barcode) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(definition.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbElonezet"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* look = style();
    m_first = addAction(bar, QStringLiteral("ElsoOldal"), QStringLiteral("Első oldal"),
                        look->standardIcon(QStyle::SP_MediaSkipBackward));
    m_previous = addAction(bar, QStringLiteral("ElozoOldal"), QStringLiteral("Előző oldal"),
                           look->standardIcon(QStyle::SP_MediaSeekBackward));
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("lblOldal"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // The minimum width fits five-digit counts plus the ellipsis, so the toolbar does not shift as
    // the count grows during layout.
    m_pageLabel->setMinimumWidth(
        m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("00000 / 00000…")));
    bar->addWidget(m_pageLabel);
    m_next = addAction(bar, QStringLiteral("KovetkezoOldal"), QStringLiteral("Következő oldal"),
                       look->standardIcon(QStyle::SP_MediaSeekForward));
    m_last = addAction(bar, QStringLiteral("UtolsoOldal"), QStringLiteral("Utolsó oldal"),
                       look->standardIcon(QStyle::SP_MediaSkipForward));
    // The bar shows text beside icons, but the four navigation buttons show icons only; their text
    // is still available as the tooltip addAction sets.
    for (QAction* navigation : {m_first, m_previous, m_next, m_last})
        qobject_cast<QToolButton*>(bar->widgetForAction(navigation))
            ->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_first->setShortcuts({QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)});
    m_previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_next->setShortcut(QKeySequence(Qt::Key_PageDown));
    m_last->setShortcuts({QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)});
    connect(m_first, &QAction::triggered, this, &PreviewWindow::firstPage);
    connect(m_previous, &QAction::triggered, this, &PreviewWindow::previousPage);
    connect(m_next, &QAction::triggered, this, &PreviewWindow::nextPage);
    connect(m_last, &QAction::triggered, this, &PreviewWindow::lastPage);
    bar->addSeparator();

    m_view = new PreviewPageView(barcode, this);
    auto* zooms = new QActionGroup(this);
    // The action group makes the three zoom actions exclusive. The initially checked action is the
    // one matching the view's current zoom, which is WholePage for a new view.
    const auto addZoom = [&](const QString& name, const QString& text, PreviewPageView::Zoom zoom) {
        QAction* action = addAction(bar, name, text);
        action->setCheckable(true);
        action->setChecked(zoom == m_view->zoom());
        zooms->addAction(action);
        // The view is the context object, so the connection ends if the view is destroyed.
        connect(action, &QAction::triggered, m_view, [this, zoom] { m_view->setZoom(zoom); });
    };
    addZoom(QStringLiteral("TeljesOldal"), QStringLiteral("Teljes oldal"), PreviewPageView::Zoom::WholePage);
    addZoom(QStringLiteral("EredetiMeret"), QStringLiteral("100 %"), PreviewPageView::Zoom::ActualSize);
    addZoom(QStringLiteral("Oldalszelesseg"), QStringLiteral("Oldalszélesség"),
            PreviewPageView::Zoom::PageWidth);
    bar->addSeparator();

    QAction* setup =
        addAction(bar, QStringLiteral("NyomtatoBeallitas"), QStringLiteral("Nyomtató beállítása..."));
    connect(setup, &QAction::triggered, this, &PreviewWindow::setUpPrinter);
    m_print = addAction(bar, QStringLiteral("Nyomtatas"), QStringLiteral("Nyomtatás"),
                        QIcon::fromTheme(QStringLiteral("document-print")));
    connect(m_print, &QAction::triggered, this, &PreviewWindow::print);
    m_save = addAction(bar, QStringLiteral("MentesPdf"), QStringLiteral("Mentés PDF-be..."),
                       look->standardIcon(QStyle::SP_DialogSaveButton));
    connect(m_save, &QAction::triggered, this, &PreviewWindow::saveAsPdf);
    bar->addSeparator();
    QAction* close = addAction(bar, QStringLiteral("Bezaras"), QStringLiteral("Bezárás"),
                               look->standardIcon(QStyle::SP_DialogCloseButton));
    connect(close, &QAction::triggered, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // The width is at least 900 pixels or the toolbar's hint, whichever is larger, but never
        // wider than the screen; the height is 90 % of the available height. For example, 1920 ×
        // 1040 available with a 700-pixel toolbar gives 900 × 936.
        resize(std::min(room.width(), std::max(bar->sizeHint().width(), 900)), room.height() * 9 / 10);
    }

    m_layout = new PreviewLayout(definition, source, m_pages, this);
    connect(m_layout, &PreviewLayout::pagesAdded, this, &PreviewWindow::pagesAdded);
    // finished is also routed to pagesAdded so that the label loses its ellipsis and the last-page
    // following ends, even when the final step added no page or an error stopped the layout.
    connect(m_layout, &PreviewLayout::finished, this, &PreviewWindow::pagesAdded);
    connect(m_layout, &PreviewLayout::finished, this, &PreviewWindow::pagesComplete);
    updateControls();
    m_view->setFocus();
    // The window is on the screen before the first page is laid out.
    QTimer::singleShot(0, m_layout, &PreviewLayout::start);
}

PreviewWindow::~PreviewWindow() = default;

QAction* PreviewWindow::addAction(QToolBar* bar, const QString& name, const QString& text,
                                  const QIcon& icon) {
    QAction* action = bar->addAction(icon, text);
    // Object names get an "a" prefix for the action and a "btn" prefix for its toolbar button,
    // built from the same base name.
    action->setObjectName(QLatin1Char('a') + name);
    action->setToolTip(text);
    bar->widgetForAction(action)->setObjectName(QStringLiteral("btn") + name);
    return action;
}

int PreviewWindow::currentPage() const {
    return m_view->pageNumber();
}

bool PreviewWindow::layoutFinished() const {
    return m_layout->isFinished();
}

void PreviewWindow::showPage(int number) {
    if (m_pages.count() == 0)
        return;
    // The requested number is clamped to the stored pages, so showPage(0) with 5 pages shows page
    // 1. Asking for the page already shown does nothing, which avoids resetting the scroll
    // position to the top.
    number = std::clamp(number, 1, m_pages.count());
    if (number == currentPage())
        return;
    m_view->setPage(m_pages.page(number - 1));
    updateControls();
}

void PreviewWindow::firstPage() {
    m_followLast = false;
    showPage(1);
}

void PreviewWindow::previousPage() {
    m_followLast = false;
    showPage(currentPage() - 1);
}

void PreviewWindow::nextPage() {
    m_followLast = false;
    showPage(currentPage() + 1);
}

void PreviewWindow::lastPage() {
    // Before the layout is complete the window follows the newest page until the last comes.
    m_followLast = !layoutFinished();
    showPage(m_pages.count());
    // updateControls is called again because showPage returns early when the last page is already
    // shown, yet the Last action still has to reflect the new m_followLast.
    updateControls();
}

void PreviewWindow::pagesAdded(int count) {
    // count is the total carried by the signal. The newest page is shown only when nothing is
    // shown yet or the user asked to follow the last page; once layout has finished, following
    // stops.
    if (currentPage() == 0 || m_followLast)
        showPage(count);
    if (layoutFinished())
        m_followLast = false;
    updateControls();
}

void PreviewWindow::updateControls() {
    const int current = currentPage();
    const int count = m_pages.count();
    const bool finished = layoutFinished();
    m_pageLabel->setText(
        QStringLiteral("%1 / %2%3").arg(current).arg(count).arg(finished ? QString() : QStringLiteral("…")));
    m_first->setEnabled(current > 1);
    m_previous->setEnabled(current > 1);
    m_next->setEnabled(current < count);
    // Last stays enabled while more pages may still come, unless the window is already following
    // them.
    m_last->setEnabled(current < count || (!finished && !m_followLast));
    m_print->setEnabled(count > 0);
    m_save->setEnabled(count > 0);
}

void PreviewWindow::setUpPrinter() {
    QPrintDialog dialog(&m_printer, this);
    dialog.setWindowTitle(QStringLiteral("Nyomtató beállítása"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile);
    // Before layout finishes, the page count is not yet known, so the upper limit is left open.
    dialog.setMinMax(1, layoutFinished() ? m_pages.count() : std::numeric_limits<int>::max());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Choosing a printer brings that printer's usual paper; the pages are laid out on the
    // report's own, so that is what they print on, turned as the user chose.
    const QPageLayout::Orientation orientation = m_printer.pageLayout().orientation();
    setUpPage(m_printer, m_definition.page);
    m_printer.setPageOrientation(orientation);
}

void PreviewWindow::print() {
    int from = 1;
    int to = std::numeric_limits<int>::max();
    // A page range from the dialog is used when it starts above 0, and to is raised to at least
    // from, so a range of 3–2 prints page 3 only. Current page prints only the page shown.
    // Otherwise everything is printed, and paintPages cuts the open end down to the count.
    if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
        from = m_printer.fromPage();
        to = std::max(from, m_printer.toPage());
    } else if (m_printer.printRange() == QPrinter::CurrentPage) {
        from = to = currentPage();
    }
    try {
        const auto guard = waitCursor();
        // Layout runs only as far as the last page wanted; for the whole report it runs to the
        // end.
        m_layout->layOutUntil(to);
        // A range that starts beyond the finished report is reported with the requested pages and
        // the real count instead of printing nothing.
        if (from > m_pages.count())
            throw AppError(QStringLiteral("A megadott oldalak (%1–%2) nincsenek meg: a kimutatás %3 oldalas.")
                               .arg(from)
                               .arg(to)
                               .arg(m_pages.count()));
        paintPages(m_pages, m_printer, from, to, m_barcode);
    } catch (const AppError& error) {
        ui().showError(error.message());
        return;
    }
    // The window closes as accepted only after a successful print; on an error it stays open.
    accept();
}

void PreviewWindow::saveAsPdf() {
    const QString path =
        ui().saveFileName(QStringLiteral("Mentés PDF-be"), QStringLiteral("PDF fájl (*.pdf)"),
                          m_definition.title + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    try {
        const auto guard = waitCursor();
        // A PDF always holds the whole report, so the layout is completed first.
        m_layout->layOutUntil(std::numeric_limits<int>::max());
        QPdfWriter writer(path);
        setUpPdfWriter(writer, m_definition);
        paintPages(m_pages, writer, 1, m_pages.count(), m_barcode);
        // Success is judged by whether a file exists at the chosen path after painting.
        if (!QFileInfo(path).isFile())
            throw AppError(QStringLiteral("A fájl nem írható: %1").arg(path));
    } catch (const AppError& error) {
        ui().showError(error.message());
    }
    // Controls are refreshed because the forced layout may have finished and added pages.
    updateControls();
}

} // namespace ravaru
