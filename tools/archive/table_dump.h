#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QIODevice;
class QSqlQuery;

namespace ravaru {

// The text form of a table in an archive: a first line with the field names, then one line
// per row, fields separated by tabs. A NULL is "\N"; backslash, tab, line feed and carriage
// return inside a value are written "\\", "\t", "\n" and "\r". Dates are ISO (yyyy-mm-dd).
QString dumpField(const QVariant& value);
QVariant parseField(const QString& text, bool* isNull);

// Writes the header and every row of an executed query; returns the number of rows.
qint64 writeTableDump(QSqlQuery& query, QIODevice& out);

// Splits one line of the text form into its raw fields (still escaped).
QStringList splitDumpLine(const QString& line);

} // namespace ravaru
