#pragma once

#include <QSqlRecord>

class QWidget;

namespace ravaru {

// "Vonalkód": the barcode dialog, then the barcode of the record (a row of the registry list)
// on a document, on the label sheet or on the DYMO label printer. Nothing happens after
// "Mégsem"; an empty list has no record to print.
void printRecordBarcode(const QSqlRecord& record, QWidget* parent = nullptr);

} // namespace ravaru
