#pragma once

#include "reports/owner.h"
#include "reports/report_definition.h"

namespace ravaru {

// A column title of the list header: text, left edge and width in millimetres.
struct ColumnTitle {
    QString text;
    double leftMm = 0;
    double widthMm = 0;
};

// What differs between the lists and books that share one page frame.
struct ListFrameOptions {
    QString title; // the report title and the heading
    ReportFont headingFont{QStringLiteral("Arial"), 16, true};
    QString reportName; // printed at the right end of the footer
    QVector<ColumnTitle> columns;
    bool italicTitles = false;
};

// The page frame of the registry lists and books: A4 portrait with 10 mm margins, a 22.2 mm
// header with the heading, two boxes, the owner block and the column titles, and a 14.6 mm
// footer with the program's name, the time of printing, the title, the page number and the
// report's name. The caller adds the detail band.
ReportDefinition listFrame(const ListFrameOptions& options, const Owner& owner);

// Detail texts of the lists: Tahoma 8, upright or italic, bold for the identifier.
ReportFont detailFont(bool italic = false, bool bold = false);

// The calculation hook of the registry lists: the display identifier `iktatoaz` with the
// sequence number padded to `identifierWidth` digits and the separator of the settings, the
// shortened subject `xtargy`, the direction name `irany_nev` and `kiadva_nev`.
std::function<void(RecordView&)> registryCalculatedFields(int identifierWidth);

// Turns the first line beginning with "WHERE" (in any letter case) into "WHERE <condition>".
QStringList replaceWhereLine(QStringList lines, const QString& condition);

} // namespace ravaru
