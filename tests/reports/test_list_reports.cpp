// The layouts and statements of the registry lists, books and the grid print, checked on plain
// data: where each text lands, in which font, and the SQL each report reads.
#include "common/beall.h"
#include "reports/detailed_list.h"
#include "reports/grid_print.h"
#include "reports/issued_items_book.h"
#include "reports/recipient_book.h"
#include "reports/report_layout.h"
#include "reports/simple_list.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/reports/memory_rows.h"

#include <QtTest>

using namespace ravaru;

namespace {

// A fixed run time keeps any printed date and time the same on every run.
const QDateTime kRunTime(QDate(2024, 3, 15), QTime(9, 30));
// The simple list joins the last three values into one address line, "9941 Őriszentpéter, Fő út
// 1.", checked in simpleListLayout.
const Owner kOwner{QStringLiteral("Őrségi Hivatal"), QStringLiteral("+36 1 234 5678"), QStringLiteral("9941"),
                   QStringLiteral("Őriszentpéter"), QStringLiteral("Fő út 1.")};

// One record: the 41-letter subject is longer than the simple list's column, the null az2 prints
// as 00 in the identifier, and irany 1 prints as "Kimenő".
test::MemoryRows registryRows() {
    return test::MemoryRows(
        {"ravaru", "az1", "az2", "ev", "targy", "irany", "kiadva", "dat_erk", "kitol", "hova", "tipus_nev"},
        {{12, 3, QVariant(), 2024, QStringLiteral("l").repeated(41), 1, "I", QDate(2024, 3, 1),
          QStringLiteral("Őr Ödön"), QStringLiteral("Ügyész"), QStringLiteral("Levél")}});
}

// Only year and direction are set; every other member keeps its default.
ListQuery listOf(int year, Direction direction) {
    ListQuery list;
    list.year = year;
    list.direction = direction;
    return list;
}

} // namespace

class TestListReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Resets shared state before each test, so the separator set in identifierWidths does not
    // carry into later tests.
    void init() { test::ProgramFixture::resetState(); }

    // The simple list's header, detail and footer texts at their places in millimetres.
    void simpleListLayout() {
        auto source = registryRows();
        const QVector<LaidOutPage> pages = layOutReport(simpleListReport(kOwner), source, kRunTime);
        QCOMPARE(pages.size(), 1);
        const LaidOutPage& page = pages.first();
        // A missing text gives (-1, -1), so QCOMPARE fails with both points shown instead of
        // dereferencing null.
        const auto at = [&page](const QString& text) {
            const PlacedItem* item = page.findText(text);
            return item ? item->rectMm.topLeft() : QPointF(-1, -1);
        };
        // 11.3 is the 10 mm top margin plus the text's offset in the header band.
        QCOMPARE(at(QStringLiteral("Egyszerű lista")), QPointF(10, 11.3));
        QCOMPARE(page.findText(QStringLiteral("Egyszerű lista"))->font,
                 (ReportFont{QStringLiteral("Arial"), 16, true}));
        const PlacedItem* owner = page.findText(QStringLiteral("Őrségi Hivatal"));
        QCOMPARE(owner->align, TextAlign::Right);
        // The owner's name spans the whole printable width, 210 - 2 × 10 = 190 mm, and is aligned
        // right inside it.
        QCOMPARE(owner->rectMm, QRectF(10, 11.3, 190, owner->rectMm.height()));
        QCOMPARE(at(QStringLiteral("9941 Őriszentpéter, Fő út 1.")).y(), 16.6);
        QCOMPARE(at(QStringLiteral("+36 1 234 5678")).y(), 20.6);
        QCOMPARE(at(QStringLiteral("beérkezett")), QPointF(10 + 97.9, 27.2));
        // Details start under the 22.2 mm header.
        QCOMPARE(at(QStringLiteral("00012/03/00/2024")), QPointF(10, 32.2));
        // The 41 letters are cut to 37 plus "...", and the lookup by "lll" still finds the cut
        // text, so findText matches on part of a text.
        QCOMPARE(page.findText(QStringLiteral("lll"))->text(), QStringLiteral("l").repeated(37) + "...");
        QCOMPARE(at(QStringLiteral("Ügyész")), QPointF(10 + 154.8, 32.2));
        QCOMPARE(at(QStringLiteral("típus")), QPointF(10, 36.2));
        QVERIFY(page.findText(QStringLiteral("típus"))->font.italic);
        QCOMPARE(at(QStringLiteral("Levél")), QPointF(10 + 26.5, 36.2));
        QCOMPARE(at(QStringLiteral("Kimenő")), QPointF(10 + 154.8, 36.2));
        // The detail band's bottom line lies 9.3 mm under the band's top: 32.2 + 9.3 = 41.5.
        QCOMPARE(page.itemsOf(BandKind::Detail, PlacedItem::Kind::Line).first()->rectMm.top(), 32.2 + 9.3);
        // The footer sits on the bottom margin: 297 - 10 - 14.6.
        QCOMPARE(page.itemsOf(BandKind::PageFooter, PlacedItem::Kind::Line).first()->rectMm.top(), 272.4);
        // The footer's first text sits 1.3 mm under the footer line at 272.4.
        QCOMPARE(at(QStringLiteral("Ruvavo")), QPointF(10, 273.7));
        QCOMPARE(at(QStringLiteral("oldal: 1")), QPointF(10, 279.0));
        QCOMPARE(page.findText(QStringLiteral("qrLista"))->font,
                 (ReportFont{QStringLiteral("Courier New"), 6}));
        // The header boxes: top and bottom lines only.
        QCOMPARE(page.itemsOf(BandKind::PageHeader, PlacedItem::Kind::Line).size(), 2 * 2 + 1);
    }

    // The identifier follows the separator of the settings and the width of each report.
    void identifierWidths() {
        // init's reset restores the separator for the following tests.
        beall().elvalaszto = QStringLiteral("-");
        auto source = registryRows();
        // The simple list pads the first number to five digits; the other three reports pad it to
        // four.
        QVERIFY(
            layOutReport(simpleListReport(kOwner), source, kRunTime).first().findText("00012-03-00-2024"));
        QVERIFY(
            layOutReport(detailedListReport(kOwner), source, kRunTime).first().findText("0012-03-00-2024"));
        QVERIFY(
            layOutReport(recipientBookReport(kOwner), source, kRunTime).first().findText("0012-03-00-2024"));
        QVERIFY(
            layOutReport(issuedItemsReport(kOwner), source, kRunTime).first().findText("0012-03-00-2024"));
    }

    // Each row pairs a statement with the single WHERE line it must contain; Outgoing maps to
    // irany=1, Incoming to 0, Other to 2, and All adds no irany clause.
    void statements_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("where");
        QTest::newRow("detailed, outgoing, marked")
            << detailedListStatement(listOf(2024, Direction::Outgoing), true)
            << "WHERE (ev=2024) AND (irany=1) AND (nyomtatni='I')";
        QTest::newRow("detailed, all")
            << detailedListStatement(listOf(2024, Direction::All), false) << "WHERE (ev=2024)";
        // With the flag, the nyomtatni clause comes before the direction and is joined by a
        // lowercase "and"; with the third argument set instead, it comes after the direction.
        QTest::newRow("recipient, incoming, flag")
            << recipientBookStatement(listOf(2024, Direction::Incoming), true, false)
            << "WHERE (ev=2024) and (nyomtatni='I') AND (irany=0)";
        QTest::newRow("recipient, other, asked")
            << recipientBookStatement(listOf(2023, Direction::Other), false, true)
            << "WHERE (ev=2023) AND (irany=2) AND (nyomtatni='I')";
        // The issued-items book filters on kiadva alone, with no year.
        QTest::newRow("issued") << issuedItemsStatement() << "WHERE kiadva='I'";
    }
    void statements() {
        QFETCH(QString, statement);
        QFETCH(QString, where);
        // The filter keeps every line starting with WHERE in any case, and exactly one such line
        // must equal the expected text.
        const QStringList lines = statement.split(QLatin1Char('\n'));
        QCOMPARE(lines.filter(
                     QRegularExpression(QStringLiteral("^WHERE"), QRegularExpression::CaseInsensitiveOption)),
                 QStringList{where});
        QVERIFY(!statement.contains(QStringLiteral("ravaru>0")));
    }

    // The grid print scales the columns to 575 units of the printable width, a half unit to
    // the even one, with 4 units between columns; the sum goes under its column.
    void gridColumns() {
        // The 9 comes back as the detail font's size, and the sum field "osszeg" is cleared later
        // to switch the summary off.
        GridPrintOptions options{QStringLiteral("Ügyfelek"), QStringLiteral("Alcím"),
                                 QStringLiteral("osszeg"), 9};
        // 563 units for the columns: 100 px of 200 → 281.5 → 282 (even), 50 px → 140.75 → 141.
        const QVector<GridColumn> columns{
            {QStringLiteral("nev"), QStringLiteral("Név"), 100, TextAlign::Left},
            {QStringLiteral("osszeg"), QStringLiteral("Összeg"), 50, TextAlign::Right},
            {QStringLiteral("varos"), QStringLiteral("Város"), 50, TextAlign::Center}};
        const ReportDefinition report = gridPrintReport(options, columns, kOwner);
        // One unit is 190.2 mm divided by 575.
        const double unit = 190.2 / 575;
        const QVector<Printable>& data = report.detail.printables;
        QCOMPARE(data.size(), 3);
        QCOMPARE(data[0].leftMm, 0.0);
        QCOMPARE(data[0].widthMm, 282 * unit);
        // The second column starts after the first column and one gap: 282 + 4 = 286 units.
        QCOMPARE(data[1].leftMm, 286 * unit);
        QCOMPARE(data[1].widthMm, 141 * unit);
        QCOMPARE(data[1].align, TextAlign::Right);
        // The third column starts at 286 + 141 + 4 = 431 units.
        QCOMPARE(data[2].leftMm, 431 * unit);
        QVERIFY(data[0].wordWrap && data[0].stretch);
        QCOMPARE(data[0].font, (ReportFont{QStringLiteral("Tahoma"), 9}));
        QVERIFY(report.summaryEnabled);
        // The sum's text lines up with the column it sums, at 286 units.
        QCOMPARE(report.summary.printables[1].leftMm, 286 * unit);

        // The summary should show 12 + 30 = 42.
        test::MemoryRows source({"nev", "osszeg", "varos"},
                                {{QStringLiteral("Ödön"), 12, QStringLiteral("Győr")},
                                 {QStringLiteral("Űrhajós"), 30, QStringLiteral("Pécs")}});
        const LaidOutPage page = layOutReport(report, source, kRunTime).first();
        // The summary starts under two 6.6 mm detail rows that begin at 40.1, and the label sits
        // 1.3 mm lower: 40.1 + 13.2 + 1.3 = 54.6.
        QCOMPARE(page.findText(QStringLiteral("Összesen"))->rectMm.topLeft(),
                 QPointF(15.3, 40.1 + 2 * 6.6 + 1.3));
        QCOMPARE(page.itemsOf(BandKind::Summary, PlacedItem::Kind::Text).last()->text(),
                 QStringLiteral("42"));
        QCOMPARE(page.findText(QStringLiteral("Név"))->rectMm.top(), 10 + 72 * unit);
        QVERIFY(page.findText(QStringLiteral("Név"))->font.italic);
        QVERIFY(page.findText(QStringLiteral("qrGridPrint")));

        // With no sum field, gridPrintReport turns the summary off, so no "Összesen" line is
        // printed.
        options.sumField.clear();
        const ReportDefinition noSum = gridPrintReport(options, columns, kOwner);
        QVERIFY(!noSum.summaryEnabled);
        QVERIFY(!layOutReport(noSum, source, kRunTime).first().findText(QStringLiteral("Összesen")));
    }
};

// Runs each private slot as a test, calling init before every one.
QTEST_MAIN(TestListReports)
#include "test_list_reports.moc"
