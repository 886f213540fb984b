// The .xlsx writer on rows in memory, read back by python3-openpyxl: the types and formats of
// the cells, every letter as it was, more rows than the older formats hold, stopping, and the
// refusals that leave an existing file as it was.
#include "common/app_error.h"
#include "tests/tools/generated_rows.h"
#include "tests/tools/workbook_reader.h"
#include "tools/xlsx_writer.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;
using test::GeneratedRows;
using test::WorkbookCell;

namespace {

// One integer field, enough for the tests that look only at row counts and the title.
QVector<RowField> numberField() {
    return {{QStringLiteral("n"), QStringLiteral("Szám"), FieldKind::Integer}};
}

// Empty bytes when the file cannot be opened, so a missing file matches an empty expectation.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestXlsxWriter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void cellsReadBackByOpenpyxl() {
        const QString path = m_dir.filePath(QStringLiteral("lista.xlsx"));
        RowField memo{QStringLiteral("m"), QStringLiteral("Megjegyzés"), FieldKind::Text};
        // The memo flag is set after construction; the field still comes back as plain text.
        memo.memo = true;
        // Seven fields; the export options below turn off the fifth, so six columns come back.
        const QVector<RowField> fields = {
            {QStringLiteral("n"), QStringLiteral("Szám"), FieldKind::Integer},
            {QStringLiteral("x"), QStringLiteral("Érték"), FieldKind::Number},
            {QStringLiteral("t"), QStringLiteral("Árvíztűrő tükörfúrógép"), FieldKind::Text},
            {QStringLiteral("d"), QStringLiteral("Dátum"), FieldKind::Date},
            {QStringLiteral("s"), QStringLiteral("Kihagyott"), FieldKind::Text},
            memo,
            {QStringLiteral("b"), QStringLiteral("Kép"), FieldKind::Text}};
        // 40000 characters, more than the 32767 a cell holds, so the read-back expects the text
        // cut to that length.
        const QString longText = QString(QStringLiteral("ő")).repeated(40000);
        // A byte array in the "Kép" column comes back as the text BLOB, a date with a time gets a
        // format with time, and "12a" in the integer column and a date before the sheet's first
        // day are written as text.
        GeneratedRows rows(
            fields,
            {{7, 2.5, QStringLiteral("Őszi űrlap <b>&</b>"), QDate(2024, 3, 15), QStringLiteral("x"),
              QStringLiteral("a\nb;c"), QByteArray("\x01\x02")},
             {70000, QVariant(), QStringLiteral("€ ✓ 😀 日本"), QVariant(), QVariant(), QString(), QVariant()},
             {-3, -0.25, longText, QDateTime(QDate(2024, 12, 31), QTime(13, 30)), 1, QVariant(), QVariant()},
             {QStringLiteral("12a"), 1e15, QStringLiteral(" szóköz "), QDate(1850, 1, 2), QVariant(),
              QVariant(), QVariant()}});
        // One flag per field in order; the false fifth one leaves "Kihagyott" out.
        const ExportOutcome outcome = writeXlsx(rows, path, {true, true, true, true, false, true, true});
        QCOMPARE(outcome.rows, 4);
        // No character needed replacing, even for emoji and CJK letters.
        QCOMPARE(outcome.replacedCharacters, 0);
        QVERIFY(!outcome.stopped);

