// The conditions built from typed texts (quick search, text search of the lists and the detailed
// search, filter, main number) on any text: every text ends up inside string literals, so each
// statement still has its quotes paired and, after translation, still names the text as typed.
#include "common/nullable.h"
#include "common/sql_text.h"
#include "common/sql_translator.h"
#include "data/list_query.h"
#include "entry/filter_condition.h"
#include "tests/fuzz/fuzz_input.h"

#include <cstdlib>

using namespace ravaru;

namespace {

// Whether every string literal of the statement is closed: outside literals a quote opens one,
// inside it two quotes stand for one and a single quote closes it.
bool literalsClosed(const QString& statement) {
    bool inside = false;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        if (statement.at(i) != QLatin1Char('\''))
            continue;
        if (inside && i + 1 < statement.size() && statement.at(i + 1) == QLatin1Char('\'')) {
            ++i;
            continue;
        }
        inside = !inside;
    }
    return !inside;
}

void check(const QString& statement) {
    if (!literalsClosed(statement))
        std::abort();
    for (const Backend backend : {Backend::Sqlite, Backend::Postgres})
        if (!literalsClosed(translateSql(statement, {backend, {QStringLiteral("dat_erk")}})))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const QString text = input.text();
    FilterChoices filter;
    filter.markedOnly = input.flag();
    filter.byDate = input.flag();
    filter.date = QDate(1900 + input.number(300), 1 + input.number(12), 1 + input.number(31));
    filter.byGroup = input.flag();
    filter.group = input.text();
    filter.byMainNumber = input.flag();
    filter.mainNumber = input.text();

    ListQuery query;
    query.year = input.number(10000);
    query.direction = Direction(input.number(4));
    query.filter = filterCondition(filter);
    query.quickSearch = text;
    query.searchColumn = input.flag();
    query.sortField = input.flag() ? QStringLiteral("targy") : QString();
    check(query.countStatement());
    check(query.text());
    for (const Backend backend : {Backend::Sqlite, Backend::Postgres}) {
        check(query.pageStatement(backend, 30, input.number(1000)));
        check(query.allRowsStatement(backend));
    }
    check(QStringLiteral("SELECT * FROM ugyfel WHERE ") +
          containsCondition({QStringLiteral("ugyfel_nev"), QStringLiteral("varos")}, text) +
          QLatin1Char(';'));
    check(QStringLiteral("SELECT * FROM ravaru WHERE ") + quickSearchCondition(text));
    mainNumberText(filter.mainNumber);
    QStringList lines = query.lines();
    setCondition(lines, containsCondition({QStringLiteral("targy")}, text));
    addCondition(lines, filterCondition(filter));
    setOrder(lines, QStringLiteral("targy"));
    check(lines.join(QLatin1Char('\n')));
    return 0;
}
