// The delimited and the BIFF2 writers on rows in memory: the delimited lines byte for byte in
// Windows-1250, the sheet record by record and read back by python3-xlrd.
#include "common/app_error.h"
#include "common/code_page.h"
#include "tests/tools/generated_rows.h"
#include "tests/tools/sheet_reader.h"
#include "tools/biff2_writer.h"
#include "tools/delimited_writer.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;
using test::GeneratedRows;
using test::SheetCell;

namespace {

// The fields are an integer, a plain text field and a memo text field, each with a name distinct
// from its caption. The delimited rows show which of the two ends up in the header.
QVector<RowField> sampleFields() {
    RowField memo{QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés"), FieldKind::Text};
    memo.memo = true;
    return {{QStringLiteral("ravaru"), QStringLiteral("Szám"), FieldKind::Integer},
            {QStringLiteral("targy"), QStringLiteral("Tárgy"), FieldKind::Text},
            memo};
}

QList<QVariantList> sampleRows() {
    // Row 1's memo holds a line break and a semicolon to test how memos are cleaned. Row 2 holds
    // nulls in the text and memo fields.
    return {{1, QStringLiteral("Árvíztűrő"), QStringLiteral("a\r\nb;c")}, {2, QVariant(), QVariant()}};
}

// The outcome is copied out only when the caller asks for it. The returned bytes are everything
// written to the buffer.
QByteArray delimited(const DelimitedOptions& options, ExportOutcome* outcome = nullptr) {
    GeneratedRows rows(sampleFields(), sampleRows());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const ExportOutcome result = writeDelimited(rows, out, options);
    if (outcome)
        *outcome = result;
    return out.data();
}

// Expected text is encoded the same way, so comparisons are byte for byte.
QByteArray cp1250(const QString& text) {
    return windows1250().encode(text);
}

} // namespace

class TestExportWriters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void delimitedLines_data() {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<bool>("names");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QVector<bool>>("ticked");
        QTest::addColumn<QString>("expected");

        // With memos off, each memo value is written as the literal BLOB. The header uses
        // captions, an empty ticked list exports every field, and the separator follows every
        // value.
        QTest::newRow("semicolon, no qualifier")
            << QChar(u';') << QString() << false << false << true << QVector<bool>{}
            << u"Szám;Tárgy;Megjegyzés;\r\n"
               u"1;Árvíztűrő;BLOB;\r\n"
               u"2;;BLOB;\r\n"_qs;
        // The header is off and the memo is unticked, so each line holds only the two ticked
        // values.
        QTest::newRow("tab after every value")
            << QChar(u'\t') << QString() << false << false << false << QVector<bool>{true, true, false}
            << u"1\tÁrvíztűrő\t\r\n2\t\t\r\n"_qs;
        // With memos on, "a\r\nb;c" is written as "a|b,c": the line break becomes | and the
        // separator ; inside becomes a comma. With names on, the header shows the field name
        // megjegyzes.
        QTest::newRow("memo joined, separator in it a comma")
            << QChar(u';') << QString() << true << true << true << QVector<bool>{false, false, true}
            << u"megjegyzes;\r\na|b,c;\r\n;\r\n"_qs;
        // With | as separator, the line break in "a\r\nb;c" becomes a comma instead, giving
        // "a,b;c".
        QTest::newRow("memo with the pipe separator")
            << QChar(u'|') << QString() << true << false << false << QVector<bool>{false, false, true}
            << u"a,b;c|\r\n|\r\n"_qs;
        // The qualifier wraps header captions, values and BLOB. A null targy is written as "".
        QTest::newRow("qualifiers around BLOB and header")
            << QChar(u',') << QStringLiteral("\"") << false << false << true
            << QVector<bool>{false, true, true}
            << u"\"Tárgy\",\"Megjegyzés\",\r\n\"Árvíztűrő\",\"BLOB\",\r\n\"\",\"BLOB\",\r\n"_qs;
        // With no field ticked, each of the header and two rows is a bare CRLF, and the qualifier
        // never appears.
        QTest::newRow("nothing ticked") << QChar(u';') << QStringLiteral("'") << false << false << true
                                        << QVector<bool>{false, false, false} << u"\r\n\r\n\r\n"_qs;
    }

