#pragma once

#include "reports/report_definition.h"
#include "reports/text_measure.h"

#include <QDateTime>
#include <QRectF>
#include <QStringList>
#include <QVector>
#include <functional>

namespace ravaru {

class RowSource;

// One thing on a laid-out page, in millimetres from the paper's top left corner.
struct PlacedItem {
    enum class Kind { Text, Line, Picture, Barcode };

    Kind kind = Kind::Text;
    BandKind band = BandKind::Detail;
    QRectF rectMm;     // a line runs from the top left to the top right corner
    QStringList lines; // the text's lines, as they print
    ReportFont font;
    TextAlign align = TextAlign::Left;
    double lineHeightMm = 0;
    QString source; // the picture's file, the barcode's value

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

struct LaidOutPage {
    int number = 0;
    QSizeF paperMm;
    QVector<PlacedItem> items;

    // The first text item whose text contains `text`; null when there is none.
    const PlacedItem* findText(const QString& text) const;
    QVector<const PlacedItem*> itemsOf(BandKind band, PlacedItem::Kind kind) const;
};

// Lays a report out page by page: the page header (and the title band on the first page), the
// column header at the top of each column, a detail band per record of the source (after the
// calculation hook), the summary after the last record and the page footer at the bottom of
// every page. A band that does not fit above the footer goes to the next column or page.
// Each page is handed to the sink as soon as it is complete and then dropped, so the memory a
// run takes does not grow with the number of pages. A source without rows gives one page.
class ReportLayouter {
public:
    using PageSink = std::function<void(const LaidOutPage&)>;

    ReportLayouter(const ReportDefinition& definition, RowSource& source, QDateTime runTime);

    // Returns the number of pages. The source is rewound first.
    int run(const PageSink& sink);

    // The same run a step at a time, for a caller that lays out between other work: begin()
    // rewinds the source; each step() places one record, or at the end the summary and the last
    // page, and returns false once the last page has been handed on.
    void begin();
    bool step(const PageSink& sink);
    bool finished() const { return m_finished; }

private:
    struct BandResult {
        QVector<PlacedItem> items; // relative to the band's top left corner
        double heightMm = 0;
    };

    BandResult layOutBand(BandKind kind, const Band& band, double widthMm);
    void placeItems(const BandResult& band, double left, double top);
    QString textOf(const Printable& printable) const;

    void startPage();
    void finishPage(const PageSink& sink);
    void startColumn();
    double columnLeft() const;
    // Places a band of the column flow, moving to the next column or page when it does not fit.
    void placeFlowing(BandKind kind, const Band& band, const PageSink& sink);

    const ReportDefinition& m_definition;
    RowSource& m_source;
    QDateTime m_runTime;
    TextMeasure m_measure;
    RecordView m_record;
    QHash<QString, double> m_sums;
    QStringList m_summed; // the fields that a SUM adds up
    bool m_finished = false;

    LaidOutPage m_page;
    int m_column = 0;
    double m_columnTop = 0;
    double m_y = 0;
    double m_bottomLimit = 0;
    bool m_columnHasBands = false;
};

// Every page of a report, for a caller that keeps them (tests, a short report).
QVector<LaidOutPage> layOutReport(const ReportDefinition& definition, RowSource& source,
                                  const QDateTime& runTime);

} // namespace ravaru
