#include "common/sql_text.h"

namespace ravaru {

namespace {

// The first line that starts with the keyword, in any letter case; nullptr when none does.
QString* lineStarting(QStringList& sql, QLatin1StringView keyword) {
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

} // namespace ravaru
