/*
 * Keeps ravaru.kereso filled with the upper-cased, separator-joined values of the searched fields,
 * and builds the LIKE condition the quick search runs on it. The column is filled by one UPDATE
 * and kept current by triggers: two AFTER triggers on SQLite, a BEFORE trigger function on
 * PostgreSQL, both built from the same folded expression. storeHasSearchText checks the triggers
 * and the column, and dropSearchTriggers and createSearchTriggers remove and recreate the
 * PostgreSQL trigger. Statements are sent as the backend's own SQL through run.
 */
#include "data/search_text.h"

#include "common/app_error.h"
#include "common/connection.h"
#include "common/nullable.h"
#include "common/sql.h"
#include "data/store.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ravaru {

namespace {

// The same character that char(31) or chr(31) puts between the folded fields. Refusing it in a
// search text keeps a match from spanning two fields.
const QChar kSeparator(0x1f);

// The column's value for the row `prefix` names (NEW. in a trigger, empty in an UPDATE).
QString foldedFields(Backend backend, const QString& prefix) {
    // Each field is coalesced to '' before upper(), because one NULL in a || chain makes the whole
    // value NULL. With prefix "NEW." the first part is upper(coalesce(NEW.targy,'')).
    QStringList parts;
    for (const QString& field : searchedFields())
        parts.append(QStringLiteral("upper(coalesce(%1%2,''))").arg(prefix, field));
    const QString separator =
        backend == Backend::Sqlite ? QStringLiteral("||char(31)||") : QStringLiteral("||chr(31)||");
    return parts.join(separator);
}

QString fieldList() {
    // The update triggers list the eight searched fields and kereso itself, so a direct write to
    // kereso also gets recomputed.
    return searchedFields().join(QLatin1Char(',')) + QLatin1Char(',') + QLatin1String(kSearchColumn);
}

QStringList triggerStatements(Backend backend) {
    if (backend == Backend::Sqlite) {
        // AFTER triggers, as SQLite cannot change NEW; the inner UPDATE does not fire them again
        // (recursive triggers are off).
        const QString body =
            QStringLiteral(" ON ravaru BEGIN UPDATE ravaru SET kereso=%1 WHERE rowid=NEW.rowid; END")
                .arg(foldedFields(backend, QString()));
        // The insert trigger fires on every insert, the update trigger only when a listed column
        // is set. IF NOT EXISTS leaves an existing trigger as it is.
        return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS ravaru_kereso_uj AFTER INSERT") + body,
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS ravaru_kereso_mod AFTER UPDATE OF ") +
                    fieldList() + body};
    }
    // The function is replaced in place, while the trigger is dropped first so that its CREATE
    // does not meet an existing one. Because the BEFORE trigger sets NEW.kereso, no second UPDATE
    // runs.
    return {QStringLiteral("CREATE OR REPLACE FUNCTION ravaru_kereso() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$BEGIN NEW.kereso := %1; RETURN NEW; END$$")
                .arg(foldedFields(backend, QStringLiteral("NEW."))),
            QStringLiteral("DROP TRIGGER IF EXISTS ravaru_kereso ON ravaru"),
            QStringLiteral("CREATE TRIGGER ravaru_kereso BEFORE INSERT OR UPDATE OF ") + fieldList() +
                QStringLiteral(" ON ravaru FOR EACH ROW EXECUTE FUNCTION ravaru_kereso()")};
}

// Runs a statement of the backend's own dialect, past the registry's translation (trigger
// bodies are not registry SQL).
QSqlQuery run(const QString& connectionName, const QString& statement) {
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    // A failed statement throws DbError carrying the engine's text.
    if (!q.exec(statement))
        throw DbError(engineText(q.lastError()));
    return q;
}

} // namespace

const QStringList& searchedFields() {
    static const QStringList fields{QStringLiteral("targy"),        QStringLiteral("kitol"),
                                    QStringLiteral("hova"),         QStringLiteral("tarolo"),
                                    QStringLiteral("intezkedesre"), QStringLiteral("hivszam"),
                                    QStringLiteral("projekt_nev"),  QStringLiteral("munkaszam_nev")};
    return fields;
}

std::optional<QString> searchColumnCondition(const QString& text) {
    // % and _ would act as LIKE wildcards, and the separator could match across fields, so such
    // texts give nullopt and no kereso condition.
    if (text.isEmpty() || text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')) ||
        text.contains(kSeparator))
        return std::nullopt;
    const QString upper = text.toUpper();
    // Folding must not bring in a wildcard or the separator either.
    if (upper.contains(QLatin1Char('%')) || upper.contains(QLatin1Char('_')) || upper.contains(kSeparator))
        return std::nullopt;
    // Example: "abc" gives ravaru.kereso LIKE with the pattern %ABC% passed through sqlString.
    return QStringLiteral("(ravaru.kereso LIKE %1)")
        .arg(sqlString(QLatin1Char('%') + upper + QLatin1Char('%')));
}

