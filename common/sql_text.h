#pragma once

#include <QString>
#include <QStringList>

namespace ravaru {

// Edits of a query's SQL text kept as a list of lines. Each acts on the first line whose
// upper-cased text begins with ORDER or WHERE, and returns false, leaving the list
// unchanged, when there is no such line.

// That ORDER line becomes "ORDER BY <fields>;".
bool setOrder(QStringList& sql, const QString& fields);
// That WHERE line becomes "WHERE <condition>".
bool setCondition(QStringList& sql, const QString& condition);
// The text is appended to that WHERE line as it is, without a space.
bool addCondition(QStringList& sql, const QString& text);

} // namespace ravaru
