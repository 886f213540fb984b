/*
 * Holds the upgrade's fixed lists of tables to create and columns to add, each built once on first
 * use, and applies them to the store as it stands. upgradeSchema first creates each missing table
 * with its seed rows, then checks the columns of ravaru, ugyfel and beallit, then installs the
 * search text, trigram index, password hashes and history where needed. Every table change runs in
 * a transaction of its own. A statement marked Stop goes through executeStatement, and one marked
 * Ignore goes through executeUnlessThere. The five created tables and the fourteen column checks
 * each take one progress step, so 19 of the 20 steps are used.
 */
#include "maint/schema_upgrade.h"

#include "common/app_error.h"
#include "common/connection.h"
#include "data/history.h"
#include "data/password_storage.h"
#include "data/search_text.h"
#include "data/store.h"
#include "maint/table_indexes.h"

#include "maint/maint_store.h"
#include "maint/operation_report.h"
#include <optional>

namespace ravaru {

namespace {

// Joins the parts with newlines so each field of a CREATE statement keeps its own line. Three
// parts give two newlines, with none after the last.
QString lines(std::initializer_list<const char*> parts) {
    QStringList out;
    for (const char* part : parts)
        out.append(QString::fromUtf8(part));
    return out.join(QLatin1Char('\n'));
}

// Short builders for the lists below: stop marks a statement whose failure ends the run, and
// ignore marks one that is passed over when its object is already there.
UpgradeStatement stop(const char* sql) {
    return {QString::fromUtf8(sql), OnError::Stop};
}
UpgradeStatement ignore(const char* sql) {
    return {QString::fromUtf8(sql), OnError::Ignore};
}

// The order here is the order of creation and of progress steps. Seeds run only for a table this
// run creates, so an existing statusz keeps its own rows.
QVector<CreatedTable> buildCreatedTables() {
    return {
        {QStringLiteral("statusz"),
         lines({"CREATE TABLE statusz(", " statusz AUTOINC,", " statusz_nev CHAR(25),", " kesz CHAR(1),",
                "PRIMARY KEY (statusz));"}),
         {stop("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Beérkezett','N');"),
          stop("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Feldolgozás alatt','N');"),
          stop("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Kész','I');")}},
        {QStringLiteral("csoport"),
         lines(
             {"CREATE TABLE csoport(", " csoport INT,", " csoport_nev CHAR(25),", "PRIMARY KEY (csoport));"}),
         {ignore("INSERT INTO csoport (csoport,csoport_nev) VALUES (0,'Alap csoport');")}},
        {QStringLiteral("ravaru_ugyfel"),
         lines({"CREATE TABLE ravaru_ugyfel(", " ravaru_ugyfel AUTOINC,", " ravaru INT,", " ugyfel INT,",
                " datum DATE,", "PRIMARY KEY (ravaru_ugyfel));"}),
         {}},
        {QStringLiteral("vkod"),
         lines({"CREATE TABLE vkod(", " azon AUTOINC,", " vkod CHAR(7),", " vkod_nev CHAR(50),",
                "PRIMARY KEY (azon));"}),
         {}},
        {QStringLiteral("tipus"),
         lines({"CREATE TABLE tipus(", " tipus AUTOINC,", " tipus_nev CHAR(25),", "PRIMARY KEY (tipus));"}),
         {}},
    };
}

// Entries of one table are checked in this order, one progress step each. An UPDATE paired with an
// ALTER gives the rows already there the new column's starting value.
QVector<AddedColumn> buildAddedColumns() {
    const QString ravaru = QStringLiteral("ravaru");
    return {
        {ravaru,
         QStringLiteral("statusz"),
         {stop("ALTER TABLE ravaru ADD statusz INT;"), stop("UPDATE ravaru SET statusz=1;")}},
        {ravaru, QStringLiteral("felhasznalo"), {ignore("ALTER TABLE ravaru ADD felhasznalo CHAR(15);")}},
        {ravaru,
         QStringLiteral("kiadva"),
         {ignore("ALTER TABLE ravaru ADD kiadva CHAR(1);"), ignore("UPDATE ravaru SET kiadva='N';")}},
        {ravaru, QStringLiteral("dat_kiadva"), {ignore("ALTER TABLE ravaru ADD dat_kiadva DATE;")}},
        {ravaru, QStringLiteral("kiadva_kinek"), {ignore("ALTER TABLE ravaru ADD kiadva_kinek CHAR(25);")}},
        {ravaru,
         QStringLiteral("csoport"),
         {ignore("ALTER TABLE ravaru ADD csoport INT;"), ignore("UPDATE ravaru SET csoport=0;")}},
        {ravaru,
         QStringLiteral("csoport_nev"),
         {ignore("ALTER TABLE ravaru ADD csoport_nev CHAR(25);"),
          ignore("UPDATE ravaru SET csoport_nev='Alap csoport';")}},
        {ravaru, QStringLiteral("filenev"), {ignore("ALTER TABLE ravaru ADD filenev CHAR(128);")}},
        {ravaru, QStringLiteral("filenev2"), {ignore("ALTER TABLE ravaru ADD filenev2 CHAR(128);")}},
        {ravaru, QStringLiteral("filenev3"), {ignore("ALTER TABLE ravaru ADD filenev3 CHAR(128);")}},
        {ravaru,
         QStringLiteral("irany"),
         {ignore("ALTER TABLE ravaru ADD irany INT;"), ignore("UPDATE ravaru SET irany=0;")}},
        {ravaru,
         QStringLiteral("tipus"),
         {ignore("ALTER TABLE ravaru ADD tipus INT;"), ignore("UPDATE ravaru SET tipus=0;")}},
        {QStringLiteral("ugyfel"),
         QStringLiteral("kapcsolat"),
         {ignore("ALTER TABLE ugyfel ADD kapcsolat CHAR(50);")}},
        {QStringLiteral("beallit"),
         QStringLiteral("elvalaszto"),
         {stop("ALTER TABLE beallit ADD elvalaszto CHAR(1);"), stop("UPDATE beallit SET elvalaszto='/';")}},
    };
}

void run(const UpgradeStatement& statement) {
    if (statement.onError == OnError::Stop)
        executeStatement(statement.sql);
    else
        executeUnlessThere(statement.sql);
}

// Names are compared upper-cased because the engine may report them in another case than these
// lists, so "Kiadva" matches "KIADVA".
QStringList upperCased(const QStringList& names) {
    QStringList out;
    for (const QString& name : names)
        out.append(name.toUpper());
    return out;
}

// The field list of a table, upper case. A table that cannot be read (missing, or held by
// another program) stops the upgrade with the engine's text.
QStringList fieldList(const QString& table) {
    // The empty SELECT makes a missing or locked table fail here with the engine's text, before
    // storeColumns is asked for its fields.
    executeStatement(QStringLiteral("SELECT * FROM %1 WHERE 1=0;").arg(table));
    return upperCased(storeColumns(kMaintConnection, table));
}

// Adds the missing columns of one table in one transaction, each check advancing the
// progress bar. The field list is read once, before the checks. On PostgreSQL a table whose
// rows all get a starting value has its plain indexes set aside meanwhile (see
// IndexesSetAside): the statements stay as they are, but run many times faster.
void addMissingColumns(const QString& table, OperationReport& report) {
    // The list is taken before any ALTER, so every entry is judged against the table as it was at
    // the start.
    const QStringList present = fieldList(table);
    QVector<const AddedColumn*> missing;
    bool updatesRows = false;
    // The pointers point into the static list from addedColumns, which lives as long as the
    // program, so the second pass can match entries by address. updatesRows turns true when any
    // missing column brings an UPDATE, for example a missing kiadva.
    for (const AddedColumn& added : addedColumns()) {
        if (added.table != table || present.contains(added.column.toUpper()))
            continue;
        missing.append(&added);
        for (const UpgradeStatement& statement : added.statements)
            updatesRows = updatesRows || statement.sql.startsWith(QLatin1String("UPDATE"));
    }

    // The indexes are dropped inside this transaction. restore recreates them only after the
    // commit, in a transaction of its own.
    MaintTransaction transaction;
    std::optional<IndexesSetAside> indexes;
    if (updatesRows && Connection::backend(kMaintConnection) == Backend::Postgres)
        indexes.emplace(table);
    // Every entry of the table is visited, missing or not, so the bar advances once per check. For
    // ravaru that is 12 steps even when nothing is added.
    for (const AddedColumn& added : addedColumns()) {
        if (added.table != table)
            continue;
        report.stepProgress();
        if (!missing.contains(&added))
            continue;
        for (const UpgradeStatement& statement : added.statements)
            run(statement);
    }
    // The compaction comes after the commit because PostgreSQL runs no VACUUM inside a transaction
    // block.
    transaction.commit();
    if (indexes) {
        compactTable(table);
        indexes->restore();
    }
}

} // namespace

// Built on the first call; the returned reference stays valid for the rest of the run.
const QVector<CreatedTable>& createdTables() {
    static const QVector<CreatedTable> all = buildCreatedTables();
    return all;
}

const QVector<AddedColumn>& addedColumns() {
    static const QVector<AddedColumn> all = buildAddedColumns();
    return all;
}

void upgradeSchema(OperationReport& report) {
    report.setProgressMaximum(20);
    report.setStatus(QStringLiteral("Táblák létrehozása"));
    // The tables are listed once, before any is created; each name in createdTables appears only
    // once, so the list needs no refresh.
    const QStringList presentTables = upperCased(storeTables(kMaintConnection));
    for (const CreatedTable& table : createdTables()) {
        report.stepProgress();
        if (presentTables.contains(table.name.toUpper()))
            continue;
        MaintTransaction transaction;
        // The create goes through executeUnlessThere even though the table was missing, following
        // the rule that errors of createSql are ignored.
        executeUnlessThere(table.createSql);
        for (const UpgradeStatement& seed : table.seeds)
            run(seed);
        transaction.commit();
    }

    report.setStatus(QStringLiteral("Mezők ellenőrzése"));
    // Only these three tables have entries in addedColumns.
    for (const char* table : {"ravaru", "ugyfel", "beallit"})
        addMissingColumns(QString::fromLatin1(table), report);

    // The quick search's column of folded fields, added when missing and filled for every
    // record, and the triggers that keep it current.
    if (!storeHasSearchText(kMaintConnection)) {
        MaintTransaction transaction;
        installSearchText(kMaintConnection);
        transaction.commit();
    }
    installTrigramIndex(kMaintConnection);

    // Passwords that older versions kept as typed are replaced by their hashes.
    {
        MaintTransaction transaction;
        // Runs on every upgrade, not only when plain passwords are known to exist.
        hashPlainPasswords(kMaintConnection);
        transaction.commit();
    }

    // The change history, empty, when the store has none yet.
    if (!history::storeHasHistory(kMaintConnection)) {
        MaintTransaction transaction;
        history::installHistory(kMaintConnection);
        transaction.commit();
    }
}

} // namespace ravaru
