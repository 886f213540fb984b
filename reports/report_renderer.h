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

    void paint(const LaidOutPage& page);

private:
    double dots(double mm) const { return mm * m_dotsPerMm; }
    QRectF dots(const QRectF& mm) const;
    void paintText(const PlacedItem& item);

    QPainter& m_painter;
    BarcodePainter m_barcode;
    double m_dotsPerMm;
};

} // namespace ravaru
