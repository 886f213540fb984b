// Opening and creating registry stores.
#include "common/app_error.h"
#include "common/sql.h"
#include "data/schema.h"
#include "data/store.h"
#include "tests/fixtures/full_disk.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/table_layout.h"
#include "tests/fixtures/test_store.h"

#include <QtTest>

#include <optional>

using namespace ravaru;

// Each case gets a fresh TestStore, opens it on kRavaruConnection and closes that connection
// before returning, so the next case can open the same connection name again.
class TestStoreCreation : public QObject {
    Q_OBJECT

    static QString openError(const DbLocation& location) {
        // Returns the message of the DbError that openStore throws, or an empty string when the
        // opening succeeds. Only a successful opening is closed here; the callers check for
        // themselves that a failed one left no connection open.
        try {
            openStore(kRavaruConnection, location);
        } catch (const DbError& e) {
            return e.message();
        }
        Connection::close(kRavaruConnection);
        return {};
    }

private Q_SLOTS:
    void newStoreIsComplete() {
        test::TestStore store;
        openStore(kRavaruConnection, store.location());
        QStringList expected;
        // Every table the schema lists must exist with exactly the column layout the schema
        // describes, and no other table may be present.
        for (const schema::Table& t : schema::tables()) {
            expected.append(t.name);
            QCOMPARE(test::tableLayout(t.name), test::schemaLayout(t.name));
        }
        // Both lists are sorted before comparing, because the order storeTables returns is not
        // relied on.
        QStringList tables = storeTables(kRavaruConnection);
        tables.sort();
        expected.sort();
        QCOMPARE(tables, expected);
        QCOMPARE(storeColumns(kRavaruConnection, QStringLiteral("beallit")),
                 (QStringList{"beallit", "vanbelep", "elvalaszto"}));

        // queryText joins columns with "|" and rows with ";". A new store holds three statuses, of
        // which only the third counts as done, one group numbered 0, one settings row with
        // separator "/", one owner row whose key is NULL, and no registry records.
        QCOMPARE(test::queryText("SELECT statusz,statusz_nev,kesz FROM statusz ORDER BY 1;"),
                 QStringLiteral("1|Beérkezett|N;2|Feldolgozás alatt|N;3|Kész|I"));
        QCOMPARE(test::queryText("SELECT csoport,csoport_nev FROM csoport;"),
                 QStringLiteral("0|Alap csoport"));
        QCOMPARE(test::queryText("SELECT beallit,vanbelep,elvalaszto FROM beallit;"),
                 QStringLiteral("1|N|/"));
        QCOMPARE(test::queryText("SELECT COUNT(*),MAX(tulajdonos) FROM tulajdonos;"),
                 QStringLiteral("1|NULL"));
        QCOMPARE(test::queryText("SELECT COUNT(*) FROM ravaru;"), QStringLiteral("0"));
        Connection::close(kRavaruConnection);

        // Opened again, it is left as it is.
        openStore(kRavaruConnection, store.location());
        // Three statuses after the second opening show that the seed rows were not inserted a
        // second time.
        QCOMPARE(test::queryText("SELECT COUNT(*) FROM statusz;"), QStringLiteral("3"));
        Connection::close(kRavaruConnection);
    }

    void keyAndIndexes() {
        test::TestStore store;
        openStore(kRavaruConnection, store.location());
        const Sql sql;
        // The key is the pair (ravaru, ev). The same number in two years is accepted, while
        // repeating the pair 1/2024 must throw DbError.
        sql.execute("INSERT INTO ravaru (ravaru,ev) VALUES (1,2023);");
        sql.execute("INSERT INTO ravaru (ravaru,ev) VALUES (1,2024);");
        QVERIFY_THROWS_EXCEPTION(DbError, sql.execute("INSERT INTO ravaru (ravaru,ev) VALUES (1,2024);"));
        // The backends list their indexes in different catalogs. Only names starting with "idx"
        // are compared, in name order, so keys and constraints do not count.
        const QString indexList =
            sql.backend() == Backend::Sqlite
                ? "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='ravaru' "
                  "AND name LIKE 'idx%' ORDER BY name;"
                : "SELECT indexname FROM pg_indexes WHERE tablename='ravaru' AND indexname "
                  "LIKE 'idx%' ORDER BY indexname;";
        // The two backends share most indexes. Only SQLite has idx_ev_irany_kereso, and only
        // Postgres has the two trigram indexes, each slotted into its alphabetical place.
        QCOMPARE(test::queryText(indexList),
                 QStringLiteral("idx_dat_erk;idx_dat_hatid;idx_desc;idx_ev_az1_az2;idx_ev_irany_hova;") +
                     (sql.backend() == Backend::Sqlite ? QStringLiteral("idx_ev_irany_kereso;") : QString()) +
                     QStringLiteral("idx_ev_irany_kitol;idx_ev_irany_ravaru;idx_ev_ravaru;idx_hova;"
                                    "idx_intezkedesre;idx_kitol;idx_nyomtatni;") +
                     (sql.backend() == Backend::Postgres
                          ? QStringLiteral("idx_ravaru_csoport_trigram;idx_ravaru_kereso_trigram;")
                          : QString()) +
                     QStringLiteral("idx_targy;idx_tarolo"));
        Connection::close(kRavaruConnection);
    }