bool storeHasSearchText(const QString& connectionName) {
    const Backend backend = Connection::backend(connectionName);
    // PostgreSQL has one trigger for both events, so its count is doubled to meet the same 2 as
    // SQLite's two triggers. to_regclass gives NULL for a missing table, making the count 0 rather
    // than an error.
    const QString triggers =
        backend == Backend::Sqlite
            ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='trigger' AND "
                             "tbl_name='ravaru' AND name IN ('ravaru_kereso_uj','ravaru_kereso_mod')")
            : QStringLiteral("SELECT COUNT(*)*2 FROM pg_trigger WHERE tgname='ravaru_kereso' AND "
                             "tgrelid=to_regclass('ravaru')");
    QSqlQuery q = run(connectionName, triggers);
    // The column is looked for only once both triggers are found.
    if (!q.next() || q.value(0).toInt() != 2)
        return false;
    return storeColumns(connectionName, QStringLiteral("ravaru")).contains(QLatin1String(kSearchColumn));
}

bool installTrigramIndex(const QString& connectionName) {
    // On a store other than PostgreSQL, no trigram index is made and the result is false.
    if (Connection::backend(connectionName) != Backend::Postgres)
        return false;
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    // Outside a transaction the savepoint is refused, and nothing needs undoing then.
    const bool fenced = QSqlQuery(db).exec(QStringLiteral("SAVEPOINT ravaru_trigram"));
    QSqlQuery q(db);
    for (const char* statement :
         {"CREATE EXTENSION IF NOT EXISTS pg_trgm",
          "CREATE INDEX IF NOT EXISTS idx_ravaru_kereso_trigram ON ravaru USING gin (kereso gin_trgm_ops)",
          // The detailed search looks at the group name beside the column.
          "CREATE INDEX IF NOT EXISTS idx_ravaru_csoport_trigram ON ravaru USING gin (upper(csoport_nev) "
          "gin_trgm_ops)"}) {
        // The first failing statement ends the loop. Inside a transaction, rolling back to the
        // savepoint undoes the statements before it and keeps the transaction usable, so the store
        // goes on without the index.
        if (!q.exec(QString::fromLatin1(statement))) {
            const QString refusal = engineText(q.lastError());
            if (fenced)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK TO SAVEPOINT ravaru_trigram"));
            qWarning("A gyorskeresés trigram indexe nem hozható létre, a keresés nélküle fut: %s",
                     qPrintable(refusal));
            return false;
        }
    }
    if (fenced)
        QSqlQuery(db).exec(QStringLiteral("RELEASE SAVEPOINT ravaru_trigram"));
    return true;
}

void installSearchText(const QString& connectionName) {
    const Backend backend = Connection::backend(connectionName);
    // The column is added only when missing, through Sql as registry SQL rather than through run.
    if (!storeColumns(connectionName, QStringLiteral("ravaru")).contains(QLatin1String(kSearchColumn)))
        Sql(connectionName).execute(QStringLiteral("ALTER TABLE ravaru ADD kereso CHAR(2000);"));
    // Refills kereso on every existing row before the triggers are created.
    run(connectionName, QStringLiteral("UPDATE ravaru SET kereso=") + foldedFields(backend, QString()));
    for (const QString& statement : triggerStatements(backend))
        run(connectionName, statement);
}

bool dropSearchTriggers(const QString& connectionName) {
    // Acts only on PostgreSQL, and only when the search text is fully installed. True means there
    // was a trigger for createSearchTriggers to put back.
    if (Connection::backend(connectionName) != Backend::Postgres || !storeHasSearchText(connectionName))
        return false;
    run(connectionName, QStringLiteral("DROP TRIGGER IF EXISTS ravaru_kereso ON ravaru"));
    return true;
}

void createSearchTriggers(const QString& connectionName) {
    // Does nothing on SQLite. On PostgreSQL it replaces the function and drops any existing
    // trigger before creating it, so a second call leaves the same state.
    const Backend backend = Connection::backend(connectionName);
    if (backend != Backend::Postgres)
        return;
    for (const QString& statement : triggerStatements(backend))
        run(connectionName, statement);
}

} // namespace ravaru
