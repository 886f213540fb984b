// The schema upgrade and the index rebuild of the maintenance tool, run through its window
// on stores that older versions left behind.
#include "common/connection.h"
#include "data/search_text.h"
#include "data/text_collation.h"
#include "maint/maint_commands.h"
#include "maint/schema_upgrade.h"
#include "tests/fixtures/damaged_store.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"
#include "tests/maint/old_store.h"
#include "tests/maint/tool_window.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace ravaru;
using test::MissingColumns;

namespace {

// The tool window refuses a store someone holds, so each test closes this connection again before
// pressing a button.
void openTestConnection(const test::TestStore& store) {
    Connection::open(kRavaruConnection, store.location(), schema::dateColumns());
}

// The added columns of one table, in the order addedColumns() lists them.
QStringList checkedColumns(const QString& table) {
    QStringList out;
    for (const AddedColumn& added : addedColumns())
        if (added.table == table)
            out.append(added.column);
    return out;
}

// An old table's layout after the upgrade: its own columns, then the added ones in the order
// of the checks.
QStringList upgradedLayout(const QString& table, const QStringList& missing) {
    // Kept are the schema's columns whose name (the first word of the "name type" entry) is not
    // missing, in schema order. For example, with beallit missing only elvalaszto, every other
    // beallit column is kept and elvalaszto's entry follows them.
    QStringList kept;
    QStringList added;
    const QStringList current = test::schemaLayout(table);
    for (const QString& column : current)
        if (!missing.contains(column.section(QLatin1Char(' '), 0, 0)))
            kept.append(column);
    // The search column comes after the checked ones.
    for (const QString& name : checkedColumns(table) + QStringList{QString::fromLatin1(kSearchColumn)})
        if (missing.contains(name))
            added.append(current.filter(QRegularExpression(QLatin1Char('^') + name + QLatin1Char(' '))));
    // The old columns come first, then the added ones, because the upgrade appends the columns it
    // adds.
    return kept + added;
}

// The two lines a full run of the upgrade button leaves: the upgrade's message, then the index
// rebuild's message.
const QStringList kUpgradeAndRebuildDone{QStringLiteral("message: Verzióváltás kész"),
                                         QStringLiteral("message: Indexek újraépítése kész.")};

// A trigger that makes every UPDATE of `table` fail: an engine error in the middle of the upgrade.
void refuseUpdates(const QString& table) {
    // On SQLite the trigger aborts each updated row with the trigger text. On PostgreSQL one
    // shared function raises it, and the statement-level trigger fires on every UPDATE of the
    // table, even one that touches no row. Either way the engine's error text contains "tiltott".
    const Sql sql;
    if (sql.backend() == Backend::Sqlite) {
        sql.execute(QStringLiteral("CREATE TRIGGER tiltas_%1 BEFORE UPDATE ON %1 BEGIN SELECT "
                                   "RAISE(ABORT,'tiltott modositas'); END")
                        .arg(table));
    } else {
        sql.execute(QStringLiteral("CREATE OR REPLACE FUNCTION tiltas() RETURNS trigger AS $$ BEGIN RAISE "
                                   "EXCEPTION 'tiltott modositas'; END $$ LANGUAGE plpgsql"));
        sql.execute(QStringLiteral("CREATE TRIGGER tiltas_%1 BEFORE UPDATE ON %1 FOR EACH STATEMENT EXECUTE "
                                   "FUNCTION tiltas()")
                        .arg(table));
    }
}

} // namespace

// Each test builds its own store, shapes it as an older version would have left it, and drives the
// maintenance window or its commands on it.
class TestMaintOperations : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;

