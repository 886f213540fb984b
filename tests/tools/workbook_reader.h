#pragma once

// Reads an .xlsx workbook back with a reader that this program did not write: Debian's
// python3-openpyxl. Each cell comes back as its type, its value and its number format.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QVariant>

namespace ravaru::test {

struct WorkbookCell {
    QString type;  // "empty", "text", "number", "date"
    QString value; // dates as ISO date and time
    QString format;
};

inline const char* kOpenpyxlScript = R"(
import datetime, json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheet = book.worksheets[0]
def cell(c):
    v = getattr(c, 'value', None)
    if v is None:
        return ['empty', '', '']
    f = c.number_format or ''
    if isinstance(v, datetime.datetime):
        return ['date', v.isoformat(), f]
    if isinstance(v, str):
        return ['text', v, f]
    if isinstance(v, bool):
        return ['boolean', str(v), f]
    return ['number', repr(float(v)), f]
rows = [[cell(c) for c in row] for row in sheet.iter_rows()]
print(json.dumps(rows))
)";

struct Workbook {
    QString error; // the reader's complaint, empty when it read the file
    QList<QList<WorkbookCell>> rows;
    // The cell, or an empty one beyond the last of its row.
    WorkbookCell at(int row, int column) const {
        return rows.value(row).value(column, {QStringLiteral("empty"), {}, {}});
    }
};

inline Workbook readWorkbookWithOpenpyxl(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kOpenpyxlScript), path});
    python.waitForFinished(180000);
    Workbook book;
    if (python.exitCode() != 0 || python.exitStatus() != QProcess::NormalExit) {
        book.error = QString::fromUtf8(python.readAllStandardError());
        if (book.error.isEmpty())
            book.error = QStringLiteral("python3 failed to run");
        return book;
    }
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QList<WorkbookCell> cells;
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonArray parts = cell.toArray();
            cells.append({parts.at(0).toString(), parts.at(1).toString(), parts.at(2).toString()});
        }
        book.rows.append(cells);
    }
    return book;
}

} // namespace ravaru::test
