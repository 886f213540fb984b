/*
 * Draws laid-out pages whose items are placed in millimetres. Each item's millimetres are
 * multiplied by a dots-per-millimetre factor, taken either from the painter's device or from a
 * resolution passed in. With a passed-in resolution, font sizes are scaled by that resolution over
 * the device's. paint sets a thin black pen for lines, and each text item sets its own font and
 * colour between save and restore.
 */
#include "reports/report_renderer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace ravaru {

namespace {

// Lines of the layouts: a thin pen, a quarter of a millimetre.
constexpr double kLineWidthMm = 0.25;

// Left, and any value not listed, falls through to left alignment.
Qt::Alignment horizontal(TextAlign align) {
    switch (align) {
    case TextAlign::Center:
        return Qt::AlignHCenter;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

ReportRenderer::ReportRenderer(QPainter& painter, BarcodePainter barcode)
    : m_painter(painter), m_barcode(std::move(barcode)), m_dotsPerMm(painter.device()->logicalDpiX() / 25.4) {
}

ReportRenderer::ReportRenderer(QPainter& painter, BarcodePainter barcode, double dotsPerInch)
    : m_painter(painter), m_barcode(std::move(barcode)), m_dotsPerMm(dotsPerInch / 25.4),
      m_fontScale(dotsPerInch / painter.device()->logicalDpiY()) {}

QRectF ReportRenderer::dots(const QRectF& mm) const {
    return {dots(mm.left()), dots(mm.top()), dots(mm.width()), dots(mm.height())};
}

void ReportRenderer::paintText(const PlacedItem& item) {
    m_painter.save();
    QFont font = qFont(item.font);
    if (m_fontScale != 1)
        font.setPointSizeF(font.pointSizeF() * m_fontScale);
    m_painter.setFont(font);
    QPen pen = m_painter.pen();
    pen.setColor(item.font.color);
    m_painter.setPen(pen);
    const QRectF frame = dots(item.rectMm);
    const double lineHeight = dots(item.lineHeightMm);
    for (int i = 0; i < item.lines.size(); ++i) {
        // Each line gets its own band, one line height below the previous one. TextDontClip lets a
        // line run past its band instead of being cut off.
        const QRectF lineRect(frame.left(), frame.top() + i * lineHeight, frame.width(), lineHeight);
        m_painter.drawText(lineRect,
                           static_cast<int>(horizontal(item.align) | Qt::AlignTop | Qt::TextDontClip),
                           item.lines.at(i));
    }
    m_painter.restore();
}

void ReportRenderer::paint(const LaidOutPage& page) {
    m_painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(dots(kLineWidthMm));
    m_painter.setPen(pen);
    for (const PlacedItem& item : page.items) {
        switch (item.kind) {
        case PlacedItem::Kind::Text:
            paintText(item);
            break;
        case PlacedItem::Kind::Line: {
            const QRectF rect = dots(item.rectMm);
            // A line item is drawn along the top edge of its rectangle; the rectangle's height is
            // not used.
            m_painter.drawLine(rect.topLeft(), rect.topRight());
            break;
        }
        case PlacedItem::Kind::Picture:
            // item.source is loaded as an image file each time the item is painted.
            m_painter.drawImage(dots(item.rectMm), QImage(item.source));
            break;
        case PlacedItem::Kind::Barcode:
            // Without a barcode painter, barcode items are left blank.
            if (m_barcode)
                m_barcode(m_painter, dots(item.rectMm), item.source);
            break;
        }
    }
    m_painter.restore();
}

} // namespace ravaru
