/*
 * Describes and prints barcodes, either in a corner of a document page or on a sheet of labels. A
 * print function works out the EAN-8 payload and opens a BarcodeRun, which recreates a temporary
 * table on the connection. It adds rows numbered 1, 2, … in azon, and rows() turns them into a
 * source sorted by that number. runReport then prints that source with the chosen report
 * definition and paintEan8. When the run goes out of scope, its destructor drops the table.
 */
#include "reports/barcode_labels.h"

#include "common/sql.h"
#include "data/query_row_source.h"
#include "reports/ean8_barcode.h"
#include "reports/report_output.h"

namespace ravaru {

namespace {

const ReportFont kLabelFont{QStringLiteral("Courier New"), 6};

// A barcode printable either takes its value from the row field field, or carries the fixed value
// when field is empty.
Printable barcode(double left, double top, double width, double height, const QString& field,
                  const QString& value = {}) {
    Printable p;
    p.kind = PrintableKind::Barcode;
    p.leftMm = left;
    p.topMm = top;
    p.widthMm = width;
    p.heightMm = height;
    p.field = field;
    p.text = value;
    return p;
}

// The barcode's frame and its identifier under it, at the corners of the document report.
struct CornerPair {
    double barcodeLeft;
    double barcodeTop;
    double width;
    double height;
    double textLeft;
};
constexpr CornerPair kLeftPair{1.5, 1.5, 33.5, 4.7, 2.1};
constexpr CornerPair kRightPair{162.5, 1.6, 26.2, 4.8, 163.0};
constexpr double kCornerTextTop = 6.9;

// The identifier is printed under the barcode, with the same width and the same left-hand pair of
// measures.
QVector<Printable> cornerPrintables(const CornerPair& pair, const QString& payload,
                                    const QString& identifier) {
    return {barcode(pair.barcodeLeft, pair.barcodeTop, pair.width, pair.height, {}, payload),
            fixedText(pair.textLeft, kCornerTextTop, pair.width, identifier, kLabelFont)};
}

const QString kRunTable = QStringLiteral("vkod_futas");

} // namespace

ReportDefinition labelSheetReport(const LabelSheet& sheet) {
    ReportDefinition report;
    report.title = QStringLiteral("Vonalkód nyomtatás");
    report.page.topMm = report.page.bottomMm = sheet.marginTopMm;
    report.page.leftMm = report.page.rightMm = sheet.marginLeftMm;
    // A column count of 0 or less still gives one column.
    report.page.columns = std::max(1, sheet.columns);
    report.page.columnGapMm = 0;
    report.summaryEnabled = false;
    report.printProgress = false;
    // The label width comes from the page and column settings, and the barcode is indented on both
    // sides: with a label 47.5 mm wide and a 2 mm indent, the barcode is 43.5 mm wide.
    const double labelWidth = report.page.columnWidthMm();
    report.detail.heightMm = sheet.heightMm;
    report.detail.printables = {
        barcode(sheet.barcodeIndentMm, 4.5, labelWidth - 2 * sheet.barcodeIndentMm, 4.7,
                QStringLiteral("vkod")),
        fieldText(3.0, 9.8, labelWidth - 3.0, QStringLiteral("vkod_nev"), kLabelFont),
    };
    return report;
}

ReportDefinition barcodeDocumentReport(BarcodeCorner corner, const QString& payload,
                                       const QString& identifier) {
    ReportDefinition report;
    report.title = QStringLiteral("Vonalkód nyomtatás");
    report.summaryEnabled = false;
    report.printProgress = false;
    report.pageHeader.heightMm = 11.1;
    report.pageFooter.heightMm = 10.6;
    // The corner picks both the side and the band: BottomRight puts the right-hand pair in the
    // page footer, and TopLeft puts the left-hand pair in the page header.
    const bool right = corner == BarcodeCorner::TopRight || corner == BarcodeCorner::BottomRight;
    const bool bottom = corner == BarcodeCorner::BottomLeft || corner == BarcodeCorner::BottomRight;
    (bottom ? report.pageFooter : report.pageHeader).printables =
        cornerPrintables(right ? kRightPair : kLeftPair, payload, identifier);
    return report;
}

BarcodeRun::BarcodeRun(QString connection) : m_connection(std::move(connection)) {
    Sql sql(m_connection);
    // A table left by a run that failed half-way on this connection goes first.
    sql.execute(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(kRunTable));
    sql.execute(
        QStringLiteral("CREATE TEMPORARY TABLE %1 (azon INTEGER, vkod VARCHAR(7), vkod_nev VARCHAR(50));")
            .arg(kRunTable));
}

BarcodeRun::~BarcodeRun() {
    try {
        Sql(m_connection).execute(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(kRunTable));
    } catch (...) {
        // The table is temporary: it goes with the connection at the latest.
    }
}

void BarcodeRun::add(const QString& payload, const QString& identifier) {
    // The number is raised before use, so the first label gets azon 1 and rows() returns the
    // labels in the order they were added.
    Sql(m_connection)
        .execute(QStringLiteral("INSERT INTO %1 (azon,vkod,vkod_nev) VALUES (?,?,?);").arg(kRunTable),
                 {++m_count, payload, identifier});
}

QueryRowSource BarcodeRun::rows() const {
    return QueryRowSource(QStringLiteral("SELECT vkod,vkod_nev FROM %1 ORDER BY azon;").arg(kRunTable),
                          m_connection);
}

void printBarcodeOnDocument(int sequenceNumber, const QString& identifier, BarcodeCorner corner) {
    const QString payload = ean8Payload(sequenceNumber);
    // The document report's printables carry fixed values; the run supplies the single row the
    // report runs over.
    BarcodeRun run;
    run.add(payload, identifier);
    QueryRowSource source = run.rows();
    runReport(barcodeDocumentReport(corner, payload, identifier), source, OutputMode::Print, paintEan8);
}

void printBarcodeLabel(int sequenceNumber, const QString& identifier, const LabelSheet& sheet, int position) {
    BarcodeRun run;
    // Position 3 adds two blank rows and then the label, so the label lands on the third position.
    // Position 1 adds no blank row, and 0 or less adds no row at all.
    for (int i = 1; i < position; ++i)
        run.add({}, {});
    if (position > 0)
        run.add(ean8Payload(sequenceNumber), identifier);
    QueryRowSource source = run.rows();
    runReport(labelSheetReport(sheet), source, OutputMode::Print, paintEan8);
}

} // namespace ravaru
