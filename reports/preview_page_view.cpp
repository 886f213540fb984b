/*
 * Draws one laid-out page of a report inside a scroll area. setPage and setZoom store the page and
 * the zoom mode. pagePixels turns the page's paper size in millimetres into screen pixels at 100
 * %, scale picks the zoom factor, and updateScrollBars sizes the scroll ranges from both.
 * paintEvent works out the same sizes again, centres or scrolls the sheet, hands the page to
 * ReportRenderer and then emits pagePainted.
 */
#include "reports/preview_page_view.h"

#include "reports/text_measure.h"

#include <QPainter>
#include <QScrollBar>

namespace ravaru {

namespace {

// The desk around the page, in screen pixels.
constexpr int kMargin = 12;
constexpr int kShadow = 3;

} // namespace

PreviewPageView::PreviewPageView(BarcodePainter barcode, QWidget* parent)
    : QAbstractScrollArea(parent), m_barcode(std::move(barcode)) {
    setObjectName(QStringLiteral("oldalNezet"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewPageView::setPage(LaidOutPage page) {
    // Scroll ranges depend only on paper size and zoom, so they are recomputed only for the first
    // page or for a page on different paper; every new page still starts scrolled to its top.
    const bool sizeChanged = !m_page || m_page->paperMm != page.paperMm;
    m_page = std::move(page);
    if (sizeChanged)
        updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PreviewPageView::setZoom(Zoom zoom) {
    m_zoom = zoom;
    updateScrollBars();
    viewport()->update();
}

QSizeF PreviewPageView::pagePixels() const {
    if (!m_page)
        return {};
    // There are 25.4 mm to the inch, so at 96 dpi a 210 mm wide page is 210 × 96 / 25.4 ≈ 794
    // pixels wide.
    const double dotsPerMm = viewport()->logicalDpiX() / 25.4;
    return m_page->paperMm * dotsPerMm;
}

double PreviewPageView::scale() const {
    const QSizeF page = pagePixels();
    if (page.isEmpty())
        return 1;
    // The room leaves kMargin on each side. Whole page takes the smaller of the width and height
    // ratios so that both fit, and page width takes only the width ratio. Neither goes below 0.05,
    // so a tiny viewport still draws something. For example, a 800-pixel view gives 776 pixels of
    // room, and 776 / 794 ≈ 0.977 for that page.
    const QSize room = viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
    switch (m_zoom) {
    case Zoom::ActualSize:
        return 1;
    case Zoom::PageWidth:
        return std::max(0.05, room.width() / page.width());
    case Zoom::WholePage:
        break;
    }
    return std::max(0.05, std::min(room.width() / page.width(), room.height() / page.height()));
}

void PreviewPageView::updateScrollBars() {
    const QSizeF page = pagePixels() * scale();
    const QSize view = viewport()->size();
    // The scrollable extent is the scaled page plus both margins. The range is only the excess
    // over the viewport, so it is 0 and nothing scrolls when the page fits.
    const int width = qCeil(page.width()) + 2 * kMargin;
    const int height = qCeil(page.height()) + 2 * kMargin;
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void PreviewPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PreviewPageView::paintEvent(QPaintEvent*) {
    if (!m_page)
        return;
    QPainter painter(viewport());
    const double zoom = scale();
    const QSizeF page = pagePixels() * zoom;
    const QSize view = viewport()->size();
    // A page narrower than the view sits in the middle; a larger one scrolls.
    const double left = page.width() + 2 * kMargin < view.width() ? (view.width() - page.width()) / 2
                                                                  : kMargin - horizontalScrollBar()->value();
    const double top = page.height() + 2 * kMargin < view.height() ? (view.height() - page.height()) / 2
                                                                   : kMargin - verticalScrollBar()->value();
    const QRectF sheet(QPointF(left, top), page);
    // The shadow is filled first, offset by kShadow, and the white sheet is painted over it,
    // leaving a dark strip along the right and bottom edges.
    painter.fillRect(sheet.translated(kShadow, kShadow), QColor(0, 0, 0, 90));
    painter.fillRect(sheet, Qt::white);

    // Clipping keeps items from spilling onto the desk. After the translate and scale, the
    // renderer's coordinates are in dots of the measuring resolution, with the sheet's top-left
    // corner at the origin.
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    // Drawn at the resolution the texts were measured at, scaled down to the screen.
    const double fine = viewport()->logicalDpiX() / TextMeasure::kDotsPerInch;
    painter.scale(zoom * fine, zoom * fine);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    ReportRenderer(painter, m_barcode, TextMeasure::kDotsPerInch).paint(*m_page);
    painter.end();
    Q_EMIT pagePainted(m_page->number);
}

} // namespace ravaru
