/*
 * Builds and prints the recipient book. recipientBookStatement turns the list's year, its
 * direction and the two marked-only switches into an SQL statement ordered by hova and then
 * ravaru. recipientBookReport adds a detail band to the list frame: two rows of fields and a
 * signature rule for each record. printRecipientBook asks its question first, then reads the
 * owner, and runs the report over a QueryRowSource built from that statement.
 */
#include "reports/recipient_book.h"

#include "common/user_interaction.h"
#include "data/query_row_source.h"
#include "data/record_rules.h"
#include "reports/list_frame.h"

namespace ravaru {

QString recipientBookStatement(const ListQuery& list, bool markedFlag, bool askedMarkedOnly) {
    // Direction::All adds no clause; any other direction compares irany with the enum's integer
    // value.
    const QString direction = list.direction == Direction::All
                                  ? QString()
                                  : QStringLiteral(" AND (irany=%1)").arg(static_cast<int>(list.direction));
    // Each switch appends its own clause, so with both switches on, the nyomtatni='I' test appears
    // twice in the condition.
    QString condition = QStringLiteral("(ev=%1)").arg(list.year);
    if (markedFlag)
        condition += QStringLiteral(" and (nyomtatni='I')");
    condition += direction;
    if (askedMarkedOnly)
        condition += QStringLiteral(" AND (nyomtatni='I')");
    // Ordering by hova first groups each addressee's records together, and ravaru orders the
    // records within one addressee.
    const QStringList lines{QStringLiteral("SELECT * FROM ravaru"), QStringLiteral("WHERE ravaru>0"),
                            QStringLiteral("ORDER BY hova, ravaru;")};
    return replaceWhereLine(lines, condition).join(QLatin1Char('\n'));
}

ReportDefinition recipientBookReport(const Owner& owner) {
    ListFrameOptions options;
    options.title = QStringLiteral("Átvevőlista");
    options.reportName = QStringLiteral("qrAtvevo");
    // Each column is a heading, its left edge and its width in millimetres; the first four detail
    // fields below reuse the same pairs, so each value prints under its heading.
    options.columns = {{QStringLiteral("azonosító"), 0, 32.1},
                       {QStringLiteral("beérkezett"), 33.1, 20.2},
                       {QStringLiteral("kitől"), 54.2, 41.3},
                       {QStringLiteral("hová"), 96.6, 41.3}};
    ReportDefinition report = listFrame(options, owner);

    const ReportFont font = detailFont();
    // A Frame prints nothing but its lines, so with lineTop alone this is one rule at 7.9 mm,
    // running from 138.9 to 189.5 mm, to the right of the fields.
    Printable signature;
    signature.kind = PrintableKind::Frame;
    signature.leftMm = 138.9;
    signature.topMm = 7.9;
    signature.widthMm = 50.6;
    signature.heightMm = 2.6;
    signature.lineTop = true;

    // The two rows of fields start at 0 and 5.3 mm, so 10.6 mm gives each row 5.3 mm; the bottom
    // line separates one record from the next.
    report.detail.heightMm = 10.6;
    report.detail.lineBottom = true;
    report.detail.printables = {
        fieldText(0, 0, 32.1, QStringLiteral("iktatoaz"), font),
        fieldText(33.1, 0, 20.2, QStringLiteral("dat_erk"), font),
        fieldText(54.2, 0, 41.3, QStringLiteral("kitol"), font),
        fieldText(96.6, 0, 41.3, QStringLiteral("hova"), font),
        fieldText(0, 5.3, 89.0, QStringLiteral("xtargy"), font),
        fieldText(91.3, 5.3, 41.3, QStringLiteral("irany_nev"), font),
        signature,
    };
    // The calculate hook runs once for each record before the detail prints, and RecordView looks
    // up its values before the query's columns.
    report.calculate = registryCalculatedFields(kDetailIdentifierWidth);
    return report;
}

void printRecipientBook(const ListQuery& list, OutputMode mode, bool markedFlag) {
    // The answer is taken before the owner is read or the query is built; it only adds a condition
    // to the statement.
    const bool asked =
        ui().ask(QStringLiteral("Csak a nyomtatásra jelölteket nyomtassam?"), QStringLiteral("Kérdés"));
    const Owner owner = readOwner();
    QueryRowSource source(recipientBookStatement(list, markedFlag, asked));
    runReport(recipientBookReport(owner), source, mode);
}

} // namespace ravaru
