/*
 * Turns a ReportDefinition and a row source into pages of items positioned in millimetres. begin()
 * collects the summed fields and starts page one. Each step() reads a record, runs the calculate
 * hook, adds to the sums and flows the detail band through placeFlowing, which moves to the next
 * column or page when the band would cross m_bottomLimit. layOutBand works on a copy of a band
 * after beforeBand, measures text with TextMeasure and returns items relative to the band;
 * placeItems then shifts them onto the page. finishPage adds the footer and hands the page to the
 * sink.
 */
#include "reports/report_layout.h"

#include "data/row_source.h"

#include <QImageReader>
#include <QLocale>
#include <cmath>

namespace ravaru {

namespace {

// The kinds whose content is a measured string; Barcode takes its own branch even though textOf
// gives it a value.
bool isText(PrintableKind kind) {
    switch (kind) {
    case PrintableKind::FixedText:
    case PrintableKind::FieldText:
    case PrintableKind::PageNumber:
    case PrintableKind::DateTime:
    case PrintableKind::ReportTitle:
    case PrintableKind::Sum:
        return true;
    default:
        return false;
    }
}

// A line is a rectangle with zero height that runs along its top edge.
PlacedItem line(BandKind band, double left, double top, double width) {
    PlacedItem item;
    item.kind = PlacedItem::Kind::Line;
    item.band = band;
    item.rectMm = QRectF(left, top, width, 0);
    return item;
}

// The size of a picture file at its own resolution, in millimetres; empty when it cannot be read.
QSizeF pictureSizeMm(const QString& path) {
    QImageReader reader(path);
    const QSize pixels = reader.size();
    if (!pixels.isValid())
        return {};
    const QImage header = reader.read();
    // Without a stored resolution, 96 dpi is assumed, so a picture 960 pixels wide becomes 960 /
    // (96 / 25.4) = 254 mm.
    const double dotsPerMmX = header.dotsPerMeterX() > 0 ? header.dotsPerMeterX() / 1000.0 : 96 / 25.4;
    const double dotsPerMmY = header.dotsPerMeterY() > 0 ? header.dotsPerMeterY() / 1000.0 : 96 / 25.4;
    return {pixels.width() / dotsPerMmX, pixels.height() / dotsPerMmY};
}

// A sum is always formatted as a double, so a total of 3 prints as "3".
QString sumText(double sum) {
    return displayText(QVariant(sum));
}

} // namespace

// Returns the first match in item order and matches on containment, not on equality.
const PlacedItem* LaidOutPage::findText(const QString& text) const {
    for (const PlacedItem& item : items)
        if (item.kind == PlacedItem::Kind::Text && item.text().contains(text))
            return &item;
    return nullptr;
}

QVector<const PlacedItem*> LaidOutPage::itemsOf(BandKind band, PlacedItem::Kind kind) const {
    QVector<const PlacedItem*> found;
    for (const PlacedItem& item : items)
        if (item.band == band && item.kind == kind)
            found.append(&item);
    return found;
}

// m_record reads through the same source that step() advances, so field values always come from
// the current row.
ReportLayouter::ReportLayouter(const ReportDefinition& definition, RowSource& source, QDateTime runTime)
    : m_definition(definition), m_source(source), m_runTime(std::move(runTime)), m_record(&source) {}

QString ReportLayouter::textOf(const Printable& printable) const {
    switch (printable.kind) {
    case PrintableKind::FixedText:
        return printable.text;
    case PrintableKind::FieldText:
        return displayText(m_record.value(printable.field));
    case PrintableKind::PageNumber:
        // A prefix "Page " on page 3 gives "Page 3".
        return printable.text + QString::number(m_page.number);
    case PrintableKind::DateTime:
        // Every page shows the run's start time, not the time that page was laid out.
        return QLocale().toString(m_runTime.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
               m_runTime.time().toString(QStringLiteral("HH:mm:ss"));
    case PrintableKind::ReportTitle:
        return m_definition.title;
    case PrintableKind::Sum:
        // Sum keys are lower case to match m_summed; a field that is not summed gives 0 and prints
        // "0".
        return sumText(m_sums.value(printable.field.toLower()));
    case PrintableKind::Barcode: {
        const QString value = displayText(m_record.value(printable.field));
        // When the field's value is empty, the barcode falls back to the printable's text.
        return value.isEmpty() ? printable.text : value;
    }
    default:
        return {};
    }
}

ReportLayouter::BandResult ReportLayouter::layOutBand(BandKind kind, const Band& definition, double widthMm) {
    // beforeBand changes only this copy, so its changes apply to the current record alone.
    Band band = definition;
    if (m_definition.beforeBand)
        m_definition.beforeBand(kind, band, m_record);

    BandResult result;
    result.heightMm = band.heightMm;
    for (const Printable& p : std::as_const(band.printables)) {
        if (!p.visible)
            continue;
        // alignToBand ignores the printable's own left and width and spans the band.
        const double left = p.alignToBand ? 0 : p.leftMm;
        double width = p.alignToBand ? widthMm : p.widthMm;
        double height = p.heightMm;
        if (isText(p.kind)) {
            PlacedItem item;
            item.band = kind;
            item.font = p.font;
            item.align = p.align;
            item.lineHeightMm = m_measure.lineHeightMm(p.font);
            const QString text = textOf(p);
            // A width of 0 or less sizes the frame to the measured width of its text.
            if (width <= 0) // sized to its content
                width = m_measure.widthMm(text, p.font);
            if (height <= 0)
                height = item.lineHeightMm;
            if (p.wordWrap) {
                item.lines = m_measure.wrap(text, p.font, width);
                if (!p.stretch) {
                    // The number of lines that fit: a 7 mm frame with 3.5 mm lines gives floor(2 +
                    // 0.01) = 2; the 0.01 keeps a quotient such as 1.9999 from losing a line, and
                    // at least one line is always kept.
                    const int fitting =
                        std::max(1, static_cast<int>(std::floor(height / item.lineHeightMm + 0.01)));
                    item.lines = item.lines.mid(0, fitting);
                }
            } else {
                // Unwrapped text is clipped to the frame's width on one line.
                item.lines = QStringList{m_measure.clip(text, p.font, width)};
            }
            const double textHeight = item.lines.size() * item.lineHeightMm;
            item.rectMm = QRectF(left, p.topMm, width, std::max(height, textHeight));
            // Only stretching printables make the band taller; the band's height becomes their
            // bottom edge, such as top 5 + height 10 = 15 mm.
            if (p.stretch)
                result.heightMm = std::max(result.heightMm, p.topMm + item.rectMm.height());
            // Empty text places no item, but its top and bottom lines are still drawn.
            if (!item.text().isEmpty())
                result.items.append(item);
            // height becomes the full text height, so a bottom line falls under the last wrapped
            // line.
            height = item.rectMm.height();
        } else if (p.kind == PrintableKind::Picture) {
            const QSizeF size = pictureSizeMm(p.text);
            if (!size.isEmpty()) {
                PlacedItem item;
                item.kind = PlacedItem::Kind::Picture;
                item.band = kind;
                item.source = p.text;
                // The picture is centred in its frame: a 20 mm picture in a 40 mm frame starts 10
                // mm in.
                item.rectMm = QRectF(left + (width - size.width()) / 2,
                                     p.topMm + (height - size.height()) / 2, size.width(), size.height());
                result.items.append(item);
            }
        } else if (p.kind == PrintableKind::Barcode) {
            PlacedItem item;
            item.kind = PlacedItem::Kind::Barcode;
            item.band = kind;
            item.source = textOf(p);
            item.rectMm = QRectF(left, p.topMm, width, height);
            result.items.append(item);
        }
        // A Shape always draws both edges; other kinds draw them only when their flags ask, which
        // is all that a Frame prints.
        const bool shape = p.kind == PrintableKind::Shape;
        if (p.lineTop || shape)
            result.items.append(line(kind, left, p.topMm, width));
        if (p.lineBottom || shape)
            result.items.append(line(kind, left, p.topMm + height, width));
    }
    if (band.lineTop)
        result.items.append(line(kind, 0, 0, widthMm));
    if (band.lineBottom)
        result.items.append(line(kind, 0, result.heightMm, widthMm));
    return result;
}

void ReportLayouter::placeItems(const BandResult& band, double left, double top) {
    // Each item is copied and shifted, so the band's result keeps its band-relative positions.
    for (PlacedItem item : band.items) {
        item.rectMm.translate(left, top);
        m_page.items.append(std::move(item));
    }
}

double ReportLayouter::columnLeft() const {
    const PageSetup& page = m_definition.page;
    // Column index 1 starts at leftMm + columnWidth + gap.
    return page.leftMm + m_column * (page.columnWidthMm() + page.columnGapMm);
}

void ReportLayouter::startColumn() {
    // Every column restarts just below the page header and the title, not at the page top.
    m_y = m_columnTop;
    m_columnHasBands = false;
    if (!m_definition.columnHeader.isEmpty()) {
        const BandResult header =
            layOutBand(BandKind::ColumnHeader, m_definition.columnHeader, m_definition.page.columnWidthMm());
        placeItems(header, columnLeft(), m_y);
        m_y += header.heightMm;
    }
}

void ReportLayouter::startPage() {
    const PageSetup& page = m_definition.page;
    // The number is read before m_page is reset; after begin() resets the page it is 0, so the
    // first page becomes 1.
    const int number = m_page.number + 1;
    m_page = LaidOutPage{};
    m_page.number = number;
    m_page.paperMm = page.paperMm;
    m_y = page.topMm;
    if (!m_definition.pageHeader.isEmpty()) {
        const BandResult header =
            layOutBand(BandKind::PageHeader, m_definition.pageHeader, page.printableWidthMm());
        placeItems(header, page.leftMm, m_y);
        m_y += header.heightMm;
    }
    // The title band prints only on page 1, below the page header.
    if (number == 1 && !m_definition.titleBand.isEmpty()) {
        const BandResult title = layOutBand(BandKind::Title, m_definition.titleBand, page.printableWidthMm());
        placeItems(title, page.leftMm, m_y);
        m_y += title.heightMm;
    }
    // The footer's declared height is reserved: on A4 with a 10 mm margin and an 8 mm footer,
    // bands must end by 279 mm.
    m_bottomLimit = page.paperMm.height() - page.bottomMm - m_definition.pageFooter.heightMm;
    m_column = 0;
    m_columnTop = m_y;
    startColumn();
}

void ReportLayouter::finishPage(const PageSink& sink) {
    const PageSetup& page = m_definition.page;
    if (!m_definition.pageFooter.isEmpty()) {
        const BandResult footer =
            layOutBand(BandKind::PageFooter, m_definition.pageFooter, page.printableWidthMm());
        // The footer is placed by its laid-out height, so it ends exactly at the bottom margin.
        placeItems(footer, page.leftMm, page.paperMm.height() - page.bottomMm - footer.heightMm);
    }
    sink(m_page);
    // Only the items are cleared; the number stays, so the next startPage can count on from it.
    m_page.items.clear();
}

void ReportLayouter::placeFlowing(BandKind kind, const Band& band, const PageSink& sink) {
    BandResult result = layOutBand(kind, band, m_definition.page.columnWidthMm());
    // The 1e-6 absorbs rounding. A band that starts an empty column is placed even when it is too
    // tall, so one oversized band cannot move pages forever.
    if (m_y + result.heightMm > m_bottomLimit + 1e-6 && m_columnHasBands) {
        if (m_column + 1 < m_definition.page.columns) {
            ++m_column;
            startColumn();
        } else {
            finishPage(sink);
            startPage();
        }
        // Page numbers and the like may differ on the new page.
        result = layOutBand(kind, band, m_definition.page.columnWidthMm());
    }
    placeItems(result, columnLeft(), m_y);
    m_y += result.heightMm;
    m_columnHasBands = true;
}

void ReportLayouter::begin() {
    m_source.rewind();
    m_sums.clear();
    m_summed.clear();
    m_page = LaidOutPage{};
    m_finished = false;
    // Sums are gathered from the Sum printables of every band; duplicates are removed so that each
    // field is added once per record.
    for (const Band* band : {&m_definition.titleBand, &m_definition.pageHeader, &m_definition.columnHeader,
                             &m_definition.detail, &m_definition.summary, &m_definition.pageFooter})
        for (const Printable& p : band->printables)
            if (p.kind == PrintableKind::Sum)
                m_summed.append(p.field.toLower());
    m_summed.removeDuplicates();
    // startPage also starts the first column, so the column header is placed before any record.
    startPage();
}

bool ReportLayouter::step(const PageSink& sink) {
    if (m_finished)
        return false;
    if (m_source.next()) {
        m_record.clearCalculated();
        m_record.setOnRecord(true);
        if (m_definition.calculate)
            m_definition.calculate(m_record);
        // The sums include the current record before its detail prints, so a Sum in the detail
        // band shows the running total including that row; a value that is not numeric adds 0.
        for (const QString& field : std::as_const(m_summed))
            m_sums[field] += m_record.value(field).toDouble();
        if (!m_definition.detail.isEmpty())
            placeFlowing(BandKind::Detail, m_definition.detail, sink);
        return true;
    }
    // The summary is laid out off any record and with its calculated fields cleared, so its
    // FieldText items print empty.
    m_record.setOnRecord(false);
    m_record.clearCalculated();
    if (m_definition.summaryEnabled && !m_definition.summary.isEmpty())
        placeFlowing(BandKind::Summary, m_definition.summary, sink);
    // The last page is always handed on, so a source without rows still gives one page.
    finishPage(sink);
    m_finished = true;
    return false;
}

int ReportLayouter::run(const PageSink& sink) {
    begin();
    while (step(sink)) {
    }
    // finishPage keeps the number, so it equals the number of pages handed on.
    return m_page.number;
}

QVector<LaidOutPage> layOutReport(const ReportDefinition& definition, RowSource& source,
                                  const QDateTime& runTime) {
    QVector<LaidOutPage> pages;
    // Each page is copied into the vector before the layouter clears its items.
    ReportLayouter(definition, source, runTime).run([&pages](const LaidOutPage& page) {
        pages.append(page);
    });
    return pages;
}

} // namespace ravaru
