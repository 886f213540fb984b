#pragma once

#include "reports/report_layout.h"

#include <QRectF>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace ravaru {

// Draws a barcode's value into a rectangle of the device (the barcode labels give one).
using BarcodePainter = std::function<void(QPainter& painter, const QRectF& rect, const QString& value)>;

// Paints laid-out pages on a paged device (a PDF writer, a printer), the paper's top left
// corner at the device's origin: the device must print on the full page.
class ReportRenderer {
public:
    explicit ReportRenderer(QPainter& painter, BarcodePainter barcode = {});
    // Paints in the dots of a resolution other than the device's, on a painter scaled to fit:
    // a screen draws a page at the resolution the texts were measured at, so that they are
    // placed as on paper and not spread by the screen's whole-pixel letter widths.
    ReportRenderer(QPainter& painter, BarcodePainter barcode, double dotsPerInch);

    void paint(const LaidOutPage& page);

private:
    double dots(double mm) const { return mm * m_dotsPerMm; }
    QRectF dots(const QRectF& mm) const;
    void paintText(const PlacedItem& item);

    QPainter& m_painter;
    BarcodePainter m_barcode;
    double m_dotsPerMm;
    double m_fontScale = 1; // the painting resolution over the device's
};

} // namespace ravaru
