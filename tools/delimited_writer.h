#pragma once

#include "tools/export_text.h"

class QIODevice;

namespace ravaru {

struct DelimitedOptions {
    QChar separator = u';';
    QString qualifier;               // a double quote, an apostrophe or nothing
    bool memoFields = false;         // memo fields as their lines joined by "|", not as "BLOB"
    bool fieldNamesInHeader = false; // the field names instead of the titles
    bool header = true;
    QVector<bool> ticked; // per field; empty for every field
};

// Writes the rows of the source from its first row as delimited text in Windows-1250: a header
// line unless switched off, then one line per row, every value between qualifiers and
// followed by the separator, every line ending in CR LF. Values are written as they are (a
// separator or qualifier inside is neither escaped nor doubled). Binary values, and memo
// fields without the option, are written as "BLOB". A stopped export keeps the lines written
// so far. Throws AppError when the device cannot be written.
ExportOutcome writeDelimited(RowSource& source, QIODevice& out, const DelimitedOptions& options,
                             const ExportProgress& progress = {});

} // namespace ravaru
