#pragma once

#include "tools/export_text.h"

class QIODevice;

namespace ravaru {

// The most records an Excel 2.1 sheet holds: the format has 16,384 rows (readers size the sheet
// by that), and the header takes row 0.
inline constexpr qint64 kBiff2MaxRecords = 16383;

// Writes the rows of the source as an Excel 2.1 worksheet (BIFF2): the beginning of a
// worksheet, the code page 1250, three Arial fonts, the dimensions (rows and columns written), the titles of
// the ticked fields in row 0 (the header font) and one row per record below, then the end of file. Whole
// numbers from 0 to 65,535 are INTEGER cells and other numbers NUMBER cells, empty values
// BLANK cells, everything else a label of at most 255 characters in Windows-1250.
//
// `rowCount` is the number of rows of the source when known (-1 otherwise). Throws AppError,
// before writing anything, for a source without rows and for one with more rows than a sheet
// holds; and when the device cannot be written.
ExportOutcome writeBiff2(RowSource& source, QIODevice& out, const QVector<bool>& ticked, qint64 rowCount = -1,
                         const ExportProgress& progress = {});

} // namespace ravaru
