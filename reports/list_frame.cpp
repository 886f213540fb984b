/*
 * Builds the page frame the registry lists and books share, plus helpers they use. listFrame fills
 * the page header with boxes, heading, owner block and column titles, and the footer with program
 * name, print time, title, page number and report name, leaving the detail band to the caller.
 * registryCalculatedFields returns the hook that derives a registry record's display fields.
 * replaceWhereLine swaps the WHERE clause of a statement held as lines.
 */
#include "reports/list_frame.h"

#include "common/beall.h"
#include "data/record_rules.h"

namespace ravaru {

namespace {

const ReportFont kFooterFont{QStringLiteral("Courier New"), 6};
// The short text in the middle of the footer's last line.
const QString kFooterNote = QStringLiteral("Ravaru iktatókönyv");

// Owner lines are right-aligned Tahoma 10, bold only for the owner's name.
Printable ownerLine(double top, const QString& text, bool bold) {
    Printable p = bandText(PrintableKind::FixedText, top, TextAlign::Right,
                           ReportFont{QStringLiteral("Tahoma"), 10, bold}, text);
    return p;
}

} // namespace

ReportFont detailFont(bool italic, bool bold) {
    return ReportFont{QStringLiteral("Tahoma"), 8, bold, italic};
}

ReportDefinition listFrame(const ListFrameOptions& options, const Owner& owner) {
    ReportDefinition report;
    report.title = options.title;

    Band& header = report.pageHeader;
    header.heightMm = 22.2;
    header.lineBottom = true;
    header.printables = {
        shape(0, 0, 77.1, 16.2),
        shape(112.4, 0, 77.1, 16.2),
        bandText(PrintableKind::FixedText, 1.3, TextAlign::Left, options.headingFont, options.title),
        ownerLine(1.3, owner.tulajdonos, true),
        ownerLine(6.6, owner.irszvaros(), false),
        ownerLine(10.6, owner.telefon, false)};
    // Column titles sit at 17.2 mm, below the owner block's last line at 10.6 mm and inside the
    // 22.2 mm header.
    for (const ColumnTitle& column : options.columns)
        header.printables.append(
            fixedText(column.leftMm, 17.2, column.widthMm, column.text, detailFont(options.italicTitles)));

    Band& footer = report.pageFooter;
    footer.heightMm = 14.6;
    footer.lineTop = true;
    footer.printables = {
        bandText(PrintableKind::FixedText, 1.3, TextAlign::Left, kFooterFont, QStringLiteral("Ruvavo")),
        bandText(PrintableKind::DateTime, 1.3, TextAlign::Right, kFooterFont),
        bandText(PrintableKind::ReportTitle, 4.0, TextAlign::Right, kFooterFont),
        bandText(PrintableKind::PageNumber, 6.6, TextAlign::Left, kFooterFont, QStringLiteral("oldal: ")),
        bandText(PrintableKind::FixedText, 6.6, TextAlign::Center, kFooterFont, kFooterNote),
        bandText(PrintableKind::FixedText, 6.6, TextAlign::Right, kFooterFont, options.reportName),
    };
    report.summaryEnabled = false;
    return report;
}

std::function<void(RecordView&)> registryCalculatedFields(int identifierWidth) {
    // The separator is read once when the hook is built and captured by copy, so it stays the same
    // for the whole report.
    const QString separator = beall().elvalaszto;
    return [identifierWidth, separator](RecordView& record) {
        const auto v = [&record](const char* field) { return record.value(QLatin1String(field)); };
        record.setCalculated(
            QStringLiteral("iktatoaz"),
            displayIdentifier(v("ravaru"), v("az1"), v("az2"), v("ev"), identifierWidth, separator));
        record.setCalculated(QStringLiteral("xtargy"), shortSubject(v("targy").toString()));
        record.setCalculated(QStringLiteral("irany_nev"), directionName(v("irany")));
        record.setCalculated(QStringLiteral("kiadva_nev"), issuedText(v("kiadva")));
    };
}

QStringList replaceWhereLine(QStringList lines, const QString& condition) {
    for (QString& line : lines) {
        // Leading spaces and letter case are ignored, only the first matching line changes and
        // loses its indentation, and with no match the lines come back unchanged. For example, "
        // where kiadva='I'" with condition ev=1 becomes "WHERE ev=1".
        if (line.trimmed().toUpper().startsWith(QLatin1String("WHERE"))) {
            line = QStringLiteral("WHERE ") + condition;
            break;
        }
    }
    return lines;
}

} // namespace ravaru
