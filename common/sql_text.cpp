/*
 * Edits a query kept as a list of SQL lines and builds text-search conditions. The three editors
 * find the first line starting with ORDER or WHERE through lineStarting and change that line in
 * place; containsCondition joins one case-insensitive LIKE test per field with OR.
 */
#include "common/sql_text.h"

#include "common/nullable.h"

namespace ravaru {

namespace {

// The first line that starts with the keyword, in any letter case; nullptr when none does.
QString* lineStarting(QStringList& sql, QLatin1StringView keyword) {
    // The prefix test ignores case, so "where x" also matches. The returned pointer is valid only
    // until the list itself is changed.
    for (QString& line : sql) {
        if (line.startsWith(keyword, Qt::CaseInsensitive))
            return &line;
    }
    return nullptr;
}

} // namespace

bool setOrder(QStringList& sql, const QString& fields) {
    QString* line = lineStarting(sql, QLatin1StringView("ORDER"));
    if (line)
        *line = QStringLiteral("ORDER BY ") + fields + QLatin1Char(';');
    return line != nullptr;
}

bool setCondition(QStringList& sql, const QString& condition) {
    QString* line = lineStarting(sql, QLatin1StringView("WHERE"));
    if (line)
        *line = QStringLiteral("WHERE ") + condition;
    return line != nullptr;
}

bool addCondition(QStringList& sql, const QString& text) {
    QString* line = lineStarting(sql, QLatin1StringView("WHERE"));
    if (line)
        line->append(text);
    return line != nullptr;
}

QString containsCondition(const QStringList& fields, const QString& text) {
    // The search text is upper-cased, wrapped in % and quoted once. Fields A and B with "ab" give
    // "(UPPER(A) LIKE '%AB%') OR (UPPER(B) LIKE '%AB%')"; an empty field list gives an empty
    // string.
    const QString pattern = sqlString(QLatin1Char('%') + text.toUpper() + QLatin1Char('%'));
    QStringList parts;
    for (const QString& field : fields)
        parts.append(QStringLiteral("(UPPER(%1) LIKE %2)").arg(field, pattern));
    return parts.join(QStringLiteral(" OR "));
}

} // namespace ravaru