    void delimitedLines() {
        QFETCH(QChar, separator);
        QFETCH(QString, qualifier);
        QFETCH(bool, memo);
        QFETCH(bool, names);
        QFETCH(bool, header);
        QFETCH(QVector<bool>, ticked);
        QFETCH(QString, expected);
        DelimitedOptions options;
        options.separator = separator;
        options.qualifier = qualifier;
        options.memoFields = memo;
        options.fieldNamesInHeader = names;
        options.header = header;
        options.ticked = ticked;
        ExportOutcome outcome;
        QCOMPARE(delimited(options, &outcome), cp1250(expected));
        QCOMPARE(outcome.rows, 2);
        // None of the sample text needs replacing in Windows-1250.
        QCOMPARE(outcome.replacedCharacters, 0);
    }

    void delimitedCountsReplacedCharacters() {
        // € and ő have Windows-1250 codes. ✓, the emoji and the two CJK characters each become one
        // ?, giving 4 replacements; the emoji is a surrogate pair but still counts once.
        GeneratedRows rows({{QStringLiteral("t"), QStringLiteral("t"), FieldKind::Text}},
                           {{QStringLiteral("€ ✓ 😀 ő")}, {QStringLiteral("日本")}});
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const ExportOutcome outcome = writeDelimited(rows, out, {});
        QCOMPARE(out.data(), QByteArray("t;\r\n\x80 ? ? \xF5;\r\n??;\r\n"));
        QCOMPARE(outcome.replacedCharacters, 4);
    }

    void delimitedStopsWhenAsked() {
        GeneratedRows rows({{QStringLiteral("n"), QStringLiteral("n"), FieldKind::Integer}}, 1000,
                           [](qint64 r) { return QVariantList{r}; });
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        DelimitedOptions options;
        options.header = false;
        const ExportOutcome outcome =
            writeDelimited(rows, out, options, [](qint64 done) { return done < 3; });
        QVERIFY(outcome.stopped);
        QCOMPARE(outcome.rows, 3);
        QCOMPARE(out.data(), QByteArray("0;\r\n1;\r\n2;\r\n"));
    }

    void sheetRecordsAndXlrdReadBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lista.xls"));
        const QDate date(2024, 3, 15);
        QVector<RowField> fields = {
            {QStringLiteral("n"), QStringLiteral("Szám"), FieldKind::Integer},
            {QStringLiteral("x"), QStringLiteral("Érték"), FieldKind::Number},
            {QStringLiteral("t"), QStringLiteral("Árvíztűrő tükörfúrógép"), FieldKind::Text},
            {QStringLiteral("d"), QStringLiteral("Dátum"), FieldKind::Date},
            {QStringLiteral("s"), QStringLiteral("Kihagyott"), FieldKind::Text}};
        // Row 2 has a value too large for 16 bits plus nulls and a character with no Windows-1250
        // code. Row 3 has negative numbers and 300 characters of text.
        GeneratedRows rows(fields, {{7, 2.5, QStringLiteral("Őszi űrlap"), date, QStringLiteral("x")},
                                    {70000, QVariant(), QStringLiteral("€ ✓"), QVariant(), QVariant()},
                                    {-3, -0.25, QString(QStringLiteral("y")).repeated(300), date, 1}});
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The fifth field is not ticked, so its column (and the 1 in row 3) never reaches the
        // sheet.
        const ExportOutcome outcome = writeBiff2(rows, file, {true, true, true, true, false});
        file.close();
        QCOMPARE(outcome.rows, 3);
        // Only ✓ has no Windows-1250 code. € is kept, so one character is replaced.
        QCOMPARE(outcome.replacedCharacters, 1);

        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Beginning of a worksheet, then the code page 1250; the end-of-file record last.
        QCOMPARE(bytes.left(14), QByteArray::fromHex("090004000200100042000200e204"));
        QCOMPARE(bytes.right(4), QByteArray::fromHex("0a000000"));

