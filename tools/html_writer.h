#pragma once

#include "tools/export_text.h"

#include <QDateTime>

class QIODevice;

namespace ravaru {

// A column of the page: the field it shows, its title, its share of the grid's width in whole
// per cent, and its alignment (left, right or centre).
struct HtmlColumn {
    int field = 0;
    QString title;
    int widthPercent = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct HtmlPage {
    QString title;
    QString subtitle;
    QVector<HtmlColumn> columns;
    QDateTime stamp; // written at the bottom of the page
    QString applicationTitle = QStringLiteral("Zedaruviduv");
};

// A column's share of the grid's width: width / total × 100, a half rounded to the even number.
int widthPercent(int width, int totalWidth);

// Markup-safe text for the page: <, >, & and " as entities, a character that Windows-1250 lacks
// as a numeric character reference.
QString htmlText(const QString& text);

// Writes the rows of the source from its first row as one HTML page in Windows-1250, lines
// ending in CR LF: the title, a table with the columns' titles and one row per record, the
// number of rows and the time stamp. Every title and value is escaped. Throws AppError when the
// device cannot be written.
ExportOutcome writeHtml(RowSource& source, QIODevice& out, const HtmlPage& page,
                        const ExportProgress& progress = {});

} // namespace ravaru
