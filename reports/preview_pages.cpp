/*
 * Packs each laid-out page into a compressed block appended to a temporary file, keeping each
 * block's offset and size in an in-memory index, and unpacks a block again on request. Each
 * distinct font is stored once in a list, and items refer to it by its position there. page()
 * reads the fields in exactly the order append() writes them, so the two must always change
 * together. paintPages reads the stored pages back one at a time and draws them on a printer or
 * PDF device.
 */
#include "reports/preview_pages.h"

#include "common/app_error.h"

#include <QDataStream>
#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>

namespace ravaru {

namespace {

// Fast compression: packing a page must stay well below the time it takes to lay it out.
constexpr int kCompressionLevel = 1;

} // namespace

// A linear search that depends on ReportFont equality; an equal font reuses its existing index, so
// the list grows only with distinct fonts.
int PreviewPages::fontIndex(const ReportFont& font) {
    const qsizetype index = m_fonts.indexOf(font);
    if (index >= 0)
        return static_cast<int>(index);
    m_fonts.append(font);
    return static_cast<int>(m_fonts.size() - 1);
}

void PreviewPages::append(const LaidOutPage& page) {
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The write order is the format: page number, paper size, item count, then each item's
        // fields. Kind, band and alignment are written as one byte each, so their values must stay
        // within 0 to 255.
        out << qint32(page.number) << page.paperMm << qint32(page.items.size());
        for (const PlacedItem& item : page.items)
            out << quint8(item.kind) << quint8(item.band) << item.rectMm << item.lines
                << qint32(fontIndex(item.font)) << quint8(item.align) << item.lineHeightMm << item.source;
    }
    const QByteArray packed = qCompress(bytes, kCompressionLevel);
    // The file is opened on the first append, and each block goes at m_end. The index and m_end
    // change only after a complete write, so a page that fails leaves no entry and the next append
    // reuses the same offset.
    if ((!m_file.isOpen() && !m_file.open()) || !m_file.seek(m_end) || m_file.write(packed) != packed.size())
        throw AppError(QStringLiteral("A nyomtatási kép oldalai nem írhatók az ideiglenes fájlba: %1")
                           .arg(m_file.errorString()));
    m_index.append({m_end, packed.size()});
    m_end += packed.size();
}

LaidOutPage PreviewPages::page(int index) const {
    LaidOutPage page;
    const StoredPage stored = m_index.at(index);
    QByteArray packed;
    if (m_file.seek(stored.offset))
        packed = m_file.read(stored.size);
    const QByteArray bytes = qUncompress(packed);
    QDataStream in(bytes);
    qint32 number = 0;
    qint32 items = 0;
    in >> number >> page.paperMm >> items;
    page.number = number;
    page.items.resize(items);
    for (PlacedItem& item : page.items) {
        quint8 kind = 0;
        quint8 band = 0;
        quint8 align = 0;
        qint32 font = 0;
        in >> kind >> band >> item.rectMm >> item.lines >> font >> align >> item.lineHeightMm >> item.source;
        item.kind = static_cast<PlacedItem::Kind>(kind);
        item.band = static_cast<BandKind>(band);
        item.align = static_cast<TextAlign>(align);
        item.font = m_fonts.at(font);
    }
    return page;
}

int paintPages(const PreviewPages& pages, QPagedPaintDevice& device, int from, int to,
               const BarcodePainter& barcode) {
    // A from below 1 becomes 1 and a to beyond the stored count becomes the count; if from is then
    // above to, nothing is drawn and 0 is returned.
    from = std::max(from, 1);
    to = std::min(to, pages.count());
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("A nyomtatás nem indítható el."));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF sheet = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    for (int number = from; number <= to; ++number) {
        // newPage is called only between pages, because begin() already opened the first sheet.
        if (number > from)
            device.newPage();
        const LaidOutPage page = pages.page(number - 1);
        painter.save();
        // Only which side is longer is compared. For example, an A4 portrait page (210 × 297 mm)
        // sent to a landscape sheet (297 × 210 mm) is rotated, after shifting the origin to the
        // device's right edge so the turned page lands on the sheet.
        const bool sheetWide = sheet.width() > sheet.height();
        const bool paperWide = page.paperMm.width() > page.paperMm.height();
        if (sheetWide != paperWide) {
            // The page is drawn turned a quarter clockwise: its top runs down the right edge.
            painter.translate(device.width(), 0);
            painter.rotate(90);
        }
        ReportRenderer(painter, barcode).paint(page);
        painter.restore();
    }
    painter.end();
    return std::max(0, to - from + 1);
}

} // namespace ravaru
