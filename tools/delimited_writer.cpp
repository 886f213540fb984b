/*
 * Writes the ticked fields of a row source as delimited text in Windows-1250: every item is
 * wrapped in the qualifier and followed by the separator, and each line ends with CR LF. All bytes
 * gather in one buffer, flushed to the device once 64 KiB or more have gathered. ValueWriter
 * appends values into that same buffer and counts characters the code page lacks; writeDelimited
 * adds the qualifier and separator shortfall once per item. Progress is asked before each row and
 * may stop the export, leaving the rows written so far.
 */
#include "tools/delimited_writer.h"

#include "common/app_error.h"
#include "common/text_routines.h"

#include <QIODevice>
#include <charconv>

namespace ravaru {

namespace {

constexpr qsizetype kFlushBytes = 1 << 16;

void flush(QIODevice& out, QByteArray& buffer) {
    if (buffer.isEmpty())
        return;
    if (out.write(buffer) != buffer.size())
        throw AppError(out.errorString());
    // resize(0) keeps the allocated capacity, which clear() would release.
    buffer.resize(0); // keeps the room for the next part
}

// Appends one value's text in Windows-1250. Texts and whole numbers, most of a registry, go
// straight into the buffer; the rest through their export text.
class ValueWriter {
public:
    ValueWriter(QByteArray& buffer, const DelimitedOptions& options)
        : m_buffer(buffer), m_text(buffer), m_options(options) {}

    void append(const RowField& field, const QVariant& value) {
        switch (value.metaType().id()) {
        case QMetaType::UnknownType: // NULL
            // A NULL in an ordinary field leaves nothing between the qualifiers; a memo field goes
            // on to the memo handling.
            if (!field.memo)
                return;
            break;
        case QMetaType::QString:
            if (!field.memo) {
                // Strings of ordinary fields are encoded straight from the variant, without a
                // copy.
                m_text.append(*static_cast<const QString*>(value.constData()));
                return;
            }
            break;
        case QMetaType::LongLong:
            appendNumber(value.toLongLong());
            return;
        case QMetaType::Int:
            appendNumber(value.toInt());
            return;
        // Binary values are written as the word BLOB, not their bytes.
        case QMetaType::QByteArray:
            m_buffer.append("BLOB");
            return;
        default:
            break;
        }
        if (field.memo) {
            if (!m_options.memoFields) {
                m_buffer.append("BLOB");
                return;
            }
            QString joined = joinLines(value.toString(), QStringLiteral("|"));
            // The separator inside a memo becomes a comma so the value cannot split a column: with
            // ";" the text "a;b" becomes "a,b".
            joined.replace(m_options.separator, QLatin1Char(','));
            m_text.append(joined);
            return;
        }
        m_text.append(exportText(value));
    }

    void appendText(QStringView text) { m_text.append(text); }
    qint64 replaced() const { return m_text.replaced(); }

private:
    template <typename Integer> void appendNumber(Integer n) {
        // 24 bytes hold any 64-bit integer, at most 20 characters with its sign.
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, n);
        m_buffer.append(digits, result.ptr - digits);
    }

    QByteArray& m_buffer;
    Windows1250Writer m_text;
    const DelimitedOptions& m_options;
};

} // namespace

ExportOutcome writeDelimited(RowSource& source, QIODevice& out, const DelimitedOptions& options,
                             const ExportProgress& progress) {
    ExportOutcome outcome;
    QByteArray buffer;
    buffer.reserve(kFlushBytes + 4096);
    ValueWriter values(buffer, options);
    // The qualifier and the separator in Windows-1250, counted once among the replaced
    // characters when the code page lacks them, as often as they are written.
    QByteArray qualifier;
    QByteArray separator;
    Windows1250Writer qualifierText(qualifier);
    qualifierText.append(options.qualifier);
    Windows1250Writer separatorText(separator);
    separatorText.append(options.separator);
    // The qualifier appears twice per item and the separator once: a qualifier missing from the
    // code page, with 3 columns over 10 rows, counts 60.
    const qint64 replacedPerItem = qualifierText.replaced() * 2 + separatorText.replaced();
    qint64 items = 0;

    const QVector<RowField>& fields = source.fields();
    QVector<int> columns; // the exported fields in order
    for (int i = 0; i < fields.size(); ++i) {
        if (isTicked(options.ticked, i))
            columns.append(i);
    }

    if (options.header) {
        for (const int i : std::as_const(columns)) {
            buffer.append(qualifier);
            values.appendText(options.fieldNamesInHeader ? fields[i].name : fields[i].title);
            buffer.append(qualifier);
            // A separator follows every item, the last one included, so each line ends with the
            // separator before CR LF.
            buffer.append(separator);
        }
        items += columns.size();
        buffer.append("\r\n");
    }
    source.rewind();
    while (true) {
        // Progress is asked before each row, the first time with 0 rows done.
        if (progress && !progress(outcome.rows)) {
            outcome.stopped = true;
            break;
        }
        if (!source.next())
            break;
        for (const int i : std::as_const(columns)) {
            buffer.append(qualifier);
            values.append(fields[i], source.value(i));
            buffer.append(qualifier);
            buffer.append(separator);
        }
        items += columns.size();
        buffer.append("\r\n");
        ++outcome.rows;
        if (buffer.size() >= kFlushBytes)
            flush(out, buffer);
    }
    // The final flush writes whatever remains, also after a stop.
    flush(out, buffer);
    outcome.replacedCharacters = values.replaced() + items * replacedPerItem;
    return outcome;
}

} // namespace ravaru
