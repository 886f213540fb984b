#pragma once

#include "common/connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace ravaru {

// The rows of a list window as read: field names (lower case) and the values of every row.
struct ListRows {
    QStringList fields;
    QVector<QVariantList> rows;

    int size() const { return static_cast<int>(rows.size()); }
    // The value of a field of a row; a null variant for an unknown field or row.
    QVariant value(int row, const QString& field) const;
};

// Runs a query of the registry's SQL dialect and reads all its rows. Throws DbError with the
// engine's text.
ListRows readRows(const QString& localSql, const QString& connection = kRavaruConnection);

// The SQL text of a list: every field of the table, the condition (none when empty) and the
// order by `orderField`, with the key after it so that equal values keep one order on every
// backend.
QString listSql(const QString& table, const QString& condition, const QString& orderField,
                const QString& keyField);

// Row whose key field equals the key; -1 when none does.
int rowOfKey(const ListRows& rows, const QString& keyField, int key);

// Where a search moves in the field the list is sorted by: for a text field the first row whose
// value begins with the text, ignoring letter case; for a number field the row holding that
// number. Nothing when no row fits or the text is no number for a number field.
std::optional<int> searchRow(const ListRows& rows, const QString& field, bool numberField,
                             const QString& text);

// Pixel widths of the columns of a grid W pixels wide: trunc((W − 40) × share) each.
QVector<int> columnWidths(int gridWidth, const QVector<double>& shares);

} // namespace ravaru
