// Archives of a registry store: what the ZIP file holds, that other programs' tools accept it,
// and that a restore brings every record back.
#include "common/app_error.h"
#include "common/sql.h"
#include "data/store.h"
#include "tests/fixtures/damaged_store.h"
#include "tests/fixtures/test_store.h"
#include "tools/archive/archive_store.h"
#include "tools/archive/table_dump.h"

#include <QProcess>
#include <QSqlRecord>
#include <QtTest>

#include <atomic>
#include <sqlite3.h>
#include <thread>

using namespace ravaru;

namespace {

// A connection name of its own, so these checks never share the registry connection.
const QString kCheck = QStringLiteral("ArchiveCheck");

// Runs a command-line tool; returns its exit code, its output in `output`.
int run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // An unlimited wait. -1 stands for a process that did not finish normally, such as one that
    // failed to start.
    if (!process.waitForFinished(-1))
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}

// Every row of every table, in a fixed order: the whole content of a store as one text.
QString storeContent(const DbLocation& location) {
    // Tables and the rows within each table are sorted, so storage order does not matter. Each
    // table gives a "name:" line followed by its rows, with fields joined by '|' through
    // dumpField.
    openStore(kCheck, location);
    QStringList lines;
    QStringList tables = storeTables(kCheck);
    tables.sort();
    for (const QString& table : tables) {
        QSqlQuery query = Sql(kCheck).query(QStringLiteral("SELECT * FROM %1;").arg(table));
        QStringList rows;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << dumpField(query.value(i));
            rows << fields.join(QLatin1Char('|'));
        }
        rows.sort();
        lines << table + QLatin1Char(':') << rows;
    }
    Connection::close(kCheck);
    return lines.join(QLatin1Char('\n'));
}

// Each statement runs on the check connection, which is closed afterwards so that later openings
// see the changes.
void execute(const DbLocation& location, const QStringList& statements) {
    openStore(kCheck, location);
    for (const QString& statement : statements)
        Sql(kCheck).execute(statement);
    Connection::close(kCheck);
}

} // namespace

class TestArchive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void archivePassesTheToolsAndHoldsRelativeNames() {
        test::TestStore store;
        const DbLocation location = store.location();
        execute(location, {QStringLiteral(
                              "INSERT INTO ugyfel (ugyfel_nev, varos) VALUES ('Árvíztűrő Kft.', 'Győr');")});
        QTemporaryDir elsewhere;
        // An SQLite folder holds also other files; the archive is saved inside the folder itself.
        const QString folder = location.backend == Backend::Sqlite ? location.folder : elsewhere.path();
        if (location.backend == Backend::Sqlite) {
            // A hidden file and a nested file with a non-ASCII name must both go into the archive
            // under names relative to the folder.
            QDir(folder).mkpath(QStringLiteral("csatolt/al"));
            for (const QString& name : {QStringLiteral(".rejtett"), QStringLiteral("csatolt/al/levél.txt")}) {
                QFile file(folder + QLatin1Char('/') + name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("tartalom\n");
            }
        }
        // The archive is placed inside the folder it packs, so it must leave itself out; the
        // expected name list has no .zip.
        const QString zipPath = folder + QStringLiteral("/20240315.zip");
        createArchive(location, zipPath);
        createArchive(location, zipPath); // the same name again replaces it, never packs it

        QStringList names = zipEntryNames(zipPath);
        names.sort();
        if (location.backend == Backend::Sqlite) {
            QCOMPARE(names,
                     (QStringList{".rejtett", "csatolt/al/levél.txt", "ravaru.lock", "ravaru.sqlite"}));
        } else {
            QVERIFY(names.contains(QStringLiteral("ravaru.tsv")));
            QVERIFY(names.contains(QStringLiteral("ugyfel.tsv")));
        }
        QString output;
        // unzip and 7z must both accept the archive. unzip -v lists each entry's method, which the
        // next checks read.
        QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-t"), zipPath}, &output), 0);
        QCOMPARE(run(QStringLiteral("7z"), {QStringLiteral("t"), zipPath}, &output), 0);
        QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-v"), zipPath}, &output), 0);
        QVERIFY2(!output.contains(QStringLiteral("Stored")), qPrintable(output)); // every entry deflated
        QVERIFY2(!output.contains(QStringLiteral("zip64"), Qt::CaseInsensitive), qPrintable(output));
    }

