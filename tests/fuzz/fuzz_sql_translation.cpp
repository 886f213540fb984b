// The translation of the registry's SQL dialect on any text, for both backends: it must end,
// and a statement made of a quoted literal keeps that literal word for word.
#include "common/nullable.h"
#include "common/sql_translator.h"
#include "tests/fuzz/fuzz_input.h"

#include <cstdlib>

using namespace ravaru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const QString literal = input.text();
    const QString statement = QString::fromUtf8(input.rest());
    for (const Backend backend : {Backend::Sqlite, Backend::Postgres}) {
        const SqlDialect dialect{backend, {QStringLiteral("dat_erk"), QStringLiteral("dat_hatid")}};
        translateSql(statement, dialect);
        parseSqlDateLiteral(statement);
        // A typed text written with the quoting helper stays as typed.
        const QString quoted = sqlString(literal);
        if (literal.isEmpty())
            continue;
        const QString translated =
            translateSql(QStringLiteral("SELECT * FROM ravaru WHERE targy=%1;").arg(quoted), dialect);
        if (!translated.contains(quoted))
            std::abort();
    }
    return 0;
}
