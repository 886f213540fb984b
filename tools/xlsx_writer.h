#pragma once

#include "tools/export_text.h"

namespace ravaru {

// The most records an .xlsx sheet holds: 1,048,576 rows, the header taking the first.
inline constexpr qint64 kXlsxMaxRecords = 1048575;

// Writes the rows of the source as an Office Open XML workbook (.xlsx) of one sheet: the titles
// of the ticked fields in the first row in bold, one row per record below. Dates are date cells
// shown in the year-month-day order, whole and other numbers number cells, texts UTF-8 (cut to
// the 32,767 characters a cell holds), binary values "BLOB", empty values empty cells.
//
// The workbook is written to the file of the path (replaced when it exists) only when every row
// went into it: a stopped export (`stopped` in the outcome) writes nothing and returns at once,
// as packing the rows so far would take seconds; a failed one leaves the file as it was too. `rowCount` is
// the number of rows of the source when known (-1 otherwise). Throws AppError, before writing anything, for a
// source with more rows than a sheet holds; and when the file cannot be written.
ExportOutcome writeXlsx(RowSource& source, const QString& path, const QVector<bool>& ticked,
                        qint64 rowCount = -1, const ExportProgress& progress = {});

} // namespace ravaru
