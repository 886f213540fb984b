#pragma once

#include "common/connection.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

namespace ravaru {

// Where an editable list of the edit form takes the values it offers: every distinct value of
// one column of table ravaru, in the order the store sorts them ("ORDER BY 1"), empty values
// left out. A rejected query throws DbError.
class SuggestionSource {
public:
    virtual ~SuggestionSource() = default;

    // The first `count` values that begin with `typed` apart from letter case.
    virtual QStringList startingWith(const QString& typed, int count) = 0;
    // `count` values from where `text` stands in the list (from the start for an empty text).
    virtual QStringList from(const QString& text, int count) = 0;
};

// How the store orders texts: by code points (SQLite, or the "C" collation of a PostgreSQL
// store) or by a language's collation, which puts "a" before "B".
enum class TextOrder { CodePoints, Collation };
TextOrder storeTextOrder(const QString& connection = kRavaruConnection);

// The values of an indexed column, read a few at a time: each value is one seek in the
// column's index, so the list costs the same whether the table holds a hundred records or a
// million. `deletedToo` offers the values of records marked deleted as well.
class IndexedSuggestions : public SuggestionSource {
public:
    // Prepares its statements at once, so that a missing table or column throws here.
    IndexedSuggestions(const QString& column, bool deletedToo, TextOrder order,
                       const QString& connection = kRavaruConnection);

    QStringList startingWith(const QString& typed, int count) override;
    QStringList from(const QString& text, int count) override;

    // Index reads made since the source was created.
    int seeks() const { return m_seeks; }

    // In collation order: how many values are read one by one before batches of distinct
    // values take over, and the size of a batch (tests make them small).
    void setCollationReading(int seekSteps, int batchSize);

private:
    // The least value not before `bound` (inclusive) or after it.
    std::optional<QString> seek(const QString& bound, bool inclusive);
    // The next distinct values from `bound`, deleted records included (collation order only).
    QStringList batch(const QString& bound, bool inclusive, int count);
    bool listed(const QString& value);

    TextOrder m_order;
    bool m_deletedToo;
    QSqlQuery m_atOrAfter;
    QSqlQuery m_after;
    QSqlQuery m_batchAtOrAfter;
    QSqlQuery m_batchAfter;
    QSqlQuery m_listed;
    int m_seeks = 0;
    int m_seekSteps;
    int m_batchSize;
};

// The values of a column without an index, read whole once (see SuggestionLoader) and kept.
// Until they arrive nothing is offered.
class LoadedSuggestions : public SuggestionSource {
public:
    void setValues(const QStringList& valuesInListOrder);
    bool loaded() const { return m_loaded; }
    const QStringList& values() const { return m_values; }

    QStringList startingWith(const QString& typed, int count) override;
    QStringList from(const QString& text, int count) override;

private:
    QStringList m_values;
    bool m_loaded = false;
};

// The statement that reads a column's whole list, as the edit form's lists were first filled.
QString distinctValuesSql(const QString& column, bool deletedToo);

} // namespace ravaru
