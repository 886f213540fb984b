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

// The condition of a search by text: rows in which any of the fields contains the text
// anywhere, ignoring letter case. "%" and "_" in the text act as wildcards; a quote is kept as
// typed. The text is written into the condition with the quoting helper, as the condition is
// also shown to the user.
QString containsCondition(const QStringList& fields, const QString& text);

} // namespace ravaru