    void olderStoreIsNotChanged() {
        test::TestStore store;
        {
            openStore(kRavaruConnection, store.location());
            const Sql sql;
            // Dropping two schema tables makes the store look incomplete; the next openStore must
            // accept it without recreating them.
            sql.execute("DROP TABLE statusz;");
            sql.execute("DROP TABLE tipus;");
            Connection::close(kRavaruConnection);
        }
        openStore(kRavaruConnection, store.location());
        // statusz is still missing, so the opening did not add tables to an existing store.
        QVERIFY(!storeTables(kRavaruConnection).contains(QStringLiteral("statusz")));
        Connection::close(kRavaruConnection);
    }

    void foreignStoreIsRefused() {
        test::TestStore store;
        {
            // Connection::open is used instead of openStore, so nothing of the schema is created
            // and the only table is an unrelated one.
            Connection::open(kRavaruConnection, store.location(), {});
            Sql().execute("CREATE TABLE konyvek(id INT);");
            Connection::close(kRavaruConnection);
        }
        // The refusal message has to name the store by its display name.
        const QString error = openError(store.location());
        QVERIFY2(error.contains(store.location().displayName()), qPrintable(error));
        // The refused store must be left exactly as it was: its one table and nothing added.
        Connection::open(kRavaruConnection, store.location(), {});
        QCOMPARE(storeTables(kRavaruConnection), QStringList{QStringLiteral("konyvek")});
        Connection::close(kRavaruConnection);
    }

    void garbageFileIsRefusedAndKept() {
        // On Postgres there is no store file to fill with garbage, so the case is skipped.
        if (test::testBackend() != Backend::Sqlite)
            QSKIP("a store file exists only on SQLite");
        QTemporaryDir dir;
        // A path ending in "/" is parsed as a folder, and storeFile is the file that parse places
        // inside it.
        const DbLocation location = DbLocation::parse(dir.path() + "/");
        QFile file(location.storeFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 300 copies of a text line give a file that is neither empty nor a database, so the
        // opening cannot treat it as a new store.
        const QByteArray garbage = QByteArray("Ez nem adatbazis\n").repeated(300);
        file.write(garbage);
        file.close();
        const QString error = openError(location);
        // The message names the file, and its bytes must be unchanged afterwards: a refused file
        // is neither overwritten nor truncated.
        QVERIFY2(error.contains(location.storeFile), qPrintable(error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
    }

    // A new SQLite store that cannot be written: the message names the folder, and no empty
    // or half-written file is left for the next start to stumble on.
    void unwritableNewStoreLeavesNothing_data() {
        QTest::addColumn<QString>("subfolder"); // created by the opening when not empty
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk, empty folder") << QString() << true;
        QTest::newRow("full disk, new default folder") << QStringLiteral("Data") << true;
        // An absolute folder in which no file can be created, standing for a disk that refuses the
        // write without being full.
        QTest::newRow("folder that admits no file") << QStringLiteral("/proc/1") << false;
    }
    void unwritableNewStoreLeavesNothing() {
        if (test::testBackend() == Backend::Postgres)
            QSKIP("a server rolls a failed creation back by itself");
        QFETCH(QString, subfolder);
        QFETCH(bool, fullDisk);
        QTemporaryDir dir;
        // An absolute subfolder is used as it is, an empty one means the temporary folder itself,
        // and any other name is a not-yet-existing folder inside it that the opening must create.
        const QString folder = subfolder.startsWith(QLatin1Char('/')) ? subfolder
                               : subfolder.isEmpty()                  ? dir.path()
                                                                      : dir.filePath(subfolder);
        QString error;
        {
            // The FullDisk fixture lives only inside this block, so it is gone before the checks
            // below run.
            std::optional<test::FullDisk> full;
            if (fullDisk)
                full.emplace();
            try {
                // ensureStore is called directly, so the failure comes from creating the store
                // rather than from opening an existing one.
                ensureStore(DbLocation::parse(folder));
            } catch (const DbError& e) {
                error = e.message();
            }
        }
        // The message must name the folder with its trailing slash, e.g. "<tmp>/Data/" for the
        // second row.
        QVERIFY2(error.contains(folder + QLatin1Char('/')), qPrintable(error));
        QVERIFY(!Connection::isOpen(kRavaruConnection));
        // For folders under the temporary folder, it must end up empty: no store file, and no
        // "Data" subfolder left behind by the failed creation.
        if (!subfolder.startsWith(QLatin1Char('/')))
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
    }

    void unreachableStores_data() {
        QTest::addColumn<QString>("location");
        // The rows depend on the backend: a SQLite store is unreachable through a missing folder,
        // a Postgres one through a missing database or a port where no server listens.
        if (test::testBackend() == Backend::Sqlite) {
            QTest::newRow("missing folder") << "/nincs/ilyen/mappa";
        } else {
            QTest::newRow("missing database") << test::missingServerDatabase();
            QTest::newRow("no server") << "postgresql://postgres@127.0.0.1:1/ravaru";
        }
    }

    void unreachableStores() {
        QFETCH(QString, location);
        const QString error = openError(DbLocation::parse(location));
        // Any non-empty message counts, and the connection name must stay closed after the
        // failure.
        QVERIFY(!error.isEmpty());
        QVERIFY(!Connection::isOpen(kRavaruConnection));
    }
};

// QTEST_GUILESS_MAIN runs the cases without a GUI application object.
QTEST_GUILESS_MAIN(TestStoreCreation)
#include "dbtest_store.moc"
