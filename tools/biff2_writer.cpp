/*
 * Streams a row source as an Excel 2.1 (BIFF2) worksheet. RecordBuffer assembles little-endian
 * records in memory and writes them to the device once 64 KiB have gathered; label text goes
 * through a Windows1250Writer that appends into the same buffer and counts characters the code
 * page lacks. writeBiff2 checks the row count, writes the start record, code page, three fonts,
 * the dimensions and the header row, then one cell per ticked field per row through writeCell, and
 * always closes with the end record, also when progress stops the export.
 */
#include "tools/biff2_writer.h"

#include "common/app_error.h"

#include <QIODevice>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace ravaru {

namespace {

enum : quint16 {
    kDimensions = 0x0000,
    kBlank = 0x0001,
    kInteger = 0x0002,
    kNumber = 0x0003,
    kLabel = 0x0004,
    kBof = 0x0009,
    kEof = 0x000A,
    kFont = 0x0031,
    kCodePage = 0x0042,
};

// Fonts are numbered in the order their FONT records are written, so font 2 is the third, the bold
// header font.
constexpr quint8 kHeaderFontBits = 0x80; // font 2
constexpr qsizetype kFlushBytes = 1 << 16;
constexpr int kMaxLabel = 255;

class RecordBuffer {
public:
    // m_text appends encoded text straight into m_bytes.
    explicit RecordBuffer(QIODevice& out) : m_out(out), m_text(m_bytes) {}

    void u8(quint8 v) { m_bytes.append(static_cast<char>(v)); }
    void u16(quint16 v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void f64(double v) {
        quint64 bits = 0;
        // memcpy takes the IEEE bits of the double without breaking aliasing rules; they are then
        // written low byte first.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            u8(static_cast<quint8>(bits >> (8 * i)));
    }
    // The length counts only the bytes after this 4-byte header.
    void record(quint16 id, quint16 length) {
        u16(id);
        u16(length);
    }
    void cellPrefix(quint16 row, quint16 column, quint8 font, quint8 alignment) {
        u16(row);
        u16(column);
        u8(0x00);
        u8(font);
        u8(alignment);
    }
    // A LABEL record: the text in Windows-1250, cut to 255 characters.
    void label(quint16 row, quint16 column, quint8 font, quint8 alignment, const QString& text) {
        // The record length and text length are known only after encoding, so placeholders are
        // written and patched below.
        const qsizetype at = m_bytes.size();
        record(kLabel, 0);
        cellPrefix(row, column, font, alignment);
        u8(0);
        const qsizetype textStart = m_bytes.size();
        m_text.append(QStringView(text).left(kMaxLabel));
        // The text is cut to 255 characters before encoding and the bytes to 255 after, since one
        // byte holds the length.
        const qsizetype length = std::min<qsizetype>(m_bytes.size() - textStart, kMaxLabel);
        m_bytes.truncate(textStart + length);
        // The body is the 7-byte cell prefix, the length byte and the text: "Név" encodes to 3
        // bytes, giving a length of 11.
        m_bytes[at + 2] = static_cast<char>((8 + length) & 0xFF);
        m_bytes[at + 3] = static_cast<char>((8 + length) >> 8);
        m_bytes[textStart - 1] = static_cast<char>(length);
    }
    void font(bool bold) {
        const QByteArray name("Arial");
        // 5 bytes are the height, attributes and name length; with "Arial" the record body is 10
        // bytes.
        record(kFont, static_cast<quint16>(5 + name.size()));
        // The height is in twentieths of a point: 200 is 10 pt.
        u16(200);
        u16(bold ? 1 : 0);
        u8(static_cast<quint8>(name.size()));
        m_bytes.append(name);
    }
    void flushIfFull() {
        // Flushing happens between rows, so the buffer runs past 64 KiB by at most one row's
        // records.
        if (m_bytes.size() >= kFlushBytes)
            flush();
    }
    void flush() {
        if (m_bytes.isEmpty())
            return;
        if (m_out.write(m_bytes) != m_bytes.size())
            throw AppError(m_out.errorString());
        m_bytes.clear();
    }
    qint64 replaced() const { return m_text.replaced(); }

private:
    QIODevice& m_out;
    QByteArray m_bytes;
    Windows1250Writer m_text;
};

quint8 alignmentOf(const RowField& field) {
    // Numeric fields are right-aligned (3), all others left (1); the header row uses 0.
    return field.kind == FieldKind::Integer || field.kind == FieldKind::Number ? 3 : 1;
}

void writeCell(RecordBuffer& buffer, quint16 row, quint16 column, const RowField& field,
               const QVariant& value) {
    const quint8 alignment = alignmentOf(field);
    // An empty string is treated like NULL and gets a BLANK cell.
    if (value.isNull() || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty())) {
        buffer.record(kBlank, 7);
        buffer.cellPrefix(row, column, 0, alignment);
        return;
    }
    if (field.kind == FieldKind::Integer || field.kind == FieldKind::Number) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok) {
            // INTEGER holds only an unsigned 16-bit whole number; 70000, 2.5 or -1 go into a
            // NUMBER cell.
            if (field.kind == FieldKind::Integer && number >= 0 && number <= 65535 &&
                std::floor(number) == number) {
                buffer.record(kInteger, 9);
                buffer.cellPrefix(row, column, 0, alignment);
                buffer.u16(static_cast<quint16>(number));
            } else {
                // 15 is the 7-byte prefix plus the 8-byte double; INTEGER's 9 is the prefix plus 2
                // bytes.
                buffer.record(kNumber, 15);
                buffer.cellPrefix(row, column, 0, alignment);
                buffer.f64(number);
            }
            return;
        }
    }
    // A numeric field whose value does not convert falls through to a label.
    buffer.label(row, column, 0, alignment, exportText(value));
}

} // namespace

