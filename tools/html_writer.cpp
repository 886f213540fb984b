/*
 * Writes a row source as a Windows-1250 HTML page: a heading with title and subtitle, a table with
 * one header row and one row per record, then a row count, a time stamp and the application title.
 * htmlText escapes the markup characters and turns characters the code page lacks into numeric
 * references. Every line passes through a Windows1250Writer into a byte buffer, which is flushed
 * to the device once it reaches 64 KiB and once more at the end. A failed write throws AppError.
 * Every tenth record the progress callback can stop the export, and the closing part is written
 * after a stop as well.
 */
#include "tools/html_writer.h"

#include "common/app_error.h"
#include "common/code_page.h"

#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace ravaru {

namespace {

// Left and justified alignments give no mark, and right wins over centre when both are set.
QString alignMark(Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight)
        return QStringLiteral("<p align=\"right\">");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("<p align=\"center\">");
    return {};
}

} // namespace

// Rounds to the nearest whole number: 50 out of 300 is 16.67, which gives 17. A zero or negative
// total gives 0.
int widthPercent(int width, int totalWidth) {
    if (totalWidth <= 0)
        return 0;
    return static_cast<int>(std::nearbyint(static_cast<double>(width) * 100.0 / totalWidth));
}

QString htmlText(const QString& text) {
    // Pure ASCII text without markup characters is returned as it is.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x80 && c != u'<' && c != u'>' && c != u'&' && c != u'"';
    });
    if (plain)
        return text;
    const SingleByteCodePage& page = windows1250();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'<':
            out += QLatin1String("&lt;");
            continue;
        case u'>':
            out += QLatin1String("&gt;");
            continue;
        case u'&':
            out += QLatin1String("&amp;");
            continue;
        case u'"':
            out += QLatin1String("&quot;");
            continue;
        default:
            break;
        }
        // Characters that Windows-1250 holds stay literal, and the writer encodes them later.
        if (c.unicode() < 0x80 || page.code(c)) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair becomes one code point: U+1F600, held as two halves, is written as
        // "&#128512;" and not as two references.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
        }
        out += QStringLiteral("&#%1;").arg(static_cast<uint>(code));
    }
    return out;
}

ExportOutcome writeHtml(RowSource& source, QIODevice& out, const HtmlPage& page,
                        const ExportProgress& progress) {
    QByteArray bytes;
    Windows1250Writer writer(bytes);
    // Each line ends with CRLF, appended as raw bytes after the encoded text.
    const auto line = [&writer, &bytes](const QString& text) {
        writer.append(text);
        bytes.append("\r\n");
    };
    // The title is escaped once and used in both <title> and the visible heading.
    const QString title = htmlText(page.title);
    line(QStringLiteral("<html>"));
    line({});
    line(QStringLiteral("<head>"));
    line(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"));
    line(QStringLiteral("<title>%1</title>").arg(title));
    line(QStringLiteral("<meta name=\"GENERATOR\" content=\"Ordelix Doza2Ziru\">"));
    line(QStringLiteral("</head>"));
    line({});
    line(QStringLiteral("<body>"));
    line(QStringLiteral("<p><strong><font face=\"Verdana\" size=\"2\">%1</font></strong></p>").arg(title));
    line(QStringLiteral("<p><strong><font face=\"Verdana\" size=\"1\">%1</font></strong></p>")
             .arg(htmlText(page.subtitle)));
    line(QStringLiteral("<div align=\"center\"><center>"));
    line({});
    line(QStringLiteral("<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">"));
    line(QStringLiteral("  <tr>"));
    for (const HtmlColumn& column : page.columns)
        line(QStringLiteral("    <td width=\"%1%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" "
                            "size=\"1\"><strong>%2%3</strong></font></td>")
                 .arg(column.widthPercent)
                 .arg(alignMark(column.alignment), htmlText(column.title)));
    line(QStringLiteral("  </tr>"));

    // The cells' fixed parts, made once.
    QStringList cellStarts;
    for (const HtmlColumn& column : page.columns)
        cellStarts.append(QStringLiteral("    <td width=\"%1%\"><font face=\"Verdana\" size=\"1\">%2")
                              .arg(column.widthPercent)
                              .arg(alignMark(column.alignment)));
    const QString cellEnd = QStringLiteral("</font></td>");

    ExportOutcome outcome;
    source.rewind();
    QString cell;
    while (source.next()) {
        line(QStringLiteral("  <tr>"));
        // Cells are written in the order of page.columns and read by each column's field index, so
        // the page's order can differ from the source's.
        for (int c = 0; c < page.columns.size(); ++c) {
            cell = cellStarts[c];
            cell += htmlText(exportText(source.value(page.columns[c].field)));
            cell += cellEnd;
            line(cell);
        }
        line(QStringLiteral("  </tr>"));
        // The buffer is flushed only after a whole row, once it holds 65536 bytes or more. A short
        // write throws with the device's error text.
        if (bytes.size() >= (1 << 16)) {
            if (out.write(bytes) != bytes.size())
                throw AppError(out.errorString());
            bytes.clear();
        }
        ++outcome.rows;
        // Progress is asked after rows 10, 20 and so on. A false answer marks the export as
        // stopped, and the closing part still follows with the number of rows written so far.
        if (progress && outcome.rows % 10 == 0 && !progress(outcome.rows)) {
            outcome.stopped = true;
            break;
        }
    }
    line(QStringLiteral("</table>"));
    line(QStringLiteral("</center></div>"));
    line({});
    line(
        QStringLiteral("<p><font face=\"Verdana\" size=\"1\">Összesen %1 sor.</font></p>").arg(outcome.rows));
    line({});
    line(QStringLiteral("<p><font face=\"Verdana\" size=\"1\">%1</font></p>")
             .arg(page.stamp.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"))));
    line({});
    line(QStringLiteral("<p><font face=\"Courier New\" size=\"1\">%1 1.0.0.1</font></p>")
             .arg(htmlText(page.applicationTitle)));
    line({});
    line(QStringLiteral("</body>"));
    line(QStringLiteral("</html>"));
    if (out.write(bytes) != bytes.size())
        throw AppError(out.errorString());
    return outcome;
}

} // namespace ravaru