        const test::Sheet sheet = test::readSheetWithXlrd(path);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // xlrd takes the encoding from the code page record written at the start.
        QCOMPARE(sheet.encoding, QStringLiteral("cp1250"));
        const QString shortDate = QLocale().toString(date, QLocale::ShortFormat);
        const auto text = [](const QString& s) { return SheetCell{QStringLiteral("text"), s}; };
        const auto number = [](double v) { return SheetCell{QStringLiteral("number"), v}; };
        const SheetCell blank{QStringLiteral("blank"), QString()};
        // Numbers come back as number cells, nulls as blank cells and dates as the locale's short
        // date text. The 300 y's are cut to 255.
        const QList<QList<SheetCell>> expected{
            {text(QStringLiteral("Szám")), text(QStringLiteral("Érték")),
             text(QStringLiteral("Árvíztűrő tükörfúrógép")), text(QStringLiteral("Dátum"))},
            {number(7), number(2.5), text(QStringLiteral("Őszi űrlap")), text(shortDate)},
            {number(70000), blank, text(QStringLiteral("€ ?")), blank},
            {number(-3), number(-0.25), text(QString(QStringLiteral("y")).repeated(255)), text(shortDate)},
        };
        QCOMPARE(sheet.rows.size(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            for (int c = 0; c < expected[r].size(); ++c) {
                // value(c) gives an empty cell rather than failing if xlrd returns a short row.
                const SheetCell got = sheet.rows[r].value(c);
                QVERIFY2(got.type == expected[r][c].type &&
                             got.value.toString() == expected[r][c].value.toString(),
                         qPrintable(QStringLiteral("row %1 column %2: %3 %4")
                                        .arg(r)
                                        .arg(c)
                                        .arg(got.type, got.value.toString())));
            }
        }
    }

    void sheetWithNoTickedFieldHoldsNoCells() {
        GeneratedRows rows(sampleFields(), sampleRows());
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        writeBiff2(rows, out, {false, false, false});
        // BOF, code page, three fonts, dimensions, EOF.
        QCOMPARE(out.data().size(), 8 + 6 + 3 * 14 + 12 + 4);
    }

    void sheetRefusedBeforeWriting_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QStringList>("message"); // parts of it
        QTest::newRow("empty") << qint64(0)
                               << QStringList{
                                      QStringLiteral("Cannot perform this operation on an empty dataset")};
        // The refusal names the formats that hold the records.
        QTest::newRow("more rows than a sheet has")
            << kBiff2MaxRecords + 1
            << QStringList{QStringLiteral("16"), QStringLiteral(".xlsx"), QStringLiteral(".csv")};
    }

    void sheetRefusedBeforeWriting() {
        QFETCH(qint64, count);
        QFETCH(QStringList, message);
        GeneratedRows rows({{QStringLiteral("n"), QStringLiteral("n"), FieldKind::Integer}}, count,
                           [](qint64 r) { return QVariantList{r}; });
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // Either refusal must throw AppError; returning normally fails the test.
        try {
            writeBiff2(rows, out, {});
            QFAIL("no error");
        } catch (const AppError& e) {
            for (const QString& part : message)
                QVERIFY2(e.message().contains(part), qPrintable(e.message()));
        }
        // Nothing reaches the device before the refusal, which is why the empty export in
        // dbtest_export_registry leaves a zero-byte file.
        QCOMPARE(out.data().size(), 0);
    }

    void sheetOfTheMostRows() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sok.XLS"));
        GeneratedRows rows({{QStringLiteral("n"), QStringLiteral("n"), FieldKind::Integer}}, kBiff2MaxRecords,
                           [](qint64 r) { return QVariantList{r + 1}; });
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        writeBiff2(rows, file, {});
        file.close();
        const test::Sheet sheet = test::readSheetWithXlrd(path);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // The sheet holds the title row plus every record.
        QCOMPARE(sheet.rows.size(), kBiff2MaxRecords + 1);
        QCOMPARE(sheet.rows.last().first().value.toDouble(), double(kBiff2MaxRecords));
    }
};

// No widget is created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestExportWriters)
#include "test_export_writers.moc"
