/*
 * Builds and takes apart the registry list's SQL text. Condition pieces are joined as plain
 * strings, so every filter or quick-search part must begin with its own " AND". splitListSql cuts
 * the list of lines into select, from-where and order parts. needsJoinedTables reads those parts
 * to tell whether the type and status tables must be joined.
 */
#include "app/list_query.h"

#include "common/nullable.h"

namespace ravaru {

QStringList initialListSql() {
    return {QStringLiteral("SELECT"),
            QStringLiteral(" ravaru.*,"),
            QStringLiteral(" tipus.tipus_nev,"),
            QStringLiteral(" statusz.statusz_nev"),
            QStringLiteral("FROM ravaru"),
            QStringLiteral(" LEFT OUTER JOIN tipus ON (ravaru.tipus=tipus.tipus)"),
            QStringLiteral(" LEFT OUTER JOIN statusz ON (ravaru.statusz=statusz.statusz)"),
            QStringLiteral("WHERE ravaru.ravaru>0"),
            QStringLiteral("ORDER BY ravaru.ev,ravaru.ravaru;")};
}

// Example: year Y with Direction::Outgoing and an empty filter and quick search gives "(ev=Y) and
// (irany=1)". Direction::All adds no direction term.
QString listCondition(int year, Direction direction, const QString& filter, const QString& quickSearch) {
    QString t = QStringLiteral("(ev=%1)").arg(year);
    switch (direction) {
    case Direction::Incoming:
        t += QStringLiteral(" and (irany=0)");
        break;
    case Direction::Outgoing:
        t += QStringLiteral(" and (irany=1)");
        break;
    case Direction::Other:
        t += QStringLiteral(" and (irany=2)");
        break;
    case Direction::All:
        break;
    }
    return t + filter + quickSearch;
}

QString quickSearchCondition(const QString& text) {
    if (text.isEmpty())
        return {};
    // The text is upper-cased and wrapped in % before quoting, and each field is upper-cased as
    // well. The match therefore ignores case and finds the text anywhere: "ab" becomes the pattern
    // %AB%.
    const QString p = sqlString(QStringLiteral("%") + text.toUpper() + QStringLiteral("%"));
    static const char* const fields[] = {"targy",        "kitol",   "hova",        "tarolo",
                                         "intezkedesre", "hivszam", "projekt_nev", "munkaszam_nev"};
    QStringList parts;
    for (const char* f : fields)
        parts.append(QStringLiteral("(UPPER(%1) LIKE %2)").arg(QString::fromLatin1(f), p));
    return QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QString sortFieldOfColumn(const QString& columnField) {
    if (columnField == QLatin1String("iktatoaz"))
        return QStringLiteral("ravaru");
    if (columnField == QLatin1String("xtargy"))
        return QStringLiteral("targy");
    return columnField;
}

ListSqlParts splitListSql(const QStringList& lines) {
    ListSqlParts parts;
    QStringList select, fromWhere;
    bool inFrom = false;
    for (const QString& line : lines) {
        const QString upper = line.trimmed().toUpper();
        // ORDER and WHERE are matched on the untrimmed line, FROM on the trimmed one. For "ORDER
        // BY ravaru.ev,ravaru.ravaru;" orderBy becomes "ravaru.ev,ravaru.ravaru", and the line is
        // not kept in either text part.
        if (line.toUpper().startsWith(QLatin1String("ORDER"))) {
            QString order = line.trimmed().mid(5).trimmed();
            if (order.toUpper().startsWith(QLatin1String("BY")))
                order = order.mid(2).trimmed();
            while (order.endsWith(QLatin1Char(';')))
                order.chop(1);
            parts.orderBy = order.trimmed();
            continue;
        }
        // Once FROM is seen, every later line goes to fromWhere, the WHERE line included.
        if (upper.startsWith(QLatin1String("FROM")))
            inFrom = true;
        if (line.toUpper().startsWith(QLatin1String("WHERE")))
            parts.where = line;
        (inFrom ? fromWhere : select).append(line);
    }
    parts.select = select.join(QLatin1Char('\n'));
    parts.fromWhere = fromWhere.join(QLatin1Char('\n'));
    while (parts.fromWhere.trimmed().endsWith(QLatin1Char(';')))
        parts.fromWhere = parts.fromWhere.trimmed().chopped(1);
    return parts;
}

// Searches only the WHERE line and the order fields, as lower-case text. Ordering by statusz_nev,
// or a condition on tipus.something, returns true; the select list is never examined.
bool needsJoinedTables(const ListSqlParts& parts) {
    for (const QString& text : {parts.where, parts.orderBy}) {
        const QString lower = text.toLower();
        if (lower.contains(QLatin1String("tipus_nev")) || lower.contains(QLatin1String("statusz_nev")) ||
            lower.contains(QLatin1String("tipus.")) || lower.contains(QLatin1String("statusz.")))
            return true;
    }
    return false;
}

} // namespace ravaru
