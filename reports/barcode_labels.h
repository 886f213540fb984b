#pragma once

#include "common/connection.h"
#include "reports/report_definition.h"

#include <QString>

namespace ravaru {

class QueryRowSource;

// The label sheet: A4 portrait, `columns` columns of labels `heightMm` high without a gap,
// filled column by column; on each label the barcode and the record's identifier under it.
struct LabelSheet {
    double marginLeftMm = 10; // left and right
    double marginTopMm = 10;  // top and bottom
    double barcodeIndentMm = 2;
    int columns = 4;
    double heightMm = 21.2;
};
ReportDefinition labelSheetReport(const LabelSheet& sheet);

// Where the barcode goes on a document sheet.
enum class BarcodeCorner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };
// The document report: the barcode `payload` and the identifier in the chosen corner only.
ReportDefinition barcodeDocumentReport(BarcodeCorner corner, const QString& payload,
                                       const QString& identifier);

// The labels of one print run, kept in a temporary table of the connection: no other run, on
// this workstation or another, sees or empties them. The table goes with the run.
class BarcodeRun {
public:
    explicit BarcodeRun(QString connection = kRavaruConnection);
    ~BarcodeRun();
    BarcodeRun(const BarcodeRun&) = delete;
    BarcodeRun& operator=(const BarcodeRun&) = delete;

    // A label in the next position; an empty payload leaves the position blank.
    void add(const QString& payload, const QString& identifier);
    // The labels in their order: fields vkod and vkod_nev.
    QueryRowSource rows() const;

private:
    QString m_connection;
    int m_count = 0;
};

// Prints straight to the current printer the barcode of the record (sequence number and
// display identifier) on a document sheet in the corner, or on the label sheet at label
// position `position` (1 is the first; the positions before it stay blank, and none at all is
// printed for 0 or less).
void printBarcodeOnDocument(int sequenceNumber, const QString& identifier, BarcodeCorner corner);
void printBarcodeLabel(int sequenceNumber, const QString& identifier, const LabelSheet& sheet, int position);

} // namespace ravaru