    void snapshotIsConsistentWhileAnotherConnectionInserts() {
        if (test::testBackend() != Backend::Sqlite)
            QSKIP("the folder snapshot belongs to SQLite");
        test::TestStore store;
        const DbLocation location = store.location();
        // Creates the store file before the writer thread opens it directly with sqlite3.
        execute(location, {});
        std::atomic<bool> stop{false};
        std::atomic<int> inserted{0};
        // A second, raw SQLite connection inserts rows while the archives are made. The busy
        // timeout lets it wait for locks; failed inserts are not counted. It runs until stop is
        // set and at least 50 rows went in, with a cap of a million attempts.
        std::thread writer([&] {
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(location.storeFile).constData(), &db);
            sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
            for (int n = 1; (!stop || inserted < 50) && n < 1000000; ++n) {
                const QByteArray sql =
                    QStringLiteral("INSERT INTO ugyfel (ugyfel_nev, cim) VALUES ('Ügyfél %1', '%2');")
                        .arg(n)
                        .arg(QString(40, QLatin1Char('x')))
                        .toUtf8();
                if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                    ++inserted;
            }
            sqlite3_close(db);
        });
        // Waits for 20 rows so that the archives are made while the writes go on.
        while (inserted < 20)
            QThread::yieldCurrentThread();
        QTemporaryDir out;
        QStringList archives;
        for (int i = 0; i < 5; ++i) {
            archives << out.filePath(QStringLiteral("a%1.zip").arg(i));
            createArchive(location, archives.last());
        }
        stop = true;
        writer.join();
        for (const QString& zipPath : archives) {
            QTemporaryDir unpacked;
            QCOMPARE(run(QStringLiteral("unzip"),
                         {QStringLiteral("-q"), zipPath, QStringLiteral("-d"), unpacked.path()}),
                     0);
            QString output;
            // The shell checks the indexes of the text columns in their Hungarian order.
            QCOMPARE(run(QStringLiteral("sqlite3"),
                         {QStringLiteral("-cmd"), QStringLiteral(".load " RAVARU_SQLITE_EXTENSION),
                          unpacked.filePath(QStringLiteral("ravaru.sqlite")),
                          QStringLiteral("PRAGMA integrity_check;")},
                         &output),
                     0);
            // A consistent snapshot makes integrity_check print just "ok".
            QCOMPARE(output.trimmed(), QStringLiteral("ok"));
        }
    }

    void restoreBringsEveryRecordBack() {
        test::TestStore store;
        const DbLocation location = store.location();
        // A tab, a backslash and a newline inside fields, plus a date text, test that the dump and
        // restore keep such values unchanged.
        execute(location,
                {QStringLiteral(
                     "INSERT INTO ugyfel (ugyfel_nev, varos, cim) VALUES ('Első\tKft.', 'Pécs', 'a\\b\nc');"),
                 QStringLiteral("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Második');"),
                 QStringLiteral("INSERT INTO ravaru (ravaru, ev, targy, dat_erk, irany) "
                                "VALUES (1, 2024, 'Tárgy ő', '03/15/2024', 1);")});
        const QString before = storeContent(location);
        QTemporaryDir out;
        const QString zipPath = out.filePath(QStringLiteral("mentes.zip"));
        createArchive(location, zipPath);

        // A deletion, an update and two insertions change the store after the archive was made.
        execute(location, {QStringLiteral("DELETE FROM ugyfel WHERE ugyfel_nev='Második';"),
                           QStringLiteral("UPDATE ravaru SET targy='más' WHERE ravaru=1;"),
                           QStringLiteral("INSERT INTO ravaru (ravaru, ev, targy) VALUES (2, 2024, 'új');"),
                           QStringLiteral("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Harmadik');")});
        QVERIFY(storeContent(location) != before);

        restoreArchive(zipPath, location);
        // The restored content must equal the content before the archive, row for row.
        QCOMPARE(storeContent(location), before);

        // The automatic key goes on after the highest key ever restored.
        execute(location, {QStringLiteral("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Negyedik');")});
        openStore(kCheck, location);
        QVERIFY(Sql(kCheck).scalarInteger(
                    QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfel_nev='Negyedik';"), 0) >= 3);
        Connection::close(kCheck);
    }

    void unreadableFileFailsWithTheReason() {
        if (test::testBackend() != Backend::Sqlite)
            QSKIP("a folder's file");
        // root can read a file without permissions, so the failure could not happen.
        if (geteuid() == 0)
            QSKIP("root reads every file");
        test::TestStore store;
        QFile locked(store.location().folder + QStringLiteral("/zárolt.txt"));
        QVERIFY(locked.open(QIODevice::WriteOnly));
        locked.close();
        // No permission bits are left, so the archiver cannot read the file.
        locked.setPermissions({});
        QTemporaryDir out;
        const QString zipPath = out.filePath(QStringLiteral("x.zip"));
        QVERIFY_THROWS_EXCEPTION(AppError, createArchive(store.location(), zipPath));
        // A failed archive leaves no file at the target path.
        QVERIFY(!QFileInfo::exists(zipPath));
    }

    // A store with a damaged page is refused; an archive made earlier under the name stays.
    void damagedStoreIsNotArchived() {
        if (test::testBackend() != Backend::Sqlite)
            QSKIP("the folder snapshot belongs to SQLite");
        test::TestStore store;
        const DbLocation location = store.location();
        execute(location, {});
        // Fills the registry table and damages it in the store file, so the snapshot fails its
        // check.
        test::fillAndDamageRegistryTable(location.storeFile, 400);
        QTemporaryDir out;
        const QString zipPath = out.filePath(QStringLiteral("x.zip"));
        // An earlier file at the target path must be left byte for byte after the refusal.
        const QByteArray earlier("korábbi archívum");
        QFile zip(zipPath);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write(earlier);
        zip.close();
        try {
            createArchive(location, zipPath);
            QFAIL("a damaged store was archived");
        } catch (const AppError& e) {
            // The message starts with the fixed text, the store's display name and a newline;
            // further text may follow.
            QVERIFY2(e.message().startsWith(QStringLiteral("Az archivált adatbázis sérült, az archívum nem "
                                                           "készült el: ") +
                                            location.displayName() + QLatin1Char('\n')),
                     qPrintable(e.message()));
        }
        QVERIFY(zip.open(QIODevice::ReadOnly));
        QCOMPARE(zip.readAll(), earlier);
    }
};

// The archive tests need no GUI, so the test runs without one.
QTEST_GUILESS_MAIN(TestArchive)
#include "dbtest_archive.moc"
