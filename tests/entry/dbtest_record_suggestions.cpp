// The suggestion lists of the edit form on a real store: read a few values at a time through
// the index, they offer exactly what the whole list ("SELECT DISTINCT ... ORDER BY 1") would,
// in its order, with Hungarian letters, capitals, quotes and % in the values and in the typing.
#include "common/clock.h"
#include "common/hungarian_collation.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "entry/record_suggestion_loader.h"
#include "entry/record_suggestion_rules.h"
#include "entry/record_suggestions.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtTest>

using namespace ravaru;

namespace {

// Senders, among them spellings that differ only in case or accent, Hungarian double letters,
// and characters that mean something to SQL.
const QStringList kSenders{
    "Szabó Béla",   "szabó béla",    "SZABÓ BÉLA",  "Szabo Bela",    "Szántó Kft.",   "Sz. Nagy",
    "Asszonyi Éva", "Asztalos Kft.", "Aszalós",     "Assisi Ferenc", "Astoria Hotel", "Ács Péter",
    "Acél Bt.",     "Cserép",        "Czakó",       "Ödön",          "Ózd",           "Ócsa",
    "Őri",          "Üllő",          "Újpest",      "Ugyfél",        "O'Brien",       "O'Brien 5%_",
    "100% Kft",     "_alul",         "Zsolt",       "Zoltán",        "Zs. Kovács",    "Gyula",
    "Győr",         "Gál",           "Nyíregyháza", "Nagy",          "Lyukas",        "Lakos",
    "Tyúk",         "Tóth",          "dzsungel",    "Dózsa",         "Dzsida",        "a b",
    "ab",           "a-c",           "Éva",         "Eger",          "Íjász",         "Ildikó",
    "ÁRPÁD",        "árpád",         "Árpádné"};

// Runs the same distinct-values query the suggestion sources are held to and keeps the rows in the
// order the store returns them; NULL rows are skipped, so the record added with no sender or
// subject never appears in an expected list.
QStringList wholeList(const QString& column, bool deletedToo) {
    QStringList values;
    QSqlQuery query = Sql().query(distinctValuesSql(column, deletedToo));
    while (query.next())
        if (!query.value(0).isNull())
            values.append(query.value(0).toString());
    return values;
}

// Keeps the values that beginsWithIgnoringCase accepts for the typed text, in the order of the
// input list, so a filtered whole list also fixes the order a source must keep.
QStringList filtered(const QStringList& values, const QString& typed) {
    QStringList out;
    for (const QString& v : values)
        if (beginsWithIgnoringCase(v, typed))
            out.append(v);
    return out;
}

// Every beginning of every sender as written, in small letters and in capitals, and a few that
// match nothing.
QStringList typedTexts() {
    // Texts that no sender starts with (x, Zz), the LIKE wildcards and a quote, and Hungarian
    // double letters such as sz, zs and dzs typed as prefixes.
    QStringList texts{"x", "%", "_", "'", "O'", "100%", "sZ", "ass", "asz", "dz", "dzs", "a ", "zs", "Zz"};
    for (const QString& value : kSenders)
        for (int length = 1; length <= qMin(6, int(value.size())); ++length) {
            const QString start = value.left(length);
            texts << start << start.toLower() << start.toUpper();
        }
    // Many prefixes repeat across senders and case forms, so duplicates are dropped and the first
    // occurrence is kept.
    texts.removeDuplicates();
    return texts;
}

} // namespace

class TestRecordSuggestions : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;
    std::unique_ptr<test::TestStore> m_store;

