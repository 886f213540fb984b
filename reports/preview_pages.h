#pragma once

#include "reports/report_layout.h"
#include "reports/report_renderer.h"

#include <QTemporaryFile>
#include <QVector>

class QPagedPaintDevice;

namespace ravaru {

// The laid-out pages of a preview, kept as compressed data (a few kilobytes a page) in a
// temporary file rather than as drawings or images in memory, so that the memory a preview
// takes does not grow with its pages. A page is read back and unpacked when it is drawn or
// printed.
class PreviewPages {
public:
    // Throws AppError when the temporary file cannot be written.
    void append(const LaidOutPage& page);
    int count() const { return static_cast<int>(m_index.size()); }
    // The page at a zero-based index, unpacked.
    LaidOutPage page(int index) const;
    // The bytes the kept pages take in the file.
    qint64 storedBytes() const { return m_end; }

private:
    struct StoredPage {
        qint64 offset = 0;
        qint64 size = 0;
    };

    int fontIndex(const ReportFont& font);

    mutable QTemporaryFile m_file; // reading moves its position
    qint64 m_end = 0;
    QVector<StoredPage> m_index;
    QVector<ReportFont> m_fonts; // a report uses a handful; the pages name them by index
};

// Paints the pages `from` to `to` (1-based, inclusive) on a device set up for printing on the
// whole sheet; the number of pages painted. When the sheet is turned against the report's
// paper (the user chose the other orientation), each page is turned to fit it.
// Throws AppError when the device cannot be painted on.
int paintPages(const PreviewPages& pages, QPagedPaintDevice& device, int from, int to,
               const BarcodePainter& barcode = {});

} // namespace ravaru