        const test::Workbook book = test::readWorkbookWithOpenpyxl(path);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const auto text = [](const QString& s) { return WorkbookCell{QStringLiteral("text"), s, {}}; };
        // Values are Python float reprs, so the integer 7 reads back as "7.0".
        const auto number = [](const char* v) {
            return WorkbookCell{QStringLiteral("number"), QLatin1String(v), {}};
        };
        const auto date = [](const char* v, const char* format) {
            return WorkbookCell{QStringLiteral("date"), QLatin1String(v), QLatin1String(format)};
        };
        const WorkbookCell empty{QStringLiteral("empty"), {}, {}};
        const QList<QList<WorkbookCell>> expected{
            {text(QStringLiteral("Szám")), text(QStringLiteral("Érték")),
             text(QStringLiteral("Árvíztűrő tükörfúrógép")), text(QStringLiteral("Dátum")),
             text(QStringLiteral("Megjegyzés")), text(QStringLiteral("Kép"))},
            {number("7.0"), number("2.5"), text(QStringLiteral("Őszi űrlap <b>&</b>")),
             date("2024-03-15T00:00:00", "yyyy.mm.dd."), text(QStringLiteral("a\nb;c")),
             text(QStringLiteral("BLOB"))},
            {number("70000.0"), empty, text(QStringLiteral("€ ✓ 😀 日本")), empty, empty, empty},
            {number("-3.0"), number("-0.25"), text(longText.left(32767)),
             date("2024-12-31T13:30:00", "yyyy.mm.dd. hh:mm:ss"), empty, empty},
            // Not a number in a number column, and a date before the sheet's first day: texts.
            {text(QStringLiteral("12a")), number("1000000000000000.0"), text(QStringLiteral(" szóköz ")),
             text(QLocale().toString(QDate(1850, 1, 2), QLocale::ShortFormat)), empty, empty},
        };
        // Five rows: the title row plus four data rows.
        QCOMPARE(book.rows.size(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            // Only the expected columns are checked; at() gives an empty cell beyond the end of a
            // row.
            for (int c = 0; c < expected[r].size(); ++c) {
                const WorkbookCell got = book.at(r, c);
                const WorkbookCell& want = expected[r][c];
                // The format is compared only where the expectation gives one; a failure names the
                // row, the column and the first 40 characters of the value.
                QVERIFY2(got.type == want.type && got.value == want.value &&
                             (want.format.isEmpty() || got.format == want.format),
                         qPrintable(QStringLiteral("row %1 column %2: %3 %4 %5")
                                        .arg(r)
                                        .arg(c)
                                        .arg(got.type, got.value.left(40), got.format)));
            }
        }
    }

    // More rows than an Excel 2.1 or 97 sheet holds.
    void moreRowsThanTheOlderFormats() {
        // The upper-case extension must be accepted as well.
        const QString path = m_dir.filePath(QStringLiteral("sok.XLSX"));
        constexpr qint64 count = 70000;
        // Values run from 1 to 70000, so the last data row reads "70000.0".
        GeneratedRows rows(numberField(), count, [](qint64 r) { return QVariantList{r + 1}; });
        QCOMPARE(writeXlsx(rows, path, {}).rows, count);
        const test::Workbook book = test::readWorkbookWithOpenpyxl(path);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        // One more row for the titles.
        QCOMPARE(book.rows.size(), count + 1);
        QCOMPARE(book.rows.last().first().value, QStringLiteral("70000.0"));
    }

    // A stopped export writes nothing: the file it would replace stays, and no stray file.
    void stoppedExportLeavesTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("megallitott.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("régi");
        old.close();
        GeneratedRows rows(numberField(), 1000, [](qint64 r) { return QVariantList{r}; });
        // The callback gets the rows done so far and keeps the export going while it returns true;
        // it returns false at three, so the outcome reports three rows and stopped.
        const ExportOutcome outcome = writeXlsx(rows, path, {}, -1, [](qint64 done) { return done < 3; });
        QVERIFY(outcome.stopped);
        QCOMPARE(outcome.rows, 3);
        QCOMPARE(contents(path), QByteArray("régi"));
        // Only the old file remains, with no temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    void emptySourceGivesTheTitlesOnly() {
        const QString path = m_dir.filePath(QStringLiteral("ures.xlsx"));
        GeneratedRows rows(numberField(), QList<QVariantList>{});
        QCOMPARE(writeXlsx(rows, path, {}).rows, 0);
        const test::Workbook book = test::readWorkbookWithOpenpyxl(path);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        // Only the title row.
        QCOMPARE(book.rows.size(), 1);
        QCOMPARE(book.at(0, 0).value, QStringLiteral("Szám"));
    }

    // A refused or failed export leaves the file it would replace as it was, and no stray file.
    void refusalsLeaveTheOldFile_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        // One record past kXlsxMaxRecords must be refused; the second case points into a folder
        // that does not exist.
        QTest::newRow("more rows than a sheet has")
            << kXlsxMaxRecords + 1 << QString() << QStringLiteral("1");
        QTest::newRow("folder missing") << qint64(2) << QStringLiteral("nincs/") << QStringLiteral("nincs");
    }

    void refusalsLeaveTheOldFile() {
        QFETCH(qint64, count);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(folder + QStringLiteral("regi.xlsx"));
        // The old file is made only where its folder exists.
        if (folder.isEmpty()) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("régi");
        }
        GeneratedRows rows(numberField(), count, [](qint64 r) { return QVariantList{r}; });
        try {
            // writeXlsx must throw AppError; a normal return fails the test.
            writeXlsx(rows, path, {}, count);
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        // With the folder missing, no file exists afterwards, so the contents are empty and the
        // directory holds no files.
        QCOMPARE(contents(path), folder.isEmpty() ? QByteArray("régi") : QByteArray());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), folder.isEmpty() ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestXlsxWriter)
#include "test_xlsx_writer.moc"
