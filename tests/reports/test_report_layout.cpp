// Where the report layout puts every text, line and band: plain data in millimetres, checked
// without a painter.
#include "reports/report_layout.h"
#include "tests/reports/memory_rows.h"

#include <QtTest>

using namespace ravaru;

namespace {

const ReportFont kFont{QStringLiteral("Tahoma"), 8};
const QDateTime kRunTime(QDate(2024, 3, 15), QTime(9, 30, 5));

// A report with a 20 mm header, 10 mm detail bands and a 15 mm footer on A4 with 10 mm
// margins: 297 - 20 - 20 - 15 = 242 mm for details, 24 of them on a page.
ReportDefinition frame() {
    ReportDefinition report;
    report.title = QStringLiteral("Próba lista");
    report.pageHeader.heightMm = 20;
    report.pageHeader.lineBottom = true;
    report.pageHeader.printables = {fixedText(0, 1.3, 50, QStringLiteral("Fejléc ŐŰ"), kFont),
                                    bandText(PrintableKind::ReportTitle, 5, TextAlign::Right, kFont)};
    report.detail.heightMm = 10;
    report.detail.lineBottom = true;
    report.detail.printables = {fieldText(0, 0, 40, QStringLiteral("nev"), kFont),
                                fieldText(50, 4, 30, QStringLiteral("osszeg"), kFont)};
    report.pageFooter.heightMm = 15;
    report.pageFooter.lineTop = true;
    report.pageFooter.printables = {
        bandText(PrintableKind::PageNumber, 6.6, TextAlign::Left, kFont, QStringLiteral("oldal: ")),
        bandText(PrintableKind::DateTime, 1.3, TextAlign::Right, kFont)};
    return report;
}

test::MemoryRows rows(int count) {
    QList<QVariantList> values;
    for (int i = 1; i <= count; ++i)
        values.append({QStringLiteral("Sor %1 őű").arg(i), i});
    return test::MemoryRows({QStringLiteral("nev"), QStringLiteral("osszeg")}, values);
}

} // namespace

class TestReportLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }

    // Header texts at the margin plus their offset, details one under the other below the
    // header, the footer at the bottom margin with the page number and the run's time.
    void textsLandAtTheirPositions() {
        auto source = rows(3);
        const QVector<LaidOutPage> pages = layOutReport(frame(), source, kRunTime);
        QCOMPARE(pages.size(), 1);
        const LaidOutPage& page = pages.first();
        QCOMPARE(page.paperMm, QSizeF(210, 297));

        const PlacedItem* heading = page.findText(QStringLiteral("Fejléc ŐŰ"));
        QVERIFY(heading);
        QCOMPARE(heading->rectMm.topLeft(), QPointF(10, 11.3));

        for (int i = 1; i <= 3; ++i) {
            const PlacedItem* name = page.findText(QStringLiteral("Sor %1 őű").arg(i));
            QVERIFY(name);
            QCOMPARE(name->rectMm.topLeft(), QPointF(10, 30 + (i - 1) * 10));
            const PlacedItem* amount = page.itemsOf(BandKind::Detail, PlacedItem::Kind::Text).at(2 * i - 1);
            QCOMPARE(amount->text(), QString::number(i));
            QCOMPARE(amount->rectMm.topLeft(), QPointF(60, 34 + (i - 1) * 10));
        }

        const PlacedItem* title = page.findText(QStringLiteral("Próba lista"));
        QVERIFY(title);
        QCOMPARE(title->align, TextAlign::Right);
        QCOMPARE(title->rectMm.left(), 10.0);
        QCOMPARE(title->rectMm.width(), 190.0);

        const PlacedItem* number = page.findText(QStringLiteral("oldal: 1"));
        QVERIFY(number);
        QCOMPARE(number->rectMm.top(), 297 - 10 - 15 + 6.6);
        QVERIFY(page.findText(QStringLiteral("09:30:05")));

        // Lines: under the header, under each detail band, over the footer.
        QCOMPARE(page.itemsOf(BandKind::PageHeader, PlacedItem::Kind::Line).first()->rectMm.top(), 30.0);
        QCOMPARE(page.itemsOf(BandKind::Detail, PlacedItem::Kind::Line).size(), 3);
        QCOMPARE(page.itemsOf(BandKind::PageFooter, PlacedItem::Kind::Line).first()->rectMm.top(), 272.0);
    }

    // A new page starts when the next band would reach into the footer; every page has its
    // header, footer and number.
    void pageBreaks_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("one page full") << 24 << 1;
        QTest::newRow("one more") << 25 << 2;
        QTest::newRow("three pages") << 70 << 3;
    }
    void pageBreaks() {
        QFETCH(int, records);
        QFETCH(int, pages);
        auto source = rows(records);
        const QVector<LaidOutPage> laidOut = layOutReport(frame(), source, kRunTime);
        QCOMPARE(laidOut.size(), pages);
        int details = 0;
        for (const LaidOutPage& page : laidOut) {
            QVERIFY(page.findText(QStringLiteral("Fejléc ŐŰ")));
            QVERIFY(page.findText(QStringLiteral("oldal: %1").arg(page.number)));
            const auto lines = page.itemsOf(BandKind::Detail, PlacedItem::Kind::Line);
            details += lines.size();
            for (const PlacedItem* line : lines)
                QVERIFY(line->rectMm.top() <= 272.0 + 1e-9);
        }
        QCOMPARE(details, records);
        if (records > 24)
            QVERIFY(laidOut.at(1).findText(QStringLiteral("Sor 25 őű")));
    }

    // A wrapping, stretching text makes its band taller and pushes the next band down; a text
    // that neither wraps nor stretches is cut to its width.
    void stretchingAndClipping() {
        ReportDefinition report = frame();
        report.detail.printables[0].wordWrap = true;
        report.detail.printables[0].stretch = true;
        const QString longText =
            QStringLiteral("Árvíztűrő tükörfúrógép, hosszú tárgy, amely több sorba törik a keretében, "
                           "és a sávot is megnyújtja lefelé ŐŰ");
        test::MemoryRows source({QStringLiteral("nev"), QStringLiteral("osszeg")},
                                {{longText, 1}, {QStringLiteral("Rövid"), 2}});
        const LaidOutPage page = layOutReport(report, source, kRunTime).first();
        const PlacedItem* wrapped = page.findText(QStringLiteral("Árvíztűrő"));
        QVERIFY(wrapped);
        QVERIFY(wrapped->lines.size() >= 4);
        QCOMPARE(wrapped->lines.join(QLatin1Char(' ')), longText);
        const double bandHeight = wrapped->lines.size() * wrapped->lineHeightMm;
        QVERIFY(bandHeight > 10);
        QCOMPARE(page.findText(QStringLiteral("Rövid"))->rectMm.top(), 30 + bandHeight);

        report.detail.printables[0].wordWrap = false;
        report.detail.printables[0].stretch = false;
        source.rewind();
        const LaidOutPage clipped = layOutReport(report, source, kRunTime).first();
        const PlacedItem* cut = clipped.findText(QStringLiteral("Árvíztűrő"));
        QVERIFY(cut);
        QCOMPARE(cut->lines.size(), 1);
        QVERIFY(longText.startsWith(cut->text()));
        QVERIFY(cut->text().size() < longText.size());
        QCOMPARE(clipped.findText(QStringLiteral("Rövid"))->rectMm.top(), 40.0);
    }

    // The summary prints once after the last record with the sum over every record; switched
    // off, it does not print.
    void summarySum() {
        ReportDefinition report = frame();
        report.summary.heightMm = 6.6;
        report.summary.printables = {
            fixedText(5.3, 1.3, 30, QStringLiteral("Összesen"), kFont),
            textAt(PrintableKind::Sum, 50, 1.3, 30, kFont, QStringLiteral("osszeg"), TextAlign::Right)};
        auto source = rows(30);
        const QVector<LaidOutPage> pages = layOutReport(report, source, kRunTime);
        QCOMPARE(pages.size(), 2);
        QVERIFY(!pages.first().findText(QStringLiteral("Összesen")));
        const PlacedItem* total = pages.last().itemsOf(BandKind::Summary, PlacedItem::Kind::Text).last();
        QCOMPARE(total->text(), QStringLiteral("465"));
        QCOMPARE(total->rectMm.top(), 30 + 6 * 10 + 1.3);

        report.summaryEnabled = false;
        QVERIFY(!layOutReport(report, source, kRunTime).last().findText(QStringLiteral("Összesen")));
    }

    // The calculation hook fills fields before the record prints; the before-band hook changes
    // the printables of one record only.
    void hooks() {
        ReportDefinition report = frame();
        report.detail.printables.append(fieldText(100, 0, 40, QStringLiteral("kiszamolt"), kFont));
        report.calculate = [](RecordView& record) {
            record.setCalculated(
                QStringLiteral("kiszamolt"),
                QStringLiteral("<%1>").arg(record.value(QStringLiteral("osszeg")).toInt() * 2));
        };
        report.beforeBand = [](BandKind kind, Band& band, const RecordView& record) {
            if (kind == BandKind::Detail && record.value(QStringLiteral("osszeg")).toInt() == 2)
                band.printables[0].visible = false;
        };
        auto source = rows(3);
        const LaidOutPage page = layOutReport(report, source, kRunTime).first();
        QVERIFY(page.findText(QStringLiteral("<2>")));
        QVERIFY(page.findText(QStringLiteral("<6>")));
        QVERIFY(page.findText(QStringLiteral("Sor 1 őű")));
        QVERIFY(!page.findText(QStringLiteral("Sor 2 őű")));
        QVERIFY(page.findText(QStringLiteral("<4>")));
        QVERIFY(frame().detail.printables[0].visible);
    }

    // Several columns: the details fill the first column, then the second one beside it, each
    // under its column header.
    void columns() {
        ReportDefinition report = frame();
        report.page.columns = 2;
        report.page.columnGapMm = 10;
        report.columnHeader.heightMm = 5;
        report.columnHeader.printables = {fixedText(0, 0, 20, QStringLiteral("Oszlop"), kFont)};
        auto source = rows(25);
        const QVector<LaidOutPage> pages = layOutReport(report, source, kRunTime);
        QCOMPARE(pages.size(), 1);
        const LaidOutPage& page = pages.first();
        QCOMPARE(page.itemsOf(BandKind::ColumnHeader, PlacedItem::Kind::Text).size(), 2);
        QCOMPARE(page.findText(QStringLiteral("Sor 1 őű"))->rectMm.topLeft(), QPointF(10, 35));
        // 237 mm under the column header: 23 bands in the first column.
        QCOMPARE(page.findText(QStringLiteral("Sor 24 őű"))->rectMm.topLeft(), QPointF(10 + 90 + 10, 35));
        QCOMPARE(page.itemsOf(BandKind::Detail, PlacedItem::Kind::Line).first()->rectMm.width(), 90.0);
    }

    // A picture prints at its own size centred in its frame; a barcode gets its frame and the
    // value of its field; the title band prints once, under the header of the first page.
    void picturesBarcodesAndTitle() {
        QTemporaryDir dir;
        QImage image(100, 50, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.setDotsPerMeterX(10000); // 10 dots per millimetre: 10 × 5 mm
        image.setDotsPerMeterY(10000);
        const QString file = dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(image.save(file));

        ReportDefinition report = frame();
        Printable picture;
        picture.kind = PrintableKind::Picture;
        picture.text = file;
        picture.leftMm = 20;
        picture.topMm = 2;
        picture.widthMm = 30;
        picture.heightMm = 15;
        report.titleBand.heightMm = 20;
        report.titleBand.printables = {picture, fixedText(60, 0, 50, QStringLiteral("Cím sáv"), kFont)};
        Printable barcode;
        barcode.kind = PrintableKind::Barcode;
        barcode.field = QStringLiteral("osszeg");
        barcode.leftMm = 100;
        barcode.widthMm = 40;
        barcode.heightMm = 8;
        report.detail.printables.append(barcode);

        auto source = rows(30);
        const QVector<LaidOutPage> pages = layOutReport(report, source, kRunTime);
        QCOMPARE(pages.size(), 2);
        const auto pictures = pages.first().itemsOf(BandKind::Title, PlacedItem::Kind::Picture);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first()->rectMm, QRectF(10 + 20 + 10, 30 + 2 + 5, 10, 5));
        QCOMPARE(pages.first().findText(QStringLiteral("Cím sáv"))->rectMm.top(), 30.0);
        QCOMPARE(pages.first().findText(QStringLiteral("Sor 1 őű"))->rectMm.top(), 50.0);
        QVERIFY(!pages.last().findText(QStringLiteral("Cím sáv")));
        QCOMPARE(pages.last().findText(QStringLiteral("Sor 23 őű"))->rectMm.top(), 30.0);

        const auto barcodes = pages.first().itemsOf(BandKind::Detail, PlacedItem::Kind::Barcode);
        QCOMPARE(barcodes.size(), 22);
        QCOMPARE(barcodes.first()->source, QStringLiteral("1"));
        QCOMPARE(barcodes.first()->rectMm, QRectF(110, 50, 40, 8));
    }

    void fontStandIns_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("installed");
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans";
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Liberation Serif";
        QTest::newRow("Courier New") << "Courier New"
                                     << "Liberation Mono";
        QTest::newRow("Tahoma") << "Tahoma"
                                << "DejaVu Sans";
        QTest::newRow("Verdana") << "verdana"
                                 << "DejaVu Sans";
        QTest::newRow("other") << "Liberation Serif"
                               << "Liberation Serif";
    }
    void fontStandIns() {
        QFETCH(QString, family);
        QFETCH(QString, installed);
        QCOMPARE(installedFamily(family), installed);
        QCOMPARE(QFontInfo(qFont({family, 10})).family(), installed);
    }
};

QTEST_MAIN(TestReportLayout)
#include "test_report_layout.moc"
