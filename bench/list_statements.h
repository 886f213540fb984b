#pragma once

#include "common/db_location.h"
#include "data/list_query.h"

#include <QString>
#include <QStringList>

namespace ravaru::bench {

// The statements that reopening the registry list sends to the engine, as the backend
// receives them (translated): the row count and the first page of 200 rows in list order
// (year and sequence number). `typed` is the quick-search text ("" for none).
struct ListStatements {
    QString count;
    QString firstPage;
    QStringList both() const { return {count, firstPage}; }
};

ListStatements listStatements(Backend backend, int year, Direction direction, const QString& typed);

// The same text with every statement's white space folded, for comparing statement texts.
QString normalizedSql(const QString& sql);

} // namespace ravaru::bench