private Q_SLOTS:
    void initTestCase() {
        m_program = std::make_unique<test::ProgramFixture>();
        m_store = std::make_unique<test::TestStore>();
        // The rows below are written through Sql().database(); cleanupTestCase closes this
        // connection by name.
        openStore(kRavaruConnection, m_store->location());
        QSqlQuery insert(Sql().database());
        QVERIFY(insert.prepare(
            QStringLiteral("INSERT INTO ravaru (ravaru,ev,kitol,targy,torolve) VALUES (?,2024,?,?,?)")));
        int number = 0;
        // Binds one record in placeholder order; number counts up from 1, so the 51 senders take
        // numbers 1 to 102, the deleted record 103 and the empty one 104.
        const auto add = [&](const QVariant& kitol, const QVariant& targy, const char* deleted) {
            insert.addBindValue(++number);
            insert.addBindValue(kitol);
            insert.addBindValue(targy);
            insert.addBindValue(QString::fromLatin1(deleted));
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        };
        for (const QString& sender : kSenders) {
            // Each subject is the sender plus " levele", so the subject column has as many
            // distinct values as the sender column.
            add(sender, sender + QStringLiteral(" levele"), "N");
            add(sender, QVariant(), "N"); // a value stored twice is offered once
        }
        // The only deleted record; its sender and subject occur nowhere else, so their presence
        // shows whether deleted records were read.
        add(QStringLiteral("Törölt Tamás"), QStringLiteral("Törölt tárgy"), "I");
        // NULL in both columns, which no list may offer.
        add(QVariant(), QVariant(), "N");
    }

    void cleanupTestCase() {
        // The connection is closed before the store and the fixture are destroyed.
        Connection::close(kRavaruConnection);
        m_store.reset();
        m_program.reset();
    }

    // A new store orders its texts in Hungarian, on both backends, and the lists come so.
    void storeOrderIsKnown() {
        QCOMPARE(storeTextOrder(), TextOrder::Collation);
        const QStringList whole = wholeList(QStringLiteral("kitol"), false);
        QVERIFY(std::is_sorted(whole.begin(), whole.end(), hungarianLess));
        // In Hungarian cs is a letter of its own after c, so Czakó precedes Cserép; ó sorts before
        // ö, so Ózd precedes Ödön.
        QVERIFY(whole.indexOf(QStringLiteral("Czakó")) < whole.indexOf(QStringLiteral("Cserép")));
        QVERIFY(whole.indexOf(QStringLiteral("Ózd")) < whole.indexOf(QStringLiteral("Ödön")));
    }

    void typedTextsOfferWhatTheWholeListWould_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("deletedToo");
        QTest::newRow("sender, deleted records left out") << "kitol" << false;
        QTest::newRow("subject, deleted records included") << "targy" << true;
    }
    void typedTextsOfferWhatTheWholeListWould() {
        QFETCH(QString, column);
        QFETCH(bool, deletedToo);
        const QStringList whole = wholeList(column, deletedToo);
        // For targy with deleted records Törölt Tamás is never in the column, so the check holds
        // only if Törölt tárgy is there.
        QVERIFY(whole.contains(QStringLiteral("Törölt Tamás")) == deletedToo ||
                whole.contains(QStringLiteral("Törölt tárgy")) == deletedToo);
        IndexedSuggestions source(column, deletedToo, storeTextOrder());
        // In collation order also read in small batches after the first value.
        IndexedSuggestions batches(column, deletedToo, storeTextOrder());
        batches.setCollationReading(1, 3);
        // An empty start with a limit above the row count reads the whole column, which must equal
        // the query's list.
        QCOMPARE(source.from(QString(), 100000), whole);
        for (const QString& typed : typedTexts()) {
            const QStringList expected = filtered(whole, typed);
            // Each typed text is checked three ways: the full list, the first two only (mid gives
            // fewer when fewer match), and the source that reads in small batches.
            QCOMPARE(source.startingWith(typed, 100000), expected);
            QCOMPARE(source.startingWith(typed, 2), expected.mid(0, 2));
            QCOMPARE(batches.startingWith(typed, 100000), expected);
        }
    }

    void dropDownStartsWhereTheTextStands() {
        IndexedSuggestions source(QStringLiteral("kitol"), false, storeTextOrder());
        const QStringList whole = wholeList(QStringLiteral("kitol"), false);
        QSqlQuery query(Sql().database());
        // The expected list comes from the store's own >= comparison on the same column, so from()
        // is held to the store's order rather than to hungarianLess.
        QVERIFY(query.prepare(Sql().translate(QStringLiteral(
            "SELECT DISTINCT kitol FROM ravaru WHERE kitol >= ? AND torolve='N' ORDER BY 1;"))));
        for (const QString& text : {QStringLiteral("Szabó"), QStringLiteral("ő"), QStringLiteral("zzz")}) {
            query.addBindValue(text);
            QVERIFY(query.exec());
            QStringList expected;
            while (query.next())
                expected.append(query.value(0).toString());
            // from() returns at most the limit, here the first five values at or after the text;
            // mid(0, 5) also covers an empty or shorter result.
            QCOMPARE(source.from(text, 5), expected.mid(0, 5));
        }
        QCOMPARE(source.from(QString(), 3), whole.mid(0, 3));
    }

    void wholeListsOfferTheSame() {
        LoadedSuggestions source;
        // Before setValues the source reports not loaded and offers nothing for any text.
        QVERIFY(!source.loaded());
        QCOMPARE(source.startingWith(QStringLiteral("sz"), 10), QStringList());
        QStringList withEmpty = wholeList(QStringLiteral("kitol"), false);
        withEmpty.prepend(QString()); // as NULL comes from the store
        source.setValues(withEmpty);
        QVERIFY(source.loaded());
        const QStringList whole = wholeList(QStringLiteral("kitol"), false);
        // The empty value put first is not kept: values() equals the list without it.
        QCOMPARE(source.values(), whole);
        for (const QString& typed : typedTexts())
            QCOMPARE(source.startingWith(typed, 100000), filtered(whole, typed));
        QCOMPARE(source.from(QString(), 2), whole.mid(0, 2));
        // Only the prefix of the single value is checked, so any spelling of Szabó Béla that
        // differs only in case passes.
        const QStringList fromSzabo = source.from(QStringLiteral("szabó"), 1);
        QCOMPARE(fromSzabo.size(), 1);
        QVERIFY(beginsWithIgnoringCase(fromSzabo.first(), QStringLiteral("szabó")));
    }

    // Read whole in the background (on SQLite in slices of a few rows here), the lists come in
    // the store's order without deleted records and empty values, as the query of one list.
    void wholeListsReadInTheBackground() {
        SuggestionLoader loader;
        QMap<QString, QStringList> lists;
        // Collects each column's list as it arrives; a second list for the same column would
        // replace the first.
        connect(&loader, &SuggestionLoader::loaded, this,
                [&lists](const QString& column, const QStringList& values) { lists.insert(column, values); });
        loader.start({QStringLiteral("kitol"), QStringLiteral("targy")}, kRavaruConnection, 7);
        QTRY_COMPARE(lists.size(), 2);
        QCOMPARE(lists.value(QStringLiteral("kitol")), wholeList(QStringLiteral("kitol"), false));
        QCOMPARE(lists.value(QStringLiteral("targy")), wholeList(QStringLiteral("targy"), false));
    }

    void loaderDestroyedBeforeTheListsArrive() {
        bool received = false;
        {
            SuggestionLoader loader;
            connect(&loader, &SuggestionLoader::loaded, this, [&received] { received = true; });
            // Leaving the block destroys the loader while its work may still be running.
            loader.start({QStringLiteral("kitol")}, kRavaruConnection, 1);
        }
        // Waiting for the global pool and then processing queued events gives any late loaded
        // signal the chance to arrive before the check.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!received);
    }

    void missingColumnIsReportedAtOnce() {
        // An unknown column makes the constructor throw DbError at once, before any reading is
        // asked for.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 IndexedSuggestions(QStringLiteral("nincs_ilyen"), false, storeTextOrder()));
    }
};

QTEST_MAIN(TestRecordSuggestions)
#include "dbtest_record_suggestions.moc"
