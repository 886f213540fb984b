/*
 * Builds the statement and the report layout of the detailed list, and prints it.
 * printDetailedList asks whether only marked records go in, reads the owner for the page frame,
 * and then builds the statement. That statement filters by year, by direction when the tab has
 * one, and optionally by the print mark. The layout takes its page frame and column headings from
 * listFrame and adds four lines of fields and captions for each record.
 */
#include "reports/detailed_list.h"

#include "common/user_interaction.h"
#include "data/query_row_source.h"
#include "data/record_rules.h"
#include "reports/list_frame.h"

namespace ravaru {

namespace {

const QString kMarkedCondition = QStringLiteral(" AND (nyomtatni='I')");

} // namespace

// The direction goes in as its enum number, so a direction of value 1 gives "(ev=<year>) AND
// (irany=1)", while Direction::All adds no direction term.
QString yearAndDirectionCondition(const ListQuery& list) {
    QString condition = QStringLiteral("(ev=%1)").arg(list.year);
    if (list.direction != Direction::All)
        condition += QStringLiteral(" AND (irany=%1)").arg(static_cast<int>(list.direction));
    return condition;
}

QString detailedListStatement(const ListQuery& list, bool markedOnly) {
    const QStringList lines{QStringLiteral("select"),
                            QStringLiteral(" ravaru.*,"),
                            QStringLiteral(" tipus.tipus_nev"),
                            QStringLiteral("from ravaru"),
                            QStringLiteral(" left outer join tipus on (ravaru.tipus=tipus.tipus)"),
                            QStringLiteral("where ravaru>0"),
                            QStringLiteral("order by 1;")};
    // The marked condition begins with " AND", so it can only follow the year condition.
    const QString condition = yearAndDirectionCondition(list) + (markedOnly ? kMarkedCondition : QString());
    // The condition is put into the statement's where line by replaceWhereLine, and the lines are
    // joined with newlines.
    return replaceWhereLine(lines, condition).join(QLatin1Char('\n'));
}

ReportDefinition detailedListReport(const Owner& owner) {
    ListFrameOptions options;
    options.title = QStringLiteral("Részletes lista");
    options.headingFont = ReportFont{QStringLiteral("Tahoma"), 16, true};
    options.reportName = QStringLiteral("qrReszletes");
    options.italicTitles = true;
    // Each heading gives a left edge and a width in mm, the same ones the first detail line uses,
    // so the headings sit above their fields.
    options.columns = {{QStringLiteral("azonosító"), 0, 33.4},
                       {QStringLiteral("tárgy"), 34.4, 49.3},
                       {QStringLiteral("kitől"), 84.7, 40.0},
                       {QStringLiteral("hová"), 125.7, 40.0},
                       {QStringLiteral("tároló"), 166.7, 22.8}};
    ReportDefinition report = listFrame(options, owner);

    const ReportFont font = detailFont();
    const ReportFont caption = detailFont(true);
    const auto field = [&font](double left, double top, double width, const char* name) {
        return fieldText(left, top, width, QLatin1String(name), font);
    };
    const auto label = [&caption](double left, double top, double width, const QString& text) {
        return fixedText(left, top, width, text, caption);
    };
    // Four lines at tops 0, 4.0, 7.9 and 11.9 mm fit within the 17.2 mm record, and a line is
    // drawn under each record.
    report.detail.heightMm = 17.2;
    report.detail.lineBottom = true;
    report.detail.printables = {
        fieldText(0, 0, 33.4, QStringLiteral("iktatoaz"), detailFont(false, true)),
        field(34.4, 0, 49.3, "xtargy"),
        field(84.7, 0, 40.0, "kitol"),
        field(125.7, 0, 40.0, "hova"),
        field(166.7, 0, 22.8, "tarolo"),

        label(0, 4.0, 21.5, QStringLiteral("beérkezett")),
        field(22.5, 4.0, 25.5, "dat_erk"),
        label(52.9, 4.0, 21.5, QStringLiteral("határidő")),
        field(75.4, 4.0, 25.5, "dat_hatid"),
        label(105.8, 4.0, 21.5, QStringLiteral("megőrzés")),
        field(129.6, 4.0, 25.5, "dat_megorzes"),
        label(165.4, 4.0, 17.5, QStringLiteral("gyűjtős")),
        field(183.9, 4.0, 5.6, "gyujtos"),

        label(0, 7.9, 21.5, QStringLiteral("intézkedésre")),
        field(22.5, 7.9, 48.0, "intezkedesre"),
        label(71.4, 7.9, 17.5, QStringLiteral("hivatkozás")),
        field(90.0, 7.9, 44.0, "hivszam"),
        label(134.9, 7.9, 17.5, QStringLiteral("tételszám")),
        field(154.8, 7.9, 34.7, "tetelszam"),

        label(0, 11.9, 21.5, QStringLiteral("típus")),
        field(22.5, 11.9, 25.5, "tipus_nev"),
        label(52.9, 11.9, 21.5, QStringLiteral("file-ban")),
        field(75.4, 11.9, 77.1, "filenev"),
        field(154.8, 11.9, 34.7, "irany_nev"),
    };
    // The identifier is formatted to the detail list's width, not the main list's.
    report.calculate = registryCalculatedFields(kDetailIdentifierWidth);
    return report;
}

void printDetailedList(const ListQuery& list, OutputMode mode) {
    // The question comes first: a "no" answer prints every record of the year and direction, not
    // only those marked with nyomtatni='I'.
    const bool markedOnly =
        ui().ask(QStringLiteral("Csak a nyomtatásra jelölteket nyomtassam?"), QStringLiteral("Kérdés"));
    const Owner owner = readOwner();
    QueryRowSource source(detailedListStatement(list, markedOnly));
    runReport(detailedListReport(owner), source, mode);
}

} // namespace ravaru