ExportOutcome writeBiff2(RowSource& source, QIODevice& out, const QVector<bool>& ticked, qint64 rowCount,
                         const ExportProgress& progress) {
    // An unknown count costs a separate pass over the source.
    if (rowCount < 0)
        rowCount = countRows(source);
    if (rowCount == 0)
        throw AppError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (rowCount > kBiff2MaxRecords)
        throw AppError(
            QStringLiteral("Az Excel 2.1 munkalap legfeljebb %L1 rekordot tud tárolni, az exportban %L2 "
                           "van. Válaszd az .xlsx munkafüzetet (.xlsx kiterjesztéssel) vagy a határolt "
                           "szöveget (például .csv "
                           "kiterjesztéssel).")
                .arg(kBiff2MaxRecords)
                .arg(rowCount));

    RecordBuffer buffer(out);
    buffer.record(kBof, 4);
    buffer.u16(2);
    buffer.u16(0x0010); // a worksheet
    buffer.record(kCodePage, 2);
    buffer.u16(1250);
    buffer.font(false); // detail
    buffer.font(true);  // title
    buffer.font(true);  // header
    const QVector<RowField>& fields = source.fields();
    QVector<int> columns; // the exported fields in order
    for (int i = 0; i < fields.size(); ++i) {
        if (isTicked(ticked, i))
            columns.append(i);
    }
    // The sheet's real extent: readers size the sheet by it and refuse cells beyond it.
    buffer.record(kDimensions, 8);
    buffer.u16(0);
    // The row bound is one past the last row written: 100 records plus the header give 101.
    buffer.u16(static_cast<quint16>(std::min<qint64>(rowCount + 1, 0xFFFF)));
    buffer.u16(0);
    buffer.u16(static_cast<quint16>(columns.size()));
    for (int c = 0; c < columns.size(); ++c)
        buffer.label(0, static_cast<quint16>(c), kHeaderFontBits, 0, fields[columns[c]].title);

    ExportOutcome outcome;
    // countRows may have moved the source, so it is started again here.
    source.rewind();
    while (source.next()) {
        // Guards against a source that yields more rows than were counted.
        if (outcome.rows >= kBiff2MaxRecords)
            throw AppError(QStringLiteral("Az Excel 2.1 munkalap legfeljebb %L1 rekordot tud tárolni.")
                               .arg(kBiff2MaxRecords));
        // Data rows start at 1, below the header in row 0.
        const auto row = static_cast<quint16>(outcome.rows + 1);
        for (int c = 0; c < columns.size(); ++c)
            writeCell(buffer, row, static_cast<quint16>(c), fields[columns[c]], source.value(columns[c]));
        ++outcome.rows;
        buffer.flushIfFull();
        // On a stop the loop ends early but the end record is still written, so the file stays
        // readable.
        if (progress && !progress(outcome.rows)) {
            outcome.stopped = true;
            break;
        }
    }
    buffer.record(kEof, 0);
    buffer.flush();
    outcome.replacedCharacters = buffer.replaced();
    return outcome;
}

} // namespace ravaru
