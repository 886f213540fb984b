// Hostile input wherever text enters the program, on the backend under test: quotes, "%", "_",
// backslashes, texts of 10,000 characters, control characters, a lone surrogate and an attempt
// at a statement go into the quick search, the filter, the detailed search, the master lists'
// search boxes and every text field of a record; a settings file of random bytes, an INI value
// of 5,000 characters and an SQL file of random bytes or invalid UTF-8 are read. No statement
// breaks, nothing stored is lost or changed but what was asked, and a refusal is a Hungarian
// message.
#include "common/ini_file.h"
#include "common/settings_io.h"
#include "common/sql.h"
#include "common/sql_text.h"
#include "common/user_interaction.h"
#include "data/list_query.h"
#include "data/record_rules.h"
#include "data/search_text.h"
#include "data/store.h"
#include "data/stored_value.h"
#include "entry/detailed_search_results.h"
#include "entry/filter_condition.h"
#include "entry/record_edit_storage.h"
#include "master/list_description.h"
#include "master/master_table.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"
#include "tools/dialogs/sql_editor.h"
#include "tools/dialogs/sql_window.h"

#include <QAction>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace ravaru;

namespace {

const QStringList kRecordTexts{"targy",   "kitol",     "hova",        "tarolo",        "intezkedesre",
                               "hivszam", "tetelszam", "projekt_nev", "munkaszam_nev", "csoport_nev",
                               "filenev", "filenev2",  "filenev3"};

QByteArray randomBytes(QRandomGenerator& random, int size) {
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

void addHostileTexts() {
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << QStringLiteral("O'Brien \"idézet\" '' ` ´");
    QTest::newRow("wildcards") << QStringLiteral("100% _a_ %% [x] *?");
    QTest::newRow("backslashes") << QStringLiteral("C:\\Users\\\\' \\n \\");
    QTest::newRow("statement") << QStringLiteral("'; DELETE FROM ravaru; --");
    QTest::newRow("10,000 characters") << QString(9999, u'ő') + QLatin1Char('\'');
    QTest::newRow("control characters") << QStringLiteral("a\tb\nc\rd") + QChar(0) + QChar(1) + QChar(0x1b) +
                                               QChar(0x7f) + QStringLiteral("e");
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + QStringLiteral("x") + QChar(0xdfff);
    QTest::newRow("Hungarian") << QStringLiteral("ÁRVÍZTŰRŐ tükörfúrógép");
}

int recordCount() {
    return Sql().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM ravaru;"), -1);
}

// Runs a statement; a refusal fails the test with the statement.
void runs(const QString& statement) {
    try {
        QSqlQuery q = Sql().query(statement);
        while (q.next()) {
        }
    } catch (const AppError& error) {
        QFAIL(qPrintable(QStringLiteral("%1\n%2").arg(error.message(), statement.left(300))));
    }
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<test::ProgramFixture> m_program;
    QRandomGenerator m_random{QRandomGenerator::global()->generate()};

private Q_SLOTS:
    void initTestCase() {
        m_program = std::make_unique<test::ProgramFixture>();
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,irany,targy,torolve) VALUES "
                                     "(1,2024,0,'Meglévő ''tétel'' 100%','N');"));
    }
    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
        m_program.reset();
    }
    void init() { test::ProgramFixture::resetState(); }

    // The quick search, the filter, the detailed search and the master lists' search boxes
    // write the text into statements that are also shown to the user: each must still run
    // and change nothing.
    void searchesRunWithEveryText_data() { addHostileTexts(); }
    void searchesRunWithEveryText() {
        QFETCH(QString, text);
        const int before = recordCount();
        FilterChoices filter;
        filter.byGroup = true;
        filter.group = text;
        filter.byMainNumber = true;
        filter.mainNumber = text;
        for (const bool searchColumn : {false, storeHasSearchText(kRavaruConnection)}) {
            ListQuery query;
            query.year = 2024;
            query.direction = Direction::All;
            query.quickSearch = text;
            query.searchColumn = searchColumn;
            query.sortField = QStringLiteral("targy");
            runs(query.countStatement());
            runs(query.pageStatement(Connection::backend(kRavaruConnection), 30, 0));
            query.filter = filterCondition(filter);
            runs(query.allRowsStatement(Connection::backend(kRavaruConnection)));
            runs(query.text());
        }
        runs(detailedSearchSql(text).join(QLatin1Char('\n')));
        for (const ListDescription* list :
             {&masterDescription(MasterTable::Csoport), &masterDescription(MasterTable::Projekt),
              &masterDescription(MasterTable::Munkaszam), &clientDescription()}) {
            if (!list->searchFields.isEmpty())
                runs(QStringLiteral("SELECT * FROM %1 WHERE %2;")
                         .arg(list->table, containsCondition(list->searchFields, text)));
        }
        QCOMPARE(recordCount(), before);
    }

    // Every text field of a new record takes the text as the edit form saves it: cut to the
    // field's width, and read back as stored.
    void recordKeepsEveryText_data() { addHostileTexts(); }
    void recordKeepsEveryText() {
        QFETCH(QString, text);
        const int before = recordCount();
        QSqlRecord record = emptyRecord();
        applyNewRecordDefaults(record,
                               newRecordDefaults(Sql(), 2024, QStringLiteral("próba"), QDate(2024, 3, 15)));
        for (const QString& field : kRecordTexts)
            record.setValue(field, storedValue(QStringLiteral("ravaru"), field, text));
        try {
            QVERIFY(saveNewRecord(record).saved);
        } catch (const AppError& error) {
            QFAIL(qPrintable(error.message()));
        }
        const std::optional<QSqlRecord> stored = readRecord(RecordKey::of(record));
        QVERIFY(stored);
        for (const QString& field : kRecordTexts)
            QCOMPARE(stored->value(field), storedValue(QStringLiteral("ravaru"), field, text));
        QCOMPARE(recordCount(), before + 1);
    }

    // A settings file of random bytes reads as defaults and unknown lines; a value of 5,000
    // characters is written whole on one line and read back up to the reader's limit.
    void settingsFileOfRandomBytes() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Ravaru.ini"));
        for (int round = 0; round < 20; ++round) {
            QByteArray bytes = randomBytes(m_random, int(m_random.bounded(1, 20000)));
            if (round % 2 == 1) // some look like the sections and keys the program reads
                bytes.prepend("[Adatbazis]\r\nConStr1=\xff\xfe;\x00;\r\n[Beallitasok]\r\nBetumeret=\x80\r\n");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            const IniFile ini(path);
            ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"));
            ini.readInteger(QStringLiteral("Beallitasok"), QStringLiteral("Betumeret"), 8);
            ini.readDate(QStringLiteral("Beallitasok"), QStringLiteral("Datum"), QDate());
            ini.keys(QStringLiteral("Adatbazis"));
            readDatabaseList(ini);
            ini.writeString(QStringLiteral("Próba"), QStringLiteral("Kulcs"), QStringLiteral("érték"));
            QCOMPARE(ini.readString(QStringLiteral("Próba"), QStringLiteral("Kulcs")),
                     QStringLiteral("érték"));
        }
        const IniFile ini(folder.filePath(QStringLiteral("Hosszu.ini")));
        QString value;
        for (int i = 0; value.size() < 5000; ++i)
            value += QStringLiteral("ő'%1\\").arg(i);
        value.truncate(5000);
        ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"), value);
        ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr2"),
                        QStringLiteral("Második;/tmp;"));
        QCOMPARE(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")),
                 value.left(IniFile::kMaxValueLength));
        QCOMPARE(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr2")),
                 QStringLiteral("Második;/tmp;"));
    }

    // The SQL window opens a file of random bytes, or of invalid UTF-8, and runs it: the engine
    // refuses it with its message, and nothing stored changes.
    void sqlFileOfRandomBytes() {
        QTemporaryDir folder;
        const QString before = test::queryText(QStringLiteral("SELECT * FROM ravaru ORDER BY ev,ravaru;"));
        for (int round = 0; round < 10; ++round) {
            const QString path = folder.filePath(QStringLiteral("proba%1.sql").arg(round));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (round == 0)
                file.write("SELECT * FROM ravaru WHERE targy='\xe1rv\xedz \xf5';"); // Windows-1250
            else
                file.write(randomBytes(m_random, int(m_random.bounded(1, 5000))));
            file.close();
            SqlWindow window(kRavaruConnection);
            ui().pushAnswer(path);
            window.findChild<QAction*>(QStringLiteral("aMegnyit"))->trigger();
            if (round == 0)
                QCOMPARE(window.editor()->toPlainText(),
                         QStringLiteral("SELECT * FROM ravaru WHERE targy='árvíz ő';"));
            window.run();
            for (const QString& line : ui().takeLog())
                QVERIFY2(line.startsWith(QStringLiteral("open: SQL megnyitás")) ||
                             line.startsWith(QStringLiteral("error: SQL hiba:")) ||
                             line.startsWith(QStringLiteral("message: SQL futtatás kész.")),
                         qPrintable(line.left(200)));
        }
        QCOMPARE(test::queryText(QStringLiteral("SELECT * FROM ravaru ORDER BY ev,ravaru;")), before);
    }
};

QTEST_MAIN(TestHostileInput)
#include "dbtest_hostile_input.moc"
