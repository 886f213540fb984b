/*
 * Builds the registry list's SQL from a ListQuery value: the condition from year, direction,
 * filter and quick search, the nine display lines, and the count, page and all-rows statements
 * that are run. The shown condition and the executed one differ only in how the quick search is
 * tested, since executedCondition may use the search column instead of comparing field by field.
 * Page and all-rows statements order by the sort field and then by year and sequence number, so
 * LIMIT/OFFSET pages keep one row order.
 */
#include "data/list_query.h"

#include "common/nullable.h"
#include "common/sql_text.h"
#include "data/schema.h"
#include "data/search_text.h"

namespace ravaru {

namespace {

// The key order the displayed text uses on every backend; only keyOrder adds NULLS LAST, and only
// for PostgreSQL.
const QString kKeyOrder = QStringLiteral("ravaru.ev,ravaru.ravaru");

// Each tab maps to its irany value in the " and (" form of filter parts, so it appends straight
// after the year condition; All adds nothing and every direction of the year passes.
QString directionCondition(Direction direction) {
    switch (direction) {
    case Direction::Incoming:
        return QStringLiteral(" and (irany=0)");
    case Direction::Outgoing:
        return QStringLiteral(" and (irany=1)");
    case Direction::Other:
        return QStringLiteral(" and (irany=2)");
    case Direction::All:
        break;
    }
    return {};
}

QString keyOrder(Backend backend) {
    // Year and sequence number are never empty. Saying so keeps PostgreSQL on the order of
    // the indexes that start with the year instead of sorting the year's rows.
    if (backend == Backend::Postgres)
        return QStringLiteral("ravaru.ev NULLS LAST,ravaru.ravaru NULLS LAST");
    return kKeyOrder;
}

const QString kSelect = QStringLiteral("SELECT\n ravaru.*,\n tipus.tipus_nev,\n statusz.statusz_nev");
// LEFT OUTER joins keep records whose type or status has no matching row, with empty names.
const QString kFrom = QStringLiteral("FROM ravaru\n"
                                     " LEFT OUTER JOIN tipus ON (ravaru.tipus=tipus.tipus)\n"
                                     " LEFT OUTER JOIN statusz ON (ravaru.statusz=statusz.statusz)");

// The select list with the registry's fields named, the search column left out.
QString namedFieldsSelect() {
    // Built once per process on first call from the schema's field list, so every later page
    // statement reuses the same text; the search column is dropped so rows carry only the list's
    // fields.
    static const QString text = [] {
        QStringList fields;
        for (const schema::Field& f : schema::table(QStringLiteral("ravaru"))->fields)
            if (f.name != QLatin1String(kSearchColumn))
                fields.append(QStringLiteral("ravaru.") + f.name);
        return QStringLiteral("SELECT\n ") + fields.join(QLatin1Char(',')) +
               QStringLiteral(",\n tipus.tipus_nev,\n statusz.statusz_nev");
    }();
    return text;
}

} // namespace

QString ListQuery::executedCondition() const {
    // For example year 2024, Outgoing and no filter give "(ev=2024) and (irany=1)".
    const QString base = QStringLiteral("(ev=%1)").arg(year) + directionCondition(direction) + filter;
    // The search-column test is used only when the store keeps that column and
    // searchColumnCondition yields one; otherwise the field-by-field condition below is appended,
    // which is "" for an empty text.
    if (searchColumn && !quickSearch.isEmpty())
        if (const std::optional<QString> fast = searchColumnCondition(quickSearch))
            return base + QStringLiteral(" AND ") + *fast;
    return base + quickSearchCondition(quickSearch);
}

QString ListQuery::condition() const {
    return QStringLiteral("(ev=%1)").arg(year) + directionCondition(direction) + filter +
           quickSearchCondition(quickSearch);
}

QStringList ListQuery::lines() const {
    // The select splits into four lines and the joins into three; with WHERE and ORDER this makes
    // the nine lines, built from condition() and kKeyOrder so the shown text does not depend on
    // the backend.
    QStringList out = kSelect.split(QLatin1Char('\n')) + kFrom.split(QLatin1Char('\n'));
    out.append(QStringLiteral("WHERE ") + condition());
    out.append(QStringLiteral("ORDER BY ") + (isKeyOrder() ? kKeyOrder : sortField) + QLatin1Char(';'));
    return out;
}

QString ListQuery::text() const {
    return lines().join(QLatin1Char('\n'));
}

// Type and status names exist only in the joined tables; any other sort field is taken as a
// registry column.
bool ListQuery::needsJoinedTables() const {
    return sortField.compare(QLatin1String("tipus_nev"), Qt::CaseInsensitive) == 0 ||
           sortField.compare(QLatin1String("statusz_nev"), Qt::CaseInsensitive) == 0;
}

QString ListQuery::fromWhere() const {
    return kFrom + QStringLiteral("\nWHERE ") + executedCondition();
}

QString ListQuery::countStatement() const {
    // Without a need for the joins the count reads the registry table alone, under the same
    // executed condition.
    const QString from =
        needsJoinedTables() ? fromWhere() : QStringLiteral("FROM ravaru\nWHERE ") + executedCondition();
    return QStringLiteral("SELECT COUNT(*)\n") + from + QLatin1Char(';');
}

QString ListQuery::orderWithTiebreak(Backend backend) const {
    if (isKeyOrder())
        return keyOrder(backend);
    return sortField + QLatin1Char(',') + keyOrder(backend);
}

// For example limit 50 and offset 100 end the statement with " LIMIT 50 OFFSET 100;".
QString ListQuery::pageStatement(Backend backend, int limit, int offset) const {
    return (searchColumn ? namedFieldsSelect() : kSelect) + QLatin1Char('\n') + fromWhere() +
           QStringLiteral("\nORDER BY ") + orderWithTiebreak(backend) +
           QStringLiteral(" LIMIT %1 OFFSET %2;").arg(limit).arg(offset);
}

QString ListQuery::allRowsStatement(Backend backend) const {
    return (searchColumn ? namedFieldsSelect() : kSelect) + QLatin1Char('\n') + fromWhere() +
           QStringLiteral("\nORDER BY ") + orderWithTiebreak(backend) + QLatin1Char(';');
}

QString ListQuery::locateField() const {
    return isKeyOrder() ? QStringLiteral("ravaru") : sortField;
}

QString quickSearchCondition(const QString& text) {
    if (text.isEmpty())
        return {};
    // The leading " AND (" lets the result be appended directly after any condition.
    return QStringLiteral(" AND (") + containsCondition(searchedFields(), text) + QStringLiteral(")");
}

// Columns not named here sort by their own field.
QString sortFieldOfColumn(const QString& columnField) {
    if (columnField == QLatin1String("iktatoaz"))
        return QStringLiteral("ravaru");
    if (columnField == QLatin1String("xtargy"))
        return QStringLiteral("targy");
    return columnField;
}

} // namespace ravaru
