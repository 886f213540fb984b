#include "tools/export_text.h"

#include "common/code_page.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace ravaru {

QString exportText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

void Windows1250Writer::append(QStringView text) {
    const SingleByteCodePage& page = windows1250();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            m_out.append(static_cast<char>(c.unicode()));
            continue;
        }
        if (const std::optional<uchar> code = page.code(c)) {
            m_out.append(static_cast<char>(*code));
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        m_out.append('?');
        ++m_replaced;
    }
}

qint64 countRows(RowSource& source) {
    source.rewind();
    qint64 rows = 0;
    while (source.next())
        ++rows;
    source.rewind();
    return rows;
}

} // namespace ravaru
