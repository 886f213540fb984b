// The same rows exported as an .xlsx workbook, an Excel 2.1 sheet and delimited text in
// Windows-1250, each read back by LibreOffice: the same values and Hungarian letters, empty
// cells where the rows are empty. Skipped where LibreOffice is not installed.
#include "tests/tools/generated_rows.h"
#include "tests/tools/office_readers.h"
#include "tools/biff2_writer.h"
#include "tools/delimited_writer.h"
#include "tools/xlsx_writer.h"

#include <QDate>
#include <QLocale>
#include <QtTest>

using namespace ravaru;
using test::GeneratedRows;

namespace {

GeneratedRows sampleRows() {
    return GeneratedRows({{QStringLiteral("n"), QStringLiteral("Szám"), FieldKind::Integer},
                          {QStringLiteral("t"), QStringLiteral("Tárgy"), FieldKind::Text},
                          {QStringLiteral("d"), QStringLiteral("Dátum"), FieldKind::Date},
                          {QStringLiteral("x"), QStringLiteral("Érték"), FieldKind::Number}},
                         {{1, QStringLiteral("Árvíztűrő tükörfúrógép"), QDate(2024, 3, 15), 2.5},
                          {2, QVariant(), QVariant(), QVariant()},
                          {70000, QStringLiteral("ŐRSÉG, űrlap"), QDate(2024, 12, 31), -0.25}});
}

// The rows LibreOffice should show, with the dates as given.
QList<QStringList> expectedRows(const QString& firstDate, const QString& lastDate) {
    return {
        {QStringLiteral("Szám"), QStringLiteral("Tárgy"), QStringLiteral("Dátum"), QStringLiteral("Érték")},
        {QStringLiteral("1"), QStringLiteral("Árvíztűrő tükörfúrógép"), firstDate, QStringLiteral("2.5")},
        {QStringLiteral("2"), QString(), QString(), QString()},
        {QStringLiteral("70000"), QStringLiteral("ŐRSÉG, űrlap"), lastDate, QStringLiteral("-0.25")}};
}

QString shortDate(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

class TestLibreOfficeReadBack : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() {
        if (test::libreOfficeProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
    }

    void workbook() {
        const QString path = m_dir.filePath(QStringLiteral("lista.xlsx"));
        GeneratedRows rows = sampleRows();
        writeXlsx(rows, path, {});
        const test::OfficeSheet sheet = test::readWithLibreOffice(path);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // Date cells, which LibreOffice writes in the date order of the C locale.
        QCOMPARE(sheet.rows, expectedRows(QStringLiteral("03/15/2024"), QStringLiteral("12/31/2024")));
    }

    void excel21Sheet() {
        const QString path = m_dir.filePath(QStringLiteral("lista.xls"));
        GeneratedRows rows = sampleRows();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        writeBiff2(rows, file, {});
        file.close();
        const test::OfficeSheet sheet = test::readWithLibreOffice(path);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.rows, expectedRows(shortDate(QDate(2024, 3, 15)), shortDate(QDate(2024, 12, 31))));
    }

    // Read as the user would open it: ";" between values, Windows-1250 (character set 33),
    // every column as text.
    void delimitedText() {
        const QString path = m_dir.filePath(QStringLiteral("lista.csv"));
        GeneratedRows rows = sampleRows();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        writeDelimited(rows, file, {});
        file.close();
        const test::OfficeSheet sheet = test::readWithLibreOffice(
            path, QStringLiteral("Text - txt - csv (StarCalc):59,34,33,1,1/2/2/2/3/2/4/2"));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.rows, expectedRows(shortDate(QDate(2024, 3, 15)), shortDate(QDate(2024, 12, 31))));
    }
};

QTEST_GUILESS_MAIN(TestLibreOfficeReadBack)
#include "test_libreoffice_readback.moc"
