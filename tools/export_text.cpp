/*
 * Turns values into export text and encodes text in Windows-1250. exportText formats dates through
 * cached short formats of the current locale and floating-point numbers with 15 significant
 * digits. Windows1250Writer appends encoded bytes to a caller's buffer and counts the characters
 * it had to replace. countRows walks a RowSource and leaves it rewound.
 */
#include "tools/export_text.h"

#include "common/code_page.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace ravaru {

namespace {

// The locale's short date formats, looked up once per locale instead of once per value.
struct ShortFormats {
    QLocale locale;
    QString date;
    QString dateTime;
};

const ShortFormats& shortFormats() {
    // thread_local gives each thread its own cache without locking. The empty formats force a fill
    // on the first call.
    thread_local ShortFormats formats{QLocale(QLocale::C), {}, {}};
    const QLocale current;
    // The formats are refilled whenever the default locale has changed since the last call.
    if (formats.date.isEmpty() || formats.locale != current)
        formats = {current, current.dateFormat(QLocale::ShortFormat),
                   current.dateTimeFormat(QLocale::ShortFormat)};
    return formats;
}

} // namespace

QString exportText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate: {
        const ShortFormats& formats = shortFormats();
        return formats.locale.toString(value.toDate(), formats.date);
    }
    case QMetaType::QDateTime: {
        const ShortFormats& formats = shortFormats();
        return formats.locale.toString(value.toDateTime(), formats.dateTime);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // With 'g' and 15 digits, 0.1 prints as "0.1" and 1e20 as "1e+20", never with group
        // separators.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

void Windows1250Writer::append(QStringView text) {
    const SingleByteCodePage& page = windows1250();
    // One byte per character at most: the room is made once and the rest cut off afterwards.
    const qsizetype start = m_out.size();
    m_out.resize(start + text.size());
    char* to = m_out.data() + start;
    qsizetype written = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            to[written++] = static_cast<char>(c.unicode());
            continue;
        }
        if (const std::optional<uchar> code = page.code(c)) {
            to[written++] = static_cast<char>(*code);
            continue;
        }
        // A surrogate pair is consumed whole, so it gives a single '?' and adds one to the count.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        to[written++] = '?';
        ++m_replaced;
    }
    // The buffer shrinks to the bytes actually written, which never exceed the room made, since
    // each character writes at most one byte.
    m_out.resize(start + written);
}

qint64 countRows(RowSource& source) {
    // The source is rewound first, so rows already read are counted too.
    source.rewind();
    qint64 rows = 0;
    while (source.next())
        ++rows;
    source.rewind();
    return rows;
}

} // namespace ravaru
