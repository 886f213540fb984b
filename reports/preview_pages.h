#pragma once

#include "reports/report_layout.h"
#include "reports/report_renderer.h"

#include <QByteArray>
#include <QVector>

class QPagedPaintDevice;

namespace ravaru {

// The laid-out pages of a preview, kept as compressed data rather than as drawings or images:
// a page of a list takes a few hundred bytes to a few kilobytes, so that a preview of
// thousands of pages stays small. A page is unpacked again when it is drawn or printed.
class PreviewPages {
public:
    void append(const LaidOutPage& page);
    int count() const { return static_cast<int>(m_pages.size()); }
    // The page at a zero-based index, unpacked.
    LaidOutPage page(int index) const;
    // The bytes the kept pages take.
    qsizetype storedBytes() const { return m_storedBytes; }

private:
    int fontIndex(const ReportFont& font);

    QVector<QByteArray> m_pages;
    QVector<ReportFont> m_fonts; // a report uses a handful; the pages name them by index
    qsizetype m_storedBytes = 0;
};

// Paints the pages `from` to `to` (1-based, inclusive) on a device set up for printing on the
// whole sheet; the number of pages painted. When the sheet is turned against the report's
// paper (the user chose the other orientation), each page is turned to fit it.
// Throws AppError when the device cannot be painted on.
int paintPages(const PreviewPages& pages, QPagedPaintDevice& device, int from, int to,
               const BarcodePainter& barcode = {});

} // namespace ravaru
