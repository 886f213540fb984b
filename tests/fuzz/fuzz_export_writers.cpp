// The delimited, BIFF2 and HTML writers on rows made from any bytes: texts of every kind
// (control characters, lone surrogates, characters Windows-1250 lacks), numbers, dates and
// empty values. Each must end; the HTML page must carry no markup from a value, and the
// spreadsheet must start with its beginning-of-file record and end with its end-of-file record.
#include "common/app_error.h"
#include "data/row_source.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/biff2_writer.h"
#include "tools/delimited_writer.h"
#include "tools/html_writer.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <cstdlib>

using namespace ravaru;

namespace {

// A row source over rows held in memory. m_row starts at -1, so the first next() lands on row 0.
// rewind() restores -1, so each writer can read all rows again from the start.
class FuzzRows : public RowSource {
public:
    FuzzRows(QVector<RowField> fields, QList<QVariantList> rows) : m_rows(std::move(rows)) {
        setFields(std::move(fields));
    }
    bool next() override { return ++m_row < m_rows.size(); }
    void rewind() override { m_row = -1; }

protected:
    // Before the first next() or after the last row, the value is a null QVariant.
    // QVariantList::value also returns a null QVariant for an index past the row's end.
    QVariant valueAt(int index) const override {
        return m_row >= 0 && m_row < m_rows.size() ? m_rows.at(m_row).value(index) : QVariant();
    }

private:
    QList<QVariantList> m_rows;
    qsizetype m_row = -1;
};

// number(8) is 0 for one of eight byte pairs, giving an empty value. Once the bytes run out it is
// always 0, so every later value is empty. A Number is a signed 16-bit value divided by 1 to 1000;
// for example, -200 divided by 4 gives -50.0. A Date may be impossible, such as February 31, and
// so invalid.
QVariant value(fuzz::FuzzInput& input, FieldKind kind) {
    if (input.number(8) == 0)
        return {};
    switch (kind) {
    case FieldKind::Integer:
        return (input.byte() << 24 | input.byte() << 16 | input.byte() << 8 | input.byte());
    case FieldKind::Number:
        return double(qint16(input.byte() << 8 | input.byte())) / (1 + input.number(1000));
    case FieldKind::Date:
        return QDate(1 + input.number(9999), 1 + input.number(12), 1 + input.number(31));
    case FieldKind::Text:
        break;
    }
    return input.text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    QVector<RowField> fields;
    // At least one field is always made, so the width 100 / fieldCount below never divides by
    // zero.
    const int fieldCount = 1 + input.number(6);
    for (int i = 0; i < fieldCount; ++i)
        fields.append({QStringLiteral("f%1").arg(i), input.text(), FieldKind(input.number(4)), input.flag()});
    QList<QVariantList> rows;
    const int rowCount = input.number(20);
    for (int r = 0; r < rowCount; ++r) {
        QVariantList row;
        for (const RowField& field : fields)
            row.append(value(input, field.kind));
        rows.append(row);
    }
    FuzzRows source(fields, rows);

    DelimitedOptions options;
    // The separator may be any byte value, including control characters and the quote itself.
    options.separator = input.flag() ? QChar(u';') : QChar(input.byte());
    options.qualifier = input.flag() ? QStringLiteral("\"") : QString();
    options.memoFields = input.flag();
    options.fieldNamesInHeader = input.flag();
    options.header = input.flag();
    QBuffer delimited;
    delimited.open(QIODevice::WriteOnly);
    writeDelimited(source, delimited, options);

    // The delimited writer has read the source to its end, so it is rewound before the spreadsheet
    // writer reads it.
    source.rewind();
    QBuffer sheet;
    sheet.open(QIODevice::WriteOnly);
    try {
        writeBiff2(source, sheet, QVector<bool>(fieldCount, true), rowCount);
        const QByteArray bytes = sheet.data();
        if (!bytes.startsWith(QByteArray("\x09\x00", 2)) ||
            !bytes.endsWith(QByteArray("\x0a\x00\x00\x00", 4)))
            std::abort();
    } catch (const AppError&) {
        // rowCount is 0 to 19. An AppError is accepted only when there are no rows at all.
        if (rowCount > 0) // only a source without rows is refused
            std::abort();
    }

    source.rewind();
    HtmlPage page;
    page.title = input.text();
    page.subtitle = input.text();
    for (int i = 0; i < fieldCount; ++i)
        page.columns.append({i, fields.at(i).title, 100 / fieldCount, Qt::AlignLeft});
    // A fixed stamp keeps the page depending only on the fuzz input.
    page.stamp = QDateTime(QDate(2024, 3, 15), QTime(12, 0));
    QBuffer html;
    html.open(QIODevice::WriteOnly);
    writeHtml(source, html, page);
    // Each text cell is passed through htmlText on its own. Whatever bytes it held, the escaped
    // form must contain no angle bracket and no double quote.
    for (const QVariantList& row : rows)
        for (const QVariant& cell : row)
            if (cell.typeId() == QMetaType::QString) {
                const QString escaped = htmlText(cell.toString());
                if (escaped.contains(QLatin1Char('<')) || escaped.contains(QLatin1Char('>')) ||
                    escaped.contains(QLatin1Char('"')))
                    std::abort();
            }
    return 0;
}
