#pragma once

#include "reports/preview_pages.h"
#include "reports/report_definition.h"
#include "reports/report_renderer.h"

#include <QDialog>

class QAction;
class QLabel;
class QPrinter;
class QToolBar;

namespace ravaru {

class PreviewLayout;
class PreviewPageView;
class RowSource;

// The modal preview window of a report, titled with the report's title. It opens at once and
// shows the first page as soon as it is laid out; the later pages are laid out while the user
// looks, and the page counter grows with them ("1 / 37…", the final count when complete).
// First, previous, next and last page (also Home, PgUp, PgDn, End), whole page, 100 % and page
// width, the printer setup (printer, orientation, copies, page range), printing on the printer
// set up, which closes the window as accepted, "Mentés PDF-be..." and closing (Esc).
class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    PreviewWindow(const ReportDefinition& definition, RowSource& source, QPrinter& printer,
                  const BarcodePainter& barcode = {}, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The number of the page shown (0 before the first has come), and of the pages laid out.
    int currentPage() const;
    int pageCount() const { return m_pages.count(); }
    bool layoutFinished() const;
    // The bytes the laid-out pages are kept in (in a temporary file).
    qint64 storedPageBytes() const { return m_pages.storedBytes(); }
    PreviewPageView* pageView() const { return m_view; }

    void showPage(int number);

Q_SIGNALS:
    // The layout is complete (or stopped by an error) with this many pages.
    void pagesComplete(int count);

private:
    QAction* addAction(QToolBar* bar, const QString& name, const QString& text, const QIcon& icon = {});
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void pagesAdded(int count);
    void updateControls();
    void setUpPrinter();
    void print();
    void saveAsPdf();

    const ReportDefinition& m_definition;
    QPrinter& m_printer;
    BarcodePainter m_barcode;
    PreviewPages m_pages;
    PreviewLayout* m_layout = nullptr;
    PreviewPageView* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_print = nullptr;
    QAction* m_save = nullptr;
    bool m_followLast = false; // "last page" pressed before the layout was complete
};

} // namespace ravaru
