// "2. Verzióváltás" on a Paradox data folder: the tables come over into a new store, then the
// upgrade and the index rebuild bring it up to date.
#include "common/connection.h"
#include "common/sql.h"
#include "data/password_hash.h"
#include "data/schema.h"
#include "data/store.h"
#include "maint/maint_commands.h"
#include "maint/paradox_import.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"
#include "tests/maint/old_store.h"
#include "tests/maint/paradox_folder.h"
#include "tests/maint/tool_window.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSqlQuery>
#include <QtTest>

using namespace ravaru;

namespace {

// A report that answers the folder question with the Paradox folder.
class ImportReport : public test::RecordingReport {
public:
    // Keeps the folder that every later folder question is answered with.
    explicit ImportReport(QString folder) : m_folder(std::move(folder)) {}
    // Logs the question's title as "folder: <title>", so the recorded lines show that the question
    // was asked, then answers with the Paradox folder instead of prompting.
    QString chooseFolder(const QString& title) override {
        lines.append(QStringLiteral("folder: ") + title);
        return m_folder;
    }

private:
    QString m_folder;
};

// The store to import into: the Paradox folder itself for SQLite, the test database for
// PostgreSQL.
QString target(const test::TestStore& store, const QString& folder) {
    // With SQLite the new store is created inside the Paradox folder. With PostgreSQL the store is
    // the test database, and the folder has to be supplied separately as the answer to the folder
    // question.
    return test::testBackend() == Backend::Sqlite ? folder : store.locationText();
}

// Name and hash of every file of the folder but the store's own.
QStringList paradoxFiles(const QString& folder) {
    QStringList out;
    // Only files ending exactly in ".DB" or ".MB" are listed, so the store file and any other file
    // written into the folder never affect the comparison.
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".DB")) && !path.endsWith(QLatin1String(".MB")))
            continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out.append(
            QFileInfo(path).fileName() + QLatin1Char(' ') +
            QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()));
    }
    // Sorting makes the list independent of the order QDirIterator returns files in, so two
    // listings of an unchanged folder compare equal.
    out.sort();
    return out;
}

QString shown(const QVariant& v, bool date) {
    // An empty string and a NULL both print as "NULL". An empty fixture field therefore matches a
    // store value that came back NULL, and the reverse.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QStringLiteral("NULL");
    // Dates are printed as ISO text, so a date that reads back as a QDate, a datetime or a string
    // compares equal to the fixture's date.
    if (date)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

// Every row of every fixture table reads back equal, field by field.
void compareRows(const test::ParadoxFixtureTable& t) {
    QStringList names;
    for (const test::ParadoxColumn& c : t.columns)
        names.append(c.name);
    // The schema table supplies the primary key for the ORDER BY. The expected rows below are
    // rearranged to follow that order.
    const schema::Table* table = schema::table(t.name);
    // The upgrade keeps passwords only as their hashes: the typed one is checked against it.
    const bool users = t.name == QLatin1String("felhasznalo");
    // Position of the plain password column among the fixture columns, or -1 for any other table.
    const int password = users ? int(names.indexOf(QStringLiteral("jelszo"))) : -1;
    // For users the hash column is appended after all fixture columns, so it is read at index
    // names.size(). For columns a,b of table t with key k, the text for any other table is "SELECT
    // a,b FROM t ORDER BY k;".
    QSqlQuery q =
        Sql().query(QStringLiteral("SELECT %1%4 FROM %2 ORDER BY %3;")
                        .arg(names.join(QLatin1Char(',')), t.name, table->primaryKey.join(QLatin1Char(',')),
                             users ? QStringLiteral(",jelszo_hash") : QString()));
    QVector<QVariantList> expected = t.rows;
    // Key order: the fixtures' keys ascend except those of ravaru, ordered by (ravaru, ev).
    if (t.name == QLatin1String("ravaru"))
        std::swap(expected[1], expected[2]);
    // User rows are sorted by the text of their first column so the expected rows line up with the
    // query's key order.
    if (t.name == QLatin1String("felhasznalo"))
        std::sort(expected.begin(), expected.end(), [](const QVariantList& x, const QVariantList& y) {
            return x.at(0).toString() < y.at(0).toString();
        });
    int row = 0;
    while (q.next()) {
        // Fails with the table's name as soon as the store returns more rows than the fixture has.
        QVERIFY2(row < expected.size(), qPrintable(t.name));
        for (int c = 0; c < names.size(); ++c) {
            const bool date = t.columns.at(c).type == pxfDate;
            QVariant want = expected.at(row).at(c);
            // The plain column must be empty after the upgrade. The typed password must match the
            // stored hash exactly when it is non-empty, so an empty password never verifies.
            if (c == password) {
                QVERIFY(q.value(c).isNull());
                QCOMPARE(passwordMatches(q.value(names.size()).toString(), want.toString()),
                         !want.toString().isEmpty());
                continue;
            }
            // Logical fixture values are compared as the letters "I" and "N" that the store holds;
            // NULL stays NULL.
            if (t.columns.at(c).type == pxfLogical && !want.isNull())
                want = want.toBool() ? QStringLiteral("I") : QStringLiteral("N");
            QCOMPARE(shown(q.value(c), date), shown(want, date));
        }
        ++row;
    }
    // Catches rows missing from the store, which the loop alone would not notice.
    QCOMPARE(row, expected.size());
}

} // namespace

