#pragma once

#include "reports/report_layout.h"
#include "reports/report_renderer.h"

#include <QAbstractScrollArea>
#include <optional>

namespace ravaru {

// Shows one laid-out page of a report as paper on a grey desk, drawn from the page's data at
// the chosen zoom (sharp at any size); scroll bars appear when the page is larger than the
// view.
class PreviewPageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class Zoom { WholePage, ActualSize, PageWidth };

    explicit PreviewPageView(BarcodePainter barcode, QWidget* parent = nullptr);

    void setPage(LaidOutPage page);
    // The number of the page shown; 0 before the first one has come.
    int pageNumber() const { return m_page ? m_page->number : 0; }
    void setZoom(Zoom zoom);
    Zoom zoom() const { return m_zoom; }
    // Screen pixels per pixel of the page at its own size.
    double scale() const;

Q_SIGNALS:
    // A page has been drawn on the screen.
    void pagePainted(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF pagePixels() const; // at 100 %
    void updateScrollBars();

    BarcodePainter m_barcode;
    std::optional<LaidOutPage> m_page;
    Zoom m_zoom = Zoom::WholePage;
};

} // namespace ravaru
