#pragma once

#include "reports/report_font.h"

#include <QHash>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace ravaru {

class RowSource;

// A report's layout as plain data, every position and size in millimetres.

struct PageSetup {
    QSizeF paperMm{210, 297}; // width × height; A4 portrait unless a layout says otherwise
    double topMm = 10;
    double bottomMm = 10;
    double leftMm = 10;
    double rightMm = 10;
    int columns = 1;
    double columnGapMm = 0;

    double printableWidthMm() const { return paperMm.width() - leftMm - rightMm; }
    double columnWidthMm() const { return (printableWidthMm() - (columns - 1) * columnGapMm) / columns; }
};

enum class PrintableKind {
    FixedText,  // `text`
    FieldText,  // the display text of the field `field` of the current record
    PageNumber, // `text` as the prefix, then the page's number
    DateTime,   // the date and time the run started
    ReportTitle,
    Sum,     // the sum of the numeric field `field` over every record printed so far
    Shape,   // two horizontal lines: the top and bottom edges of the frame
    Picture, // the image file `text`, at its own size, centred in the frame
    Barcode, // the value of the field `field` (or `text`), drawn by the renderer's barcode hook
    Frame,   // nothing but its lines (an empty text frame)
};

enum class TextAlign { Left, Center, Right };

// One thing printed on a band, at a position relative to the band's top left corner.
struct Printable {
    PrintableKind kind = PrintableKind::FixedText;
    double leftMm = 0;
    double topMm = 0;
    double widthMm = 0;
    double heightMm = 0; // 0: one line of its font
    QString text;
    QString field;
    ReportFont font;
    TextAlign align = TextAlign::Left;
    bool alignToBand = false; // aligned across the whole width of the band, not its own frame
    bool wordWrap = false;
    bool stretch = false; // wrapped lines below its frame make the band taller
    bool lineTop = false;
    bool lineBottom = false;
    bool visible = true;
};

// Fixed text, field text and the other texts in a line.
Printable textAt(PrintableKind kind, double left, double top, double width, const ReportFont& font,
                 const QString& textOrField = {}, TextAlign align = TextAlign::Left);
inline Printable fixedText(double left, double top, double width, const QString& text,
                           const ReportFont& font) {
    return textAt(PrintableKind::FixedText, left, top, width, font, text);
}
inline Printable fieldText(double left, double top, double width, const QString& field,
                           const ReportFont& font) {
    return textAt(PrintableKind::FieldText, left, top, width, font, field);
}
// A text aligned across the whole band.
Printable bandText(PrintableKind kind, double top, TextAlign align, const ReportFont& font,
                   const QString& textOrField = {});
Printable shape(double left, double top, double width, double height);

enum class BandKind { Title, PageHeader, ColumnHeader, Detail, Summary, PageFooter };

struct Band {
    double heightMm = 0;
    bool lineTop = false;
    bool lineBottom = false;
    QVector<Printable> printables;

    bool isEmpty() const { return heightMm <= 0 && printables.isEmpty(); }
};

// The current record as the printables and hooks see it: the report's calculated fields
// first, then the fields of the data source.
class RecordView {
public:
    explicit RecordView(const RowSource* source) : m_source(source) {}

    QVariant value(const QString& field) const;
    void setCalculated(const QString& field, const QVariant& value) {
        m_calculated.insert(field.toLower(), value);
    }
    void clearCalculated() { m_calculated.clear(); }
    bool hasRecord() const { return m_onRecord; }
    void setOnRecord(bool on) { m_onRecord = on; }

private:
    const RowSource* m_source;
    QHash<QString, QVariant> m_calculated;
    bool m_onRecord = false;
};

struct ReportDefinition {
    QString title; // the report title printable and the preview window's title
    PageSetup page;
    Band titleBand;    // once, at the top of the first page, below the page header
    Band pageHeader;   // every page, the first included
    Band columnHeader; // at the top of every column
    Band detail;       // once per record
    Band summary;      // once after the last record
    Band pageFooter;   // at the bottom of every page, the last included
    bool summaryEnabled = true;
    // Printing shows the small progress window with the page being printed.
    bool printProgress = true;

    // Fills the calculated fields of each record before it prints.
    std::function<void(RecordView&)> calculate;
    // Called with a copy of a band before it prints, so that it may change printables for the
    // current record (the band's own definition stays as it is).
    std::function<void(BandKind kind, Band& printed, const RecordView&)> beforeBand;
};

// The display text of a field's value: dates in the short date format of the locale, numbers
// without grouping, texts as they are.
QString displayText(const QVariant& value);

} // namespace ravaru