// Runs the Paradox import through the tool window and directly through the upgrade command, on
// whichever backend the test build selects.
class TestParadoxImport : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;

private Q_SLOTS:
    // Points the program and common folders at the fixture's subfolders before any tool runs, so
    // the tools find their files there.
    void initTestCase() {
        m_program = std::make_unique<test::ProgramFixture>();
        qputenv("RAVARU_PROGRAM_DIR", QFile::encodeName(m_program->folder() + QStringLiteral("/program")));
        qputenv("RAVARU_COMMON_DIR", QFile::encodeName(m_program->folder() + QStringLiteral("/common")));
    }
    void cleanupTestCase() { m_program.reset(); }
    // Closing after every test means a test that fails midway cannot leave the connection open for
    // the next one.
    void cleanup() { Connection::close(kRavaruConnection); }

    void oneUpgradeMakesAParadoxFolderAWorkingStore() {
        QTemporaryDir folder;
        test::writeOldParadoxFolder(folder.path());
        // Hashes taken before the run prove afterwards that the import only reads the Paradox
        // files.
        const QStringList filesBefore = paradoxFiles(folder.path());
        test::TestStore store;

        test::ToolWindow tool;
        // Only PostgreSQL asks for the folder. The answer is queued before the run so the question
        // is answered without a prompt.
        if (test::testBackend() == Backend::Postgres)
            ui().pushAnswer(folder.path());
        const QStringList log = tool.run("Button3", target(store, folder.path()));
        QStringList expectedLog;
        if (test::testBackend() == Backend::Postgres)
            expectedLog.append(QStringLiteral("folder: Az átveendő Paradox adatmappa"));
        QStringList summary{QStringLiteral("Paradox adatok átvétele kész.")};
        // %2 is used twice, so a fixture table with 3 rows yields "name: 3 sor beolvasva, 3 sor
        // átírva".
        for (const test::ParadoxFixtureTable& t : test::oldParadoxTables())
            summary.append(
                QStringLiteral("%1: %2 sor beolvasva, %2 sor átírva").arg(t.name).arg(t.rows.size()));
        // The summary lists the tables in the order of the schema.
        QStringList ordered{summary.first()};
        // Rebuilds the summary in schema order. A summary line whose table is not in the schema
        // would be dropped.
        for (const schema::Table& t : schema::tables())
            for (const QString& line : summary)
                if (line.startsWith(t.name + QLatin1Char(':')))
                    ordered.append(line);
        expectedLog.append(QStringLiteral("message: ") + ordered.join(QLatin1Char('\n')));
        expectedLog.append(QStringLiteral("message: Verzióváltás kész"));
        expectedLog.append(QStringLiteral("message: Indexek újraépítése kész."));
        QCOMPARE(log, expectedLog);
        // The Paradox files must be byte-for-byte the same as before the import.
        QCOMPARE(paradoxFiles(folder.path()), filesBefore);

        Connection::open(kRavaruConnection, DbLocation::parse(target(store, folder.path())),
                         schema::dateColumns());
        for (const test::ParadoxFixtureTable& t : test::oldParadoxTables())
            compareRows(t);
        // The upgrade filled what the old layout lacked.
        QCOMPARE(test::queryText("SELECT statusz,csoport,csoport_nev,kiadva,irany,tipus FROM ravaru;"),
                 QStringLiteral("1|0|Alap csoport|N|0|0;1|0|Alap csoport|N|0|0;1|0|Alap csoport|N|0|0"));
        QCOMPARE(test::queryText("SELECT beallit,vanbelep,elvalaszto FROM beallit;"),
                 QStringLiteral("1|N|/"));
        QVERIFY(
            storeColumns(kRavaruConnection, QStringLiteral("ugyfel")).contains(QStringLiteral("kapcsolat")));
        QCOMPARE(test::queryText("SELECT statusz,statusz_nev FROM statusz ORDER BY 1;"),
                 QStringLiteral("1|Beérkezett;2|Feldolgozás alatt;3|Kész"));
        // Every table that is rebuilt must end up with exactly the indexes the schema defines.
        for (const QString& t : rebuildOrder())
            QCOMPARE(test::indexLayout(t), test::schemaIndexLayout(t));
        // Automatic keys go on after the highest ever assigned: the header's, or the rows'.
        Sql().execute(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Új ügyfél');"));
        Sql().execute(QStringLiteral("INSERT INTO projekt (projekt_nev,lezarva) VALUES ('Új','N');"));
        Sql().execute(QStringLiteral("INSERT INTO munkaszam (munkaszam_nev,lezarva) VALUES ('Új','N');"));
        QCOMPARE(test::queryText("SELECT MAX(ugyfel) FROM ugyfel;"), QStringLiteral("41"));
        QCOMPARE(test::queryText("SELECT MAX(projekt) FROM projekt;"), QStringLiteral("6"));
        QCOMPARE(test::queryText("SELECT MAX(munkaszam) FROM munkaszam;"), QStringLiteral("3"));
        // Closed before the second run, which opens the store on its own.
        Connection::close(kRavaruConnection);

        // A second run finds the store and only upgrades and rebuilds.
        QCOMPARE(tool.run("Button3", target(store, folder.path())),
                 (QStringList{QStringLiteral("message: Verzióváltás kész"),
                              QStringLiteral("message: Indexek újraépítése kész.")}));
    }

    // A damaged table is named with the reader's message and nothing of it is written; the
    // tables the folder lacks are made empty, so that the store opens.
    void aTableThatCannotBeReadIsReportedAndLeftEmpty() {
        QTemporaryDir folder;
        // The folder is written without the irsz table, which tests the case of a table the folder
        // lacks.
        test::writeOldParadoxFolder(folder.path(), {QStringLiteral("irsz")});
        {
            QFile damaged(folder.filePath(QStringLiteral("ugyfel.DB")));
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            // Cutting off the last 100 bytes damages the table file. The scope closes the file
            // before the import reads it.
            damaged.resize(damaged.size() - 100);
        }
        test::TestStore store;
        ImportReport report(folder.path());
        // Runs the upgrade without the tool window; every question and message lands in
        // report.lines.
        runUpgradeCommand(target(store, folder.path()), report);

        const QStringList statuses =
            report.lines.filter(QRegularExpression(QStringLiteral("^status: Paradox")));
        // Seven import status lines are expected, ravaru.DB first, even though one table fails.
        QCOMPARE(statuses.size(), 7);
        QCOMPARE(statuses.first(), QStringLiteral("status: Paradox tábla átvétele: ravaru.DB"));
        const QStringList errors = report.lines.filter(QRegularExpression(QStringLiteral("^error: ")));
        // Exactly one error is expected: the damaged table. The missing irsz table produces none.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(
                     QStringLiteral("error: A(z) ugyfel.DB tábla nem vehető át:\nA tábla fájlja sérült")),
                 qPrintable(errors.first()));
        // value(0) gives an empty string when no summary was logged, so the checks below fail and
        // show it.
        const QString summary = report.lines.filter(QStringLiteral("Paradox adatok átvétele kész.")).value(0);
        QVERIFY2(summary.contains(QStringLiteral("\nravaru: 3 sor beolvasva, 3 sor átírva")),
                 qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("\nugyfel: 0 sor beolvasva, 0 sor átírva (hiba: ")),
                 qPrintable(summary));
        // The index rebuild still runs after a failed table.
        QVERIFY(report.lines.contains(QStringLiteral("message: Indexek újraépítése kész.")));

        Connection::open(kRavaruConnection, DbLocation::parse(target(store, folder.path())),
                         schema::dateColumns());
        // Nothing of the damaged table is written, and the missing table exists empty, while the
        // intact tables keep their rows.
        QCOMPARE(test::queryText("SELECT COUNT(*) FROM ugyfel;"), QStringLiteral("0"));
        QCOMPARE(test::queryText("SELECT COUNT(*) FROM irsz;"), QStringLiteral("0"));
        QCOMPARE(test::queryText("SELECT COUNT(*) FROM ravaru;"), QStringLiteral("3"));
    }
};

// Generates main(), which runs every private slot of the class as a test.
QTEST_MAIN(TestParadoxImport)
#include "dbtest_paradox_import.moc"
