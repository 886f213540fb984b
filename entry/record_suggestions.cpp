/*
 * Provides the two suggestion sources and the check that tells which text order the store uses.
 * IndexedSuggestions prepares range-minimum queries once, plus batch and existence queries for
 * collation order, and answers each request through them. Prefix searches go to the code-point or
 * collation rules according to the order it was given, and any rejected query throws DbError.
 * LoadedSuggestions keeps a list handed to it through setValues and filters it in memory, in list
 * order.
 */
#include "entry/record_suggestions.h"

#include "common/app_error.h"
#include "common/sql.h"
#include "data/text_collation.h"
#include "entry/record_suggestion_rules.h"

#include <QSqlError>

namespace ravaru {

namespace {

// A search that runs into so many values without finding enough matches gives up, so that no
// keystroke can hold the window for long; a longer typed text finds the rest.
constexpr int kSeekLimit = 4000;
// Collation order: 64 single seeks, then at most 200 batches of 500, i.e. up to 100000 further
// values read.
constexpr int kSeekSteps = 64;
constexpr int kBatchSize = 500;
constexpr int kBatchLimit = 200;

// Appended to the queries; empty when deleted records count too.
QString notDeleted(bool deletedToo) {
    return deletedToo ? QString() : QStringLiteral(" AND torolve='N'");
}

} // namespace

// Code-point order puts 'B' (66) before 'a' (97), so an answer of 1 means the store sorts by a
// collation.
TextOrder storeTextOrder(const QString& connection) {
    if (columnSortsInHungarian(connection, QStringLiteral("ravaru"), QStringLiteral("kitol")))
        return TextOrder::Collation;
    return Sql(connection)
                       .scalarInteger(QStringLiteral("SELECT CASE WHEN 'a' < 'B' THEN 1 ELSE 0 END;"), 0) == 1
               ? TextOrder::Collation
               : TextOrder::CodePoints;
}

// Ordering by the selected column gives the store's own text order.
QString distinctValuesSql(const QString& column, bool deletedToo) {
    return deletedToo
               ? QStringLiteral("SELECT DISTINCT %1 FROM ravaru ORDER BY 1;").arg(column)
               : QStringLiteral("SELECT DISTINCT %1 FROM ravaru WHERE torolve='N' ORDER BY 1;").arg(column);
}

IndexedSuggestions::IndexedSuggestions(const QString& column, bool deletedToo, TextOrder order,
                                       const QString& connection)
    : m_order(order), m_deletedToo(deletedToo), m_seekSteps(kSeekSteps), m_batchSize(kBatchSize) {
    const Sql sql(connection);
    // MIN over a range of an indexed column is a single seek on both backends.
    const QString seekSql =
        QStringLiteral("SELECT MIN(%1) FROM ravaru WHERE %1 %2 ?") + notDeleted(deletedToo);
    // The two statements differ only in the comparison; seek picks one by `inclusive`.
    m_atOrAfter = sql.prepare(seekSql.arg(column, QStringLiteral(">=")));
    m_after = sql.prepare(seekSql.arg(column, QStringLiteral(">")));
    // In code-point order the batch and listed statements stay unprepared; only matchesByCollation
    // reaches them.
    if (order == TextOrder::Collation) {
        // Read from the index alone; NULLS LAST keeps the index's own order usable.
        const QString batchSql =
            QStringLiteral("SELECT DISTINCT %1 FROM ravaru WHERE %1 %2 ? ORDER BY 1 NULLS LAST LIMIT ?");
        // These do not filter deleted records; listed sorts those out.
        m_batchAtOrAfter = sql.prepare(batchSql.arg(column, QStringLiteral(">=")));
        m_batchAfter = sql.prepare(batchSql.arg(column, QStringLiteral(">")));
        // MIN is null when no row that counts holds the value, which listed reads as "not listed".
        m_listed = sql.prepare(QStringLiteral("SELECT MIN(%1) FROM ravaru WHERE %1 = ?").arg(column) +
                               notDeleted(deletedToo));
    }
}

std::optional<QString> IndexedSuggestions::seek(const QString& bound, bool inclusive) {
    QSqlQuery& query = inclusive ? m_atOrAfter : m_after;
    // Every index read counts toward seeks(), whether or not it finds anything.
    ++m_seeks;
    // A null text would be bound as NULL, which no value follows.
    query.bindValue(0, bound.isNull() ? QStringLiteral("") : bound);
    if (!query.exec())
        throw DbError(engineText(query.lastError()));
    std::optional<QString> value;
    // MIN over an empty range returns one null row, which gives no value.
    if (query.next() && !query.value(0).isNull())
        value = query.value(0).toString();
    // Releases the result so that the prepared statement can run again.
    query.finish();
    return value;
}

void IndexedSuggestions::setCollationReading(int seekSteps, int batchSize) {
    // Zero seek steps go straight to batches; a batch of at least 1 lets the batch loop move
    // forward.
    m_seekSteps = qMax(0, seekSteps);
    m_batchSize = qMax(1, batchSize);
}

QStringList IndexedSuggestions::batch(const QString& bound, bool inclusive, int count) {
    QSqlQuery& query = inclusive ? m_batchAtOrAfter : m_batchAfter;
    ++m_seeks;
    query.bindValue(0, bound);
    query.bindValue(1, count);
    if (!query.exec())
        throw DbError(engineText(query.lastError()));
    QStringList values;
    while (query.next())
        values.append(query.value(0).toString());
    query.finish();
    return values;
}

bool IndexedSuggestions::listed(const QString& value) {
    // Deleted records count too, so every value is listed without a query.
    if (m_deletedToo)
        return true;
    m_listed.bindValue(0, value);
    if (!m_listed.exec())
        throw DbError(engineText(m_listed.lastError()));
    const bool found = m_listed.next() && !m_listed.value(0).isNull();
    m_listed.finish();
    return found;
}

// One seek per value plus one more: with a count of 200, a long column costs 201 seeks.
QStringList IndexedSuggestions::from(const QString& text, int count) {
    QStringList values;
    std::optional<QString> value = seek(text, true);
    while (value && values.size() < count) {
        values.append(*value);
        value = seek(*value, false);
    }
    return values;
}

QStringList IndexedSuggestions::startingWith(const QString& typed, int count) {
    // A null text is bound as an empty one by seek, so this lists from the start of the index.
    if (typed.isEmpty())
        return from(QString(), count);
    if (m_order == TextOrder::CodePoints)
        return matchesByCodePoints(
            typed, count, [this](const QString& bound, bool inclusive) { return seek(bound, inclusive); },
            kSeekLimit);
    return matchesByCollation(
        typed, count, [this](const QString& bound, bool inclusive) { return seek(bound, inclusive); },
        [this](const QString& bound, bool inclusive, int n) { return batch(bound, inclusive, n); },
        [this](const QString& value) { return listed(value); }, m_seekSteps, m_batchSize, kBatchLimit);
}

// Empty values are dropped; the list counts as loaded even when it ends up empty.
void LoadedSuggestions::setValues(const QStringList& valuesInListOrder) {
    m_values.clear();
    for (const QString& value : valuesInListOrder)
        if (!value.isEmpty())
            m_values.append(value);
    m_loaded = true;
}

// A linear scan in list order that stops once `count` matches are found.
QStringList LoadedSuggestions::startingWith(const QString& typed, int count) {
    QStringList matches;
    for (const QString& value : m_values) {
        if (matches.size() >= count)
            break;
        if (beginsWithIgnoringCase(value, typed))
            matches.append(value);
    }
    return matches;
}

QStringList LoadedSuggestions::from(const QString& text, int count) {
    // A short list in the store's own order: from the first value the text begins, else whole.
    qsizetype start = 0;
    if (!text.isEmpty()) {
        // With [Alma, Barack, Bab] and text "ba" the start is 1, giving Barack, Bab; with no match
        // it stays 0.
        for (qsizetype i = 0; i < m_values.size(); ++i) {
            if (beginsWithIgnoringCase(m_values.at(i), text)) {
                start = i;
                break;
            }
        }
    }
    // mid clamps the range, so a count past the end returns only what is left.
    return m_values.mid(start, count);
}

} // namespace ravaru
