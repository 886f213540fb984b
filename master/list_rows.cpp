/*
 * Reads a list window's rows into memory and answers lookups on them. readRows runs the SQL that
 * listSql builds and keeps the field names in lower case beside each row's values in column order;
 * value, rowOfKey and searchRow find values and rows by field name, and columnWidths turns a
 * description's width shares into pixels.
 */
#include "master/list_rows.h"

#include "common/nullable.h"
#include "common/sql.h"

#include <QSqlRecord>
#include <algorithm>

namespace ravaru {

namespace {

// Room of the grid's frame and row marker, left out of the column widths.
constexpr int kGridFrame = 40;

} // namespace

QVariant ListRows::value(int row, const QString& field) const {
    // The field is lowercased to match the stored names, so lookups ignore letter case.
    const int column = static_cast<int>(fields.indexOf(field.toLower()));
    if (row < 0 || row >= size() || column < 0)
        return {};
    return rows.at(row).value(column);
}

ListRows readRows(const QString& localSql, const QString& connection) {
    QSqlQuery query = Sql(connection).query(localSql);
    ListRows out;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        out.fields.append(record.fieldName(i).toLower());
    while (query.next()) {
        QVariantList values;
        values.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            values.append(query.value(i));
        out.rows.append(std::move(values));
    }
    return out;
}

QString listSql(const QString& table, const QString& condition, const QString& orderField,
                const QString& keyField) {
    QStringList lines{QStringLiteral("SELECT * FROM ") + table};
    if (!condition.isEmpty())
        lines.append(QStringLiteral("WHERE ") + condition);
    QString order = QStringLiteral("ORDER BY ") + orderField;
    // The key is added only when ordering by something else: table "ugyfel", condition "ugyfel>0",
    // order "ugyfel_nev", key "ugyfel" give "SELECT * FROM ugyfel", "WHERE ugyfel>0" and "ORDER BY
    // ugyfel_nev,ugyfel;" on three lines.
    if (orderField.compare(keyField, Qt::CaseInsensitive) != 0)
        order += QLatin1Char(',') + keyField;
    lines.append(order + QLatin1Char(';'));
    return lines.join(QLatin1Char('\n'));
}

int rowOfKey(const ListRows& rows, const QString& keyField, int key) {
    for (int row = 0; row < rows.size(); ++row) {
        bool ok = false;
        // Null or non-numeric values are skipped; the first matching row wins.
        const int value = rows.value(row, keyField).toInt(&ok);
        if (ok && value == key)
            return row;
    }
    return -1;
}

std::optional<int> searchRow(const ListRows& rows, const QString& field, bool numberField,
                             const QString& text) {
    if (numberField) {
        bool ok = false;
        // Trimmed first: " 12 " finds key 12, while "12a" finds nothing.
        const int number = text.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        const int row = rowOfKey(rows, field, number);
        return row < 0 ? std::nullopt : std::optional<int>(row);
    }
    for (int row = 0; row < rows.size(); ++row) {
        // Null values count as empty text; an empty search text matches the first row.
        if (textOr(rows.value(row, field), QString()).startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return std::nullopt;
}

QVector<int> columnWidths(int gridWidth, const QVector<double>& shares) {
    // Never below zero: a grid 30 pixels wide gives every column 0.
    const int room = std::max(0, gridWidth - kGridFrame);
    QVector<int> widths;
    for (const double share : shares)
        widths.append(static_cast<int>(room * share));
    return widths;
}

} // namespace ravaru