private Q_SLOTS:
    // Both variables point into the fixture folder, so no settings file from the machine is found.
    void initTestCase() {
        m_program = std::make_unique<test::ProgramFixture>();
        // No settings file anywhere: the window starts with the settings folder's Data.
        qputenv("RAVARU_PROGRAM_DIR", QFile::encodeName(m_program->folder() + QStringLiteral("/program")));
        qputenv("RAVARU_COMMON_DIR", QFile::encodeName(m_program->folder() + QStringLiteral("/common")));
    }
    void cleanupTestCase() { m_program.reset(); }

    // Closing after each test keeps a connection left open by a failed test from holding the next
    // test's store.
    void cleanup() { Connection::close(kRavaruConnection); }

    // MissingColumns maps each table to the columns the old store lacks. An empty map gives an old
    // store that only lacks the tables the upgrade creates.
    void upgradeBringsOldStoresToTheCurrentLayout_data() {
        QTest::addColumn<MissingColumns>("missing");
        QTest::newRow("only the tables that exist from the start") << MissingColumns{};
        QTest::newRow("ravaru without the checked columns")
            << MissingColumns{{QStringLiteral("ravaru"), checkedColumns(QStringLiteral("ravaru"))}};
        QTest::newRow("beallit without elvalaszto")
            << MissingColumns{{QStringLiteral("beallit"), {QStringLiteral("elvalaszto")}}};
        QTest::newRow("ravaru without the search column")
            << MissingColumns{{QStringLiteral("ravaru"), {QString::fromLatin1(kSearchColumn)}}};
        QTest::newRow("every checked column missing") << MissingColumns{
            {QStringLiteral("ravaru"), checkedColumns(QStringLiteral("ravaru")) + QStringList{kSearchColumn}},
            {QStringLiteral("ugyfel"), {QStringLiteral("kapcsolat")}},
            {QStringLiteral("beallit"), {QStringLiteral("elvalaszto")}}};
    }
    // The old store is built through the test's connection, which is then closed so the window can
    // take the store.
    void upgradeBringsOldStoresToTheCurrentLayout() {
        QFETCH(MissingColumns, missing);
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore(missing);
        Connection::close(kRavaruConnection);

        test::ToolWindow tool;
        QCOMPARE(tool.run("Button3", store.locationText()), kUpgradeAndRebuildDone);
        QCOMPARE(tool.progress, test::countedSteps(19) + test::countedSteps(12));
        // Label2 is left empty once the run ends.
        QCOMPARE(tool.window().findChild<QLabel*>(QStringLiteral("Label2"))->text(), QString());

        openTestConnection(store);
        QStringList tables = storeTables(kRavaruConnection);
        QStringList expectedTables;
        // Tables the upgrade creates must match the schema exactly. Tables that already existed
        // keep their own columns, with the added ones after them.
        for (const schema::Table& t : schema::tables()) {
            expectedTables.append(t.name);
            const QStringList layout = t.origin == schema::Origin::Upgrade
                                           ? test::schemaLayout(t.name)
                                           : upgradedLayout(t.name, missing.value(t.name));
            QCOMPARE(test::tableLayout(t.name), layout);
        }
        // Both lists are sorted because the order storeTables returns is not part of the check.
        tables.sort();
        expectedTables.sort();
        QCOMPARE(tables, expectedTables);
        // The rebuild gives every table in rebuildOrder exactly the schema's keys and indexes.
        for (const QString& t : rebuildOrder())
            QCOMPARE(test::indexLayout(t), test::schemaIndexLayout(t));

        // The tables the upgrade creates come with their starting rows.
        QCOMPARE(test::queryText("SELECT statusz,statusz_nev,kesz FROM statusz ORDER BY 1;"),
                 QStringLiteral("1|Beérkezett|N;2|Feldolgozás alatt|N;3|Kész|I"));
        QCOMPARE(test::queryText("SELECT csoport,csoport_nev FROM csoport;"),
                 QStringLiteral("0|Alap csoport"));
        // The quick search's column is filled and kept current.
        QVERIFY(storeHasSearchText(kRavaruConnection));
        // Setting kitol on 2024/1 makes that row match '%LEVÉL%'. 2023/1 matches through its
        // subject Árvíztűrő, and 2024/2 through Levél, so all three rows are expected. This shows
        // the column holds capitals with their accents and follows later updates.
        Sql().execute(QStringLiteral("UPDATE ravaru SET kitol='Levélíró' WHERE ravaru=1 AND ev=2024;"));
        QCOMPARE(
            test::queryText("SELECT ev,ravaru FROM ravaru WHERE kereso LIKE '%ÁRVÍZTŰRŐ%' OR kereso LIKE "
                            "'%LEVÉL%' ORDER BY ev,ravaru;"),
            QStringLiteral("2023|1;2024|1;2024|2"));
        // kitol is set back to NULL so the row check below and the snapshot see the rows as the
        // upgrade left them.
        Sql().execute(QStringLiteral("UPDATE ravaru SET kitol=NULL WHERE ravaru=1 AND ev=2024;"));
        // statusz is one of ravaru's checked columns. When it was missing, the upgrade added the
        // columns and filled existing rows with defaults (status 1, group 0 "Alap csoport", "N"
        // and zeros). Otherwise the old store already had the columns, and their NULLs stay.
        const bool oldRavaru = missing.value(QStringLiteral("ravaru")).contains(QStringLiteral("statusz"));
        QCOMPARE(test::queryText("SELECT ravaru,ev,targy,statusz,csoport,csoport_nev,kiadva,irany,tipus,"
                                 "felhasznalo,dat_kiadva,filenev FROM ravaru ORDER BY ev,ravaru;"),
                 oldRavaru ? QStringLiteral("1|2023|Árvíztűrő|1|0|Alap csoport|N|0|0|NULL|NULL|NULL;"
                                            "1|2024|Kérelem|1|0|Alap csoport|N|0|0|NULL|NULL|NULL;"
                                            "2|2024|Levél|1|0|Alap csoport|N|0|0|NULL|NULL|NULL")
                           : QStringLiteral("1|2023|Árvíztűrő|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL;"
                                            "1|2024|Kérelem|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL;"
                                            "2|2024|Levél|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"));
        // When elvalaszto was added it is filled with "/". Otherwise the old store's "-" is kept.
        QCOMPARE(test::queryText("SELECT vanbelep,elvalaszto FROM beallit;"),
                 missing.contains(QStringLiteral("beallit")) ? QStringLiteral("N|/") : QStringLiteral("N|-"));
        // The snapshot is compared after a second run of both operations, which must change
        // nothing.
        const QString upgraded = test::storeSnapshot();
        Connection::close(kRavaruConnection);

        // A second run finds everything in place.
        QCOMPARE(tool.run("Button3", store.locationText()), kUpgradeAndRebuildDone);
        openTestConnection(store);
        QCOMPARE(test::storeSnapshot(), upgraded);
    }

    // runUpgradeCommand is called without the window, and RecordingReport keeps every progress
    // call as a line. The upgrade reports a status, 5 steps, another status and 14 steps. The
    // rebuild then reports one step, followed by a status and a step for each table in
    // rebuildOrder.
    void stepsAndStatusTexts() {
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore();
        Connection::close(kRavaruConnection);

        test::RecordingReport report;
        runUpgradeCommand(store.locationText(), report);
        QStringList expected{"max: 20", "status: Táblák létrehozása"};
        expected += QStringList(5, QStringLiteral("step"));
        expected.append(QStringLiteral("status: Mezők ellenőrzése"));
        expected += QStringList(14, QStringLiteral("step"));
        expected += {"message: Verzióváltás kész", "reset", "max: 13", "step"};
        for (const QString& table : rebuildOrder())
            expected += {QStringLiteral("status: Index készítés: ") + table, QStringLiteral("step")};
        expected += {"message: Indexek újraépítése kész.", "reset"};
        QCOMPARE(report.lines, expected);
    }

    // A store made before text columns were declared in Hungarian order sorts by code points
    // (SQLite) or by the database's locale; the upgrade brings its tables to Hungarian order,
    // rows, keys and the quick search's column intact.
    void upgradeBringsAStoreIntoHungarianOrder() {
        // Old tables are created with the old SQL, translated for the backend, so their text
        // columns carry no Hungarian order.
        test::TestStore store;
        openTestConnection(store);
        const Sql sql;
        const SqlDialect before{sql.backend(), schema::dateColumns()};
        for (const schema::Table& t : schema::tables()) {
            if (t.origin != schema::Origin::Existing)
                continue;
            QSqlQuery q(sql.database());
            QVERIFY2(q.exec(translateSql(test::oldTableSql(t, {}, true), before)), qPrintable(t.name));
        }
        sql.execute(QStringLiteral("INSERT INTO beallit (vanbelep,elvalaszto) VALUES ('N','/');"));
        // The subjects are written in Hungarian order: Cs after C, Ö after O, Sz after S, zs at
        // the end. In code-point order, Csiga, Számla and Szerződés would take other places and
        // the lower-case words would sort after every capital.
        const QStringList hungarian{"Cukor", "Csiga",  "érték",     "fa",  "Oszkár",
                                    "Ödön",  "Számla", "Szerződés", "zsák"};
        // Keys run 100 down to 92, opposite to the text order, so ORDER BY targy can't come out
        // right by following the key.
        for (int i = 0; i < hungarian.size(); ++i)
            sql.execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy) VALUES (?,2024,?);"),
                        {100 - i, hungarian.at(i)});
        // This checks that the store really starts out of Hungarian order, so the assertions after
        // the upgrade show the change.
        QVERIFY(!tableSortsInHungarian(kRavaruConnection, QStringLiteral("ravaru")));
        Connection::close(kRavaruConnection);

        test::ToolWindow tool;
        QCOMPARE(tool.run("Button3", store.locationText()), kUpgradeAndRebuildDone);
        openTestConnection(store);
        for (const schema::Table& t : schema::tables())
            QVERIFY2(tableSortsInHungarian(kRavaruConnection, t.name), qPrintable(t.name));
        // After the upgrade, the subjects come back in exactly the order they were listed.
        QCOMPARE(test::queryText("SELECT targy FROM ravaru ORDER BY targy;"),
                 hungarian.join(QLatin1Char(';')));
        for (const QString& t : rebuildOrder())
            QCOMPARE(test::indexLayout(t), test::schemaIndexLayout(t));
        QVERIFY(storeHasSearchText(kRavaruConnection));
        // ravaru 100 is Cukor (index 0). Its kitol now matches LEVÉLÍRÓ, and Szerződés (index 7)
        // has ravaru 93, so "93;100" is expected.
        Sql().execute(QStringLiteral("UPDATE ravaru SET kitol='Levélíró' WHERE ravaru=100;"));
        QCOMPARE(test::queryText("SELECT ravaru FROM ravaru WHERE kereso LIKE '%LEVÉLÍRÓ%' OR kereso LIKE "
                                 "'%SZERZŐDÉS%' ORDER BY ravaru;"),
                 QStringLiteral("93;100"));
        // The rebuilt table still holds its key: a second 100/2024 row is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, Sql().execute("INSERT INTO ravaru (ravaru,ev) VALUES (100,2024);"));
    }

    // A store with a damaged page of its registry table: the upgrade and the rebuild name the
    // table and leave the file as it was.
    void damagedStoreIsReportedAndLeftAlone() {
        // The damage is made in the SQLite file, so other backends skip this test.
        if (test::testBackend() != Backend::Sqlite)
            QSKIP("the damaged page is made in the SQLite file");
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore();
        Connection::close(kRavaruConnection);
        const QString storeFile = store.location().storeFile;
        test::fillAndDamageRegistryTable(storeFile, 400);
        // The whole file as bytes, or empty when it can't be opened. It is compared before and
        // after to prove nothing was written.
        const auto content = [&storeFile] {
            QFile file(storeFile);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = content();
        test::ToolWindow tool;
        // Both the upgrade and the rebuild give a single error naming the ravaru table and saying
        // the operation did not start. The file must be byte for byte unchanged after each.
        for (const char* button : {"Button3", "Button1"}) {
            const QStringList log = tool.run(button, store.locationText());
            QCOMPARE(log.size(), 1);
            QVERIFY2(log.at(0).startsWith(
                         QStringLiteral("error: Az adatbázis sérült, a(z) ravaru tábla hibás: ")) &&
                         log.at(0).endsWith(QStringLiteral(". A művelet nem indult el.")),
                     qPrintable(log.at(0)));
            QCOMPARE(content(), before);
        }
    }

    // The second insert of key 1/2024 is accepted, so this old ravaru table has no key yet.
    void rebuildLeavesATableWithEqualKeysAsItWas() {
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore({}, false);
        Sql().execute("INSERT INTO ravaru (ravaru,ev,targy) VALUES (1,2024,'Másolat');");
        Connection::close(kRavaruConnection);

        test::ToolWindow tool;
        // Three lines: the upgrade's message, the rebuild's error for ravaru, and the rebuild's
        // closing message. The rebuild goes on with the other tables after the ravaru error.
        QStringList log = tool.run("Button3", store.locationText());
        QCOMPARE(log.size(), 3);
        QVERIFY2(log.at(1).startsWith(QStringLiteral("error: Ismeretlen hiba: ravaru\n")),
                 qPrintable(log.at(1)));
        QCOMPARE(log.at(2), QStringLiteral("message: Indexek újraépítése kész."));

        openTestConnection(store);
        const QString rows = QStringLiteral("1|2023|Árvíztűrő;1|2024|Kérelem;1|2024|Másolat;2|2024|Levél");
        const char* select = "SELECT ravaru,ev,targy FROM ravaru ORDER BY ev,ravaru,targy;";
        QCOMPARE(test::queryText(select), rows);
        // ravaru is left with no key or index, yet all four rows, including the duplicate, remain.
        QCOMPARE(test::indexLayout(QStringLiteral("ravaru")), QStringList());
        for (const QString& t : rebuildOrder())
            if (t != QLatin1String("ravaru"))
                QCOMPARE(test::indexLayout(t), test::schemaIndexLayout(t));
        const QString before = test::storeSnapshot();
        Connection::close(kRavaruConnection);

        // The rebuild alone: the same report, and the table keeps its rows and layout.
        log = tool.run("Button1", store.locationText());
        // The rebuild alone gives the ravaru error and its closing message. The snapshot shows it
        // changed nothing in the store.
        QCOMPARE(log.size(), 2);
        QVERIFY(log.at(0).startsWith(QStringLiteral("error: Ismeretlen hiba: ravaru\n")));
        openTestConnection(store);
        QCOMPARE(test::storeSnapshot(), before);

        // Without the second row the key can be built, and it refuses equal keys from then on.
        Sql().execute("DELETE FROM ravaru WHERE targy='Másolat';");
        Connection::close(kRavaruConnection);
        QCOMPARE(tool.run("Button1", store.locationText()),
                 QStringList{"message: Indexek újraépítése kész."});
        openTestConnection(store);
        QCOMPARE(test::indexLayout(QStringLiteral("ravaru")),
                 test::schemaIndexLayout(QStringLiteral("ravaru")));
        QCOMPARE(test::queryText("SELECT ravaru,ev,targy,statusz FROM ravaru ORDER BY ev,ravaru;"),
                 QStringLiteral("1|2023|Árvíztűrő|NULL;1|2024|Kérelem|NULL;2|2024|Levél|NULL"));
        // With the key built, a second 2/2024 row is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, Sql().execute("INSERT INTO ravaru (ravaru,ev) VALUES (2,2024);"));
    }

    // The store has not been upgraded, so the tables the upgrade would create are missing.
    void rebuildOfANotUpgradedStoreReportsTheMissingTables() {
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore();
        Connection::close(kRavaruConnection);

        test::ToolWindow tool;
        const QStringList log = tool.run("Button1", store.locationText());
        QStringList tables;
        for (const QString& line : log)
            tables.append(line.section(QLatin1Char('\n'), 0, 0));
        // Each missing table gets its own error, in this order, and the rebuild still finishes.
        // The tables that exist get the schema's indexes.
        QCOMPARE(tables, (QStringList{"error: Ismeretlen hiba: statusz", "error: Ismeretlen hiba: csoport",
                                      "error: Ismeretlen hiba: tipus", "error: Ismeretlen hiba: vkod",
                                      "message: Indexek újraépítése kész."}));
        openTestConnection(store);
        for (const QString& t : QStringList{"beallit", "felhasznalo", "ravaru", "irsz", "munkaszam",
                                            "projekt", "tulajdonos", "ugyfel"})
            QCOMPARE(test::indexLayout(t), test::schemaIndexLayout(t));
    }

    void stoppedUpgradeLeavesEveryTableWhole_data() {
        QTest::addColumn<QString>("refused");
        QTest::newRow("statusz of ravaru") << QStringLiteral("ravaru");
        QTest::newRow("elvalaszto of beallit") << QStringLiteral("beallit");
    }
    // Both ravaru and beallit lack columns, so the upgrade has work in each. The two extra ravaru
    // indexes, outside the schema, show whether a rebuild ran.
    void stoppedUpgradeLeavesEveryTableWhole() {
        QFETCH(QString, refused);
        const MissingColumns missing{{QStringLiteral("ravaru"), checkedColumns(QStringLiteral("ravaru"))},
                                     {QStringLiteral("beallit"), {QStringLiteral("elvalaszto")}}};
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore(missing);
        Sql().execute("CREATE INDEX idx_targy ON ravaru (targy);");
        Sql().execute("CREATE INDEX idx_sajat ON ravaru (kitol DESC);");
        const QStringList ravaruIndexes = test::indexLayout(QStringLiteral("ravaru"));
        refuseUpdates(refused);
        // The refused table's layout and rows are joined into one text to compare after the failed
        // run.
        const QString refusedBefore =
            test::tableLayout(refused).join(QLatin1Char(',')) +
            test::queryText(QStringLiteral("SELECT * FROM %1 ORDER BY 1,2;").arg(refused));
        Connection::close(kRavaruConnection);

        test::ToolWindow tool;
        const QStringList log = tool.run("Button3", store.locationText());
        // The failure text comes from the trigger. No closing message and no rebuild follow it.
        QCOMPARE(log.size(), 1); // no closing message, no rebuild
        QVERIFY2(log.at(0).startsWith(QStringLiteral("error: ")) &&
                     log.at(0).contains(QStringLiteral("tiltott")),
                 qPrintable(log.at(0)));
        // The progress bar's last value is 1.
        QCOMPARE(tool.progress.last(), 1);

        openTestConnection(store);
        // The refused table keeps its old layout and rows.
        QCOMPARE(test::tableLayout(refused).join(QLatin1Char(',')) +
                     test::queryText(QStringLiteral("SELECT * FROM %1 ORDER BY 1,2;").arg(refused)),
                 refusedBefore);
        // statusz was created before the failure and stays in place.
        QCOMPARE(test::tableLayout(QStringLiteral("statusz")), test::schemaLayout(QStringLiteral("statusz")));
        // ravaru's indexes, the extra ones included, are unchanged because no rebuild ran.
        QCOMPARE(test::indexLayout(QStringLiteral("ravaru")), ravaruIndexes);
        if (refused == QLatin1String("beallit")) // ravaru came before it and is complete
            QCOMPARE(test::tableLayout(QStringLiteral("ravaru")),
                     upgradedLayout(QStringLiteral("ravaru"), missing.value(QStringLiteral("ravaru"))));
    }

    // The test's connection stays open during both runs.
    void storeHeldByAnotherProgramIsLeftAlone() {
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore({{QStringLiteral("beallit"), {QStringLiteral("elvalaszto")}}});
        const QString before = test::storeSnapshot();

        // The test's own connection holds the store as a running registry program does.
        test::ToolWindow tool;
        QStringList log = tool.run("Button3", store.locationText());
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith(QStringLiteral("error: Az adatbázist egy másik program használja")),
                 qPrintable(log.at(0)));
        // The rebuild gives exactly the text storeInUseText builds from the store's display name,
        // and the snapshot shows nothing was changed.
        QCOMPARE(tool.run("Button1", store.locationText()),
                 QStringList{QStringLiteral("error: ") + storeInUseText(store.location().displayName())});
        QCOMPARE(test::storeSnapshot(), before);

        Connection::close(kRavaruConnection);
        // Once the connection is closed, the full run succeeds on the same store.
        QCOMPARE(tool.run("Button3", store.locationText()), kUpgradeAndRebuildDone);
    }

    // A statement whose failures are passed over fails for another reason than an existing
    // column: the upgrade stops with the engine's text instead of reporting itself done.
    void upgradeStopsAtAnyErrorButAnExistingColumn() {
        // Only kiadva is missing, and the trigger makes any UPDATE of ravaru fail. The single log
        // line must carry the trigger's text, and ravaru's layout must stay as it was.
        const MissingColumns missing{{QStringLiteral("ravaru"), {QStringLiteral("kiadva")}}};
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore(missing);
        refuseUpdates(QStringLiteral("ravaru"));
        const QString ravaruBefore = test::tableLayout(QStringLiteral("ravaru")).join(QLatin1Char(','));
        Connection::close(kRavaruConnection);

        test::ToolWindow tool;
        const QStringList log = tool.run("Button3", store.locationText());
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith(QStringLiteral("error: ")) &&
                     log.at(0).contains(QStringLiteral("tiltott")),
                 qPrintable(log.at(0)));
        openTestConnection(store);
        QCOMPARE(test::tableLayout(QStringLiteral("ravaru")).join(QLatin1Char(',')), ravaruBefore);
    }

    // A session that keeps a table in an open transaction without holding the store as the
    // programs do (an administrator's query window): found before the first change.
    void storeHeldByAnotherSessionIsLeftAlone() {
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore({{QStringLiteral("ravaru"), {QStringLiteral("kiadva")}},
                              {QStringLiteral("ugyfel"), {QStringLiteral("kapcsolat")}}});
        const QString before = test::storeSnapshot();
        Connection::close(kRavaruConnection);

        // A connection name of its own keeps this session apart from the program's
        // kRavaruConnection.
        const QString session = QStringLiteral("admin-session");
        {
            const DbLocation location = store.location();
            QSqlDatabase db;
            if (location.backend == Backend::Sqlite) {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), session);
                db.setDatabaseName(location.storeFile);
            } else {
                db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), session);
                db.setHostName(location.host);
                db.setPort(location.port);
                db.setUserName(location.user);
                db.setDatabaseName(location.database);
            }
            QVERIFY(db.open());
            QSqlQuery q(db);
            // BEGIN followed by a read leaves a transaction open on ravaru. finish() releases the
            // query's result, but the transaction stays open until the ROLLBACK below.
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM ravaru")) && q.next());
            q.finish();

            // Both buttons fail with one error line while the transaction is open. A further
            // upgrade run gives the text for a store held by another session.
            test::ToolWindow tool;
            for (const char* button : {"Button3", "Button1"}) {
                const QStringList log = tool.run(button, store.locationText());
                QCOMPARE(log.size(), 1);
                QVERIFY2(log.at(0).startsWith(QStringLiteral("error: ")), qPrintable(log.at(0)));
            }
            QVERIFY(tool.run("Button3", store.locationText())
                        .at(0)
                        .startsWith(QStringLiteral("error: Az adatbázist egy másik munkamenet használja")));
            // Rollback and close come first. The block ends before removeDatabase, so no
            // QSqlDatabase copy still refers to the connection when it is removed.
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            db.close();
        }
        QSqlDatabase::removeDatabase(session);
        openTestConnection(store);
        // The store is unchanged, and once the session is gone the full run succeeds.
        QCOMPARE(test::storeSnapshot(), before);
        Connection::close(kRavaruConnection);

        test::ToolWindow tool;
        QCOMPARE(tool.run("Button3", store.locationText()), kUpgradeAndRebuildDone);
    }

    // A registry table whose key was declared in another order than the schema's, without
    // secondary indexes: the rebuild gives it the schema's key and indexes, rows kept.
    void rebuildReplacesAKeyOfAnotherOrder() {
        // ravaru is rebuilt under the old declaration with the key columns swapped: renamed,
        // recreated, refilled from the renamed copy, then the copy dropped. It ends with a
        // (ev,ravaru) key and no other index.
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore({}, false);
        const QString declared = test::oldTableSql(*schema::table(QStringLiteral("ravaru")), {}, true);
        QString swapped = declared;
        swapped.replace(QStringLiteral("PRIMARY KEY (ravaru,ev)"), QStringLiteral("PRIMARY KEY (ev,ravaru)"));
        // Confirms the replace found the key text, so the table really gets the swapped key.
        QVERIFY(swapped != declared);
        Sql().execute("ALTER TABLE ravaru RENAME TO ravaru_regi;");
        Sql().execute(swapped);
        Sql().execute("INSERT INTO ravaru SELECT * FROM ravaru_regi;");
        Sql().execute("DROP TABLE ravaru_regi;");
        QCOMPARE(test::indexLayout(QStringLiteral("ravaru")), QStringList{QStringLiteral("key(ev,ravaru)")});
        // The record fields; the search column is filled by the upgrade.
        QStringList fields;
        for (const schema::Field& field : schema::table(QStringLiteral("ravaru"))->fields)
            if (field.name != QLatin1String(kSearchColumn))
                fields.append(field.name);
        // The search column is left out because the upgrade fills it. The rows must read the same
        // before and after.
        const QString everyRecord =
            QStringLiteral("SELECT %1 FROM ravaru ORDER BY ev,ravaru;").arg(fields.join(QLatin1Char(',')));
        const QString rows = test::queryText(everyRecord);
        Connection::close(kRavaruConnection);

        test::ToolWindow tool;
        // The upgrade creates the tables the old store lacks; then the rebuild alone, again.
        for (const char* button : {"Button3", "Button1"}) {
            QCOMPARE(tool.run(button, store.locationText()),
                     qstrcmp(button, "Button3") == 0 ? kUpgradeAndRebuildDone
                                                     : QStringList{"message: Indexek újraépítése kész."});
            openTestConnection(store);
            QCOMPARE(test::indexLayout(QStringLiteral("ravaru")),
                     test::schemaIndexLayout(QStringLiteral("ravaru")));
            QCOMPARE(test::tableLayout(QStringLiteral("ravaru")),
                     test::schemaLayout(QStringLiteral("ravaru")));
            QCOMPARE(test::queryText(everyRecord), rows);
            Connection::close(kRavaruConnection);
        }
    }

    // The click only starts the upgrade. While it runs, every button and the path box are
    // disabled, and closing the window is refused.
    void windowWaitsForARunningOperation() {
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore();
        Connection::close(kRavaruConnection);

        test::ToolWindow tool;
        tool.pathBox()->setText(store.locationText());
        QSignalSpy finished(&tool.window(), &Tfrm_Upd_Main::operationFinished);
        QTest::mouseClick(tool.button("Button3"), Qt::LeftButton);
        QVERIFY(tool.window().isRunning());
        for (const char* name : {"Button7", "Button3", "Button1", "Button2"})
            QVERIFY(!tool.button(name)->isEnabled());
        QVERIFY(!tool.pathBox()->isEnabled());
        tool.window().close();
        QVERIFY(tool.window().isVisible());

        // After operationFinished the buttons work again, and the window's log holds the two
        // closing messages.
        QVERIFY(finished.wait(60000));
        QVERIFY(tool.button("Button3")->isEnabled());
        QCOMPARE(ui().takeLog(), kUpgradeAndRebuildDone);
    }

    // The suffix is appended to the store's location text. One or two trailing slashes still name
    // the same store. On SQLite, an added "/nincs" names a folder that doesn't exist.
    void pathBoxTexts_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("log");
        // A folder path and a server address alike.
        QTest::newRow("trailing slash") << QStringLiteral("/") << kUpgradeAndRebuildDone;
        QTest::newRow("two trailing slashes") << QStringLiteral("//") << kUpgradeAndRebuildDone;
        if (test::testBackend() == Backend::Sqlite)
            QTest::newRow("missing folder")
                << QStringLiteral("/nincs")
                << QStringList{QStringLiteral("error: Nem létező adatbázis mappa.")};
    }
    void pathBoxTexts() {
        QFETCH(QString, suffix);
        QFETCH(QStringList, log);
        test::TestStore store;
        openTestConnection(store);
        test::createOldStore();
        Connection::close(kRavaruConnection);
        test::ToolWindow tool;
        QCOMPARE(tool.run("Button3", store.locationText() + suffix), log);
    }

    void serverAddressWithoutDatabaseIsNoStore() {
        if (test::testBackend() == Backend::Sqlite)
            QSKIP("server addresses only");
        test::ToolWindow tool;
        QCOMPARE(tool.run("Button1", qEnvironmentVariable("RAVARU_TEST_PG").section(QLatin1Char('/'), 0, 2) +
                                         QLatin1Char('/')),
                 QStringList{"error: Nem létező adatbázis mappa."});
    }

    // The test's store exists, but nothing has been created in it.
    void emptyStoreIsReportedAndNotCreated() {
        test::TestStore store;
        test::ToolWindow tool;
        for (const char* button : {"Button3", "Button1"}) {
            QStringList log = tool.run(button, store.locationText());
            // An empty server database could take a Paradox folder's tables: the upgrade
            // asks for one, and goes on as before when none is chosen.
            if (test::testBackend() == Backend::Postgres && QByteArray(button) == "Button3")
                QCOMPARE(log.takeFirst(), QStringLiteral("folder: Az átveendő Paradox adatmappa"));
            QCOMPARE(log.size(), 1);
            QVERIFY2(log.at(0).contains(QStringLiteral("iktatókönyv-adatbázis")), qPrintable(log.at(0)));
        }
        // The store must still be empty afterwards: no file in the SQLite folder, and no table on
        // the server.
        if (test::testBackend() == Backend::Sqlite) {
            QCOMPARE(QDir(store.location().folder).entryList(QDir::Files), QStringList());
        } else {
            openTestConnection(store);
            QCOMPARE(storeTables(kRavaruConnection), QStringList());
        }
    }
};

QTEST_MAIN(TestMaintOperations)
#include "dbtest_maint_operations.moc"
