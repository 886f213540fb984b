#pragma once

// Reads a spreadsheet back with a reader that this program did not write: Debian's
// python3-xlrd. Each cell comes back as its type and value.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QVariantList>

namespace ravaru::test {

struct SheetCell {
    QString type; // "empty", "text", "number", "blank", "boolean"
    QVariant value;
    friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

inline const char* kXlrdScript = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
names = {xlrd.XL_CELL_EMPTY: 'empty', xlrd.XL_CELL_TEXT: 'text', xlrd.XL_CELL_NUMBER: 'number',
         xlrd.XL_CELL_BLANK: 'blank', xlrd.XL_CELL_BOOLEAN: 'boolean'}
rows = [[[names.get(c.ctype, str(c.ctype)), c.value] for c in sheet.row(r)] for r in range(sheet.nrows)]
print(json.dumps({'encoding': book.encoding, 'rows': rows}))
)";

struct Sheet {
    QString error; // the reader's complaint, empty when it read the file
    QString encoding;
    QList<QList<SheetCell>> rows;
};

inline Sheet readSheetWithXlrd(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kXlrdScript), path});
    python.waitForFinished(60000);
    Sheet sheet;
    if (python.exitCode() != 0 || python.exitStatus() != QProcess::NormalExit) {
        sheet.error = QString::fromUtf8(python.readAllStandardError());
        if (sheet.error.isEmpty())
            sheet.error = QStringLiteral("python3 failed to run");
        return sheet;
    }
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    sheet.encoding = root.value(QStringLiteral("encoding")).toString();
    for (const QJsonValue& row : root.value(QStringLiteral("rows")).toArray()) {
        QList<SheetCell> cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append({cell.toArray().at(0).toString(), cell.toArray().at(1).toVariant()});
        sheet.rows.append(cells);
    }
    return sheet;
}

} // namespace ravaru::test
