/*
 * Converts SQL values to and from the escaped, tab-separated text of a table dump. writeTableDump
 * writes a lowercased header line and then one UTF-8 line per row of an executed query, each field
 * produced by dumpField. On the reading side splitDumpLine splits a line on tabs, which is sound
 * because no value keeps a raw tab, and parseField undoes the escapes of each field.
 */
#include "tools/archive/table_dump.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ravaru {

QString dumpField(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("\\N");
    QString text;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // The time of day is dropped; only the date is written.
        return value.toDateTime().date().toString(Qt::ISODate);
    default:
        text = value.toString();
    }
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QVariant parseField(const QString& text, bool* isNull) {
    *isNull = text == QLatin1String("\\N");
    if (*isNull)
        return {};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone backslash at the very end is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            // Any other escaped character stands for itself, so "\\" gives one backslash.
            out += next;
        }
    }
    return out;
}

QStringList splitDumpLine(const QString& line) {
    return line.split(QLatin1Char('\t'));
}

qint64 writeTableDump(QSqlQuery& query, QIODevice& out) {
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    out.write(names.join(QLatin1Char('\t')).toUtf8() + '\n');
    qint64 rows = 0;
    QString line;
    while (query.next()) {
        line.clear();
        for (int i = 0; i < record.count(); ++i) {
            if (i)
                line += QLatin1Char('\t');
            line += dumpField(query.value(i));
        }
        line += QLatin1Char('\n');
        out.write(line.toUtf8());
        ++rows;
    }
    return rows;
}

} // namespace ravaru
