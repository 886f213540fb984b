#pragma once

#include "data/row_source.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>

namespace ravaru {

// Told the number of records written so far after each record; false stops the export.
using ExportProgress = std::function<bool(qint64 rowsWritten)>;

// What an export wrote: its records, how many characters Windows-1250 could not hold and
// were written as "?", and whether it was stopped before the last record.
struct ExportOutcome {
    qint64 rows = 0;
    qint64 replacedCharacters = 0;
    bool stopped = false;
};

// The text form of a value as the exports write it: dates in the short date format of the
// locale, numbers without grouping, NULL as empty text.
QString exportText(const QVariant& value);

// Whether a field is exported: every field when no ticks are given, otherwise its tick.
inline bool isTicked(const QVector<bool>& ticked, int field) {
    return ticked.isEmpty() || ticked.value(field, false);
}

// Appends texts to a byte buffer in Windows-1250, counting the characters it lacks, each of
// which is written as "?" (a character outside the basic plane once, not per half).
class Windows1250Writer {
public:
    explicit Windows1250Writer(QByteArray& out) : m_out(out) {}
    void append(QStringView text);
    void append(QChar c) { append(QStringView(&c, 1)); }
    qint64 replaced() const { return m_replaced; }

private:
    QByteArray& m_out;
    qint64 m_replaced = 0;
};

// Counts the rows of the source and leaves it before its first row.
qint64 countRows(RowSource& source);

} // namespace ravaru
