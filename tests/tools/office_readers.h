#pragma once

// Reads exported files back with programs that no one here wrote: LibreOffice converting a
// sheet or a delimited file to UTF-8 CSV, and headless Chromium loading an HTML page. Each
// gives an empty path when the program is not installed, so that a test can skip.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace ravaru::test {

inline QString libreOfficeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

inline QString chromiumProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// Splits CSV text (comma separated, double quotes doubled inside quoted values) into rows.
inline QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString value;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                value += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                value += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(value);
            value.clear();
        } else if (c == u'\n') {
            row.append(value);
            rows.append(row);
            row.clear();
            value.clear();
        } else if (c != u'\r') {
            value += c;
        }
    }
    if (!value.isEmpty() || !row.isEmpty()) {
        row.append(value);
        rows.append(row);
    }
    return rows;
}

struct OfficeSheet {
    QString error; // LibreOffice's complaint, empty when it converted the file
    QList<QStringList> rows;
};

// The first sheet of the file as LibreOffice reads it, converted to CSV in UTF-8 under the C
// locale: numbers in full with a point before decimals, date cells as month/day/year (the C
// locale's), texts as they are. (Cells are not written as shown: a number shown in General
// format is rounded to the column's width, which depends on the fonts found.) `inputFilter` names the import
// options of a delimited file
// ("Text - txt - csv (StarCalc):<separator code>,<quote code>,<character set number>"); empty
// for a spreadsheet, whose type LibreOffice finds itself.
inline OfficeSheet readWithLibreOffice(const QString& path, const QString& inputFilter = {}) {
    QTemporaryDir work;
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    office.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://") +
                              work.filePath(QStringLiteral("profile")),
                          QStringLiteral("--headless"), QStringLiteral("--norestore")};
    if (!inputFilter.isEmpty())
        arguments << QStringLiteral("--infilter=") + inputFilter;
    arguments << QStringLiteral("--convert-to")
              << QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false")
              << QStringLiteral("--outdir") << work.filePath(QStringLiteral("out")) << path;
    office.start(libreOfficeProgram(), arguments);
    OfficeSheet sheet;
    if (!office.waitForFinished(300000) || office.exitCode() != 0) {
        sheet.error = QStringLiteral("soffice failed: ") + QString::fromUtf8(office.readAllStandardError());
        return sheet;
    }
    QFile csv(
        work.filePath(QStringLiteral("out/") + QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly)) {
        sheet.error = QStringLiteral("soffice wrote no CSV: ") +
                      QString::fromUtf8(office.readAllStandardOutput()) +
                      QString::fromUtf8(office.readAllStandardError());
        return sheet;
    }
    sheet.rows = parseCsv(QString::fromUtf8(csv.readAll()));
    return sheet;
}

// The texts of the table cells of the page as headless Chromium built it, row by row, with the
// markup inside a cell left out and the character references resolved.
struct ChromiumPage {
    QString error;
    QList<QStringList> rows;
};

inline ChromiumPage readPageWithChromium(const QString& path) {
    QTemporaryDir profile;
    QProcess chromium;
    chromium.start(chromiumProgram(),
                   {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                    QStringLiteral("--disable-gpu"), QStringLiteral("--user-data-dir=") + profile.path(),
                    QStringLiteral("--dump-dom"), QUrl::fromLocalFile(path).toString()});
    ChromiumPage page;
    if (!chromium.waitForFinished(300000) || chromium.exitCode() != 0) {
        page.error = QStringLiteral("chromium failed: ") + QString::fromUtf8(chromium.readAllStandardError());
        return page;
    }
    const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
    static const QRegularExpression rowPattern(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellPattern(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    for (const QRegularExpressionMatch& row : rowPattern.globalMatch(dom)) {
        QStringList cells;
        for (const QRegularExpressionMatch& cell : cellPattern.globalMatch(row.captured(1))) {
            QString text = cell.captured(1);
            text.remove(markup);
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            cells.append(text.trimmed());
        }
        page.rows.append(cells);
    }
    if (page.rows.isEmpty())
        page.error = QStringLiteral("no table in the page: ") + dom.left(2000);
    return page;
}

} // namespace ravaru::test
