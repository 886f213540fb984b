// Reading the rows of a statement through the row source, on the backend under test.
#include "common/app_error.h"
#include "common/sql.h"
#include "data/query_row_source.h"
#include "data/store.h"
#include "tests/fixtures/test_store.h"

#include <QtTest>
#include <memory>

using namespace ravaru;

// Registers the vector type so that fieldKinds_data can use it as a test column.
Q_DECLARE_METATYPE(QVector<ravaru::FieldKind>)

namespace {

// Holds upper- and lower-case accented letters, including the double-acute ő and ű that lie
// outside Latin-1. This checks that the text survives the round trip through the engine unchanged.
const QString kHungarian = QStringLiteral("Árvíztűrő tükörfúrógép ŐŰ őű");

// Every row of the source, as the values of its fields in order.
QList<QVariantList> readAll(RowSource& source) {
    QList<QVariantList> rows;
    // Reads from the source's current position, so after a rewind it yields every row again.
    while (source.next()) {
        QVariantList values;
        for (int i = 0; i < source.fieldCount(); ++i)
            values.append(source.value(i));
        rows.append(values);
    }
    return rows;
}

QVector<FieldKind> kindsOf(const RowSource& source) {
    QVector<FieldKind> kinds;
    for (const RowField& field : source.fields())
        kinds.append(field.kind);
    return kinds;
}

std::unique_ptr<QueryRowSource> makeSource(const QString& sql, const QVariantList& values) {
    if (values.isEmpty())
        return std::make_unique<QueryRowSource>(sql);
    return std::make_unique<QueryRowSource>(sql, values);
}

} // namespace

class TestRowSource : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;

private Q_SLOTS:
    void initTestCase() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        // The date is written as month/day/year and must read back as 15 March 2024.
        Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,irany,torolve,dat_erk) "
                                     "VALUES (1,2024,'%1',0,'N','03/15/2024');")
                          .arg(kHungarian));
        // Row 2 of 2024 has a NULL targy and no dat_erk, so both must read back as null values.
        Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,irany,torolve) "
                                     "VALUES (2,2024,NULL,1,'N');"));
        // A 2023 row that the 2024 statements must leave out.
        Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,irany,torolve,dat_erk) "
                                     "VALUES (1,2023,'Tavalyi',0,'N','12/31/2023');"));
    }

    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    // The same rows come from a statement written out and from one with bound values, and
    // again after rewinding.
    void readsRowsTwice_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");

        QTest::newRow("statement") << "SELECT ravaru,targy,dat_erk FROM ravaru WHERE ev=2024 ORDER BY ravaru;"
                                   << QVariantList();
        // The limit 5 is above both 2024 sequence numbers, so this case must return the same two
        // rows as the written-out statement.
        QTest::newRow("bound values")
            << "SELECT ravaru,targy,dat_erk FROM ravaru WHERE ev=? AND ravaru<=? ORDER BY ravaru;"
            << QVariantList{2024, 5};
    }
    void readsRowsTwice() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);

        const auto source = makeSource(sql, values);
        QCOMPARE(source->fieldNames(),
                 QStringList({QStringLiteral("ravaru"), QStringLiteral("targy"), QStringLiteral("dat_erk")}));
        QCOMPARE(kindsOf(*source),
                 QVector<FieldKind>({FieldKind::Integer, FieldKind::Text, FieldKind::Date}));
        // No row is current before the first next(), so every value is null.
        QVERIFY(source->value(0).isNull()); // before the first row

        const QList<QVariantList> expected{{1, kHungarian, QDate(2024, 3, 15)}, {2, QVariant(), QVariant()}};
        for (int pass = 0; pass < 2; ++pass) {
            QVERIFY(source->next());
            // Lookup by field name ignores case: "RAVARU" and "Targy" find ravaru and targy.
            QCOMPARE(source->value(QStringLiteral("RAVARU")).toInt(), 1);
            QCOMPARE(source->value(QStringLiteral("Targy")).toString(), kHungarian);
            const QVariant date = source->value(QStringLiteral("dat_erk"));
            // The date must arrive as a QDate, not as the text stored in the engine.
            QCOMPARE(date.metaType().id(), QMetaType::QDate);
            QCOMPARE(date.toDate(), QDate(2024, 3, 15));
            QVERIFY(source->next());
            QVERIFY(source->value(1).isNull());
            QVERIFY(source->value(QStringLiteral("dat_erk")).isNull());
            QVERIFY(!source->next());
            // Once next() has returned false, values read as null again.
            QVERIFY(source->value(0).isNull()); // after the last row
            // Rewinding lets the second pass see exactly the rows the first pass saw.
            source->rewind();
        }
        // A third full read after the second rewind must match the expected rows field by field.
        const QList<QVariantList> rows = readAll(*source);
        QCOMPARE(rows.size(), expected.size());
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(rows[row].at(0).toInt(), expected[row].at(0).toInt());
            QCOMPARE(rows[row].at(1), expected[row].at(1));
            QCOMPARE(rows[row].at(2), expected[row].at(2));
        }
    }

    // A statement written out (read straight from the engine on SQLite) and one with a bound
    // value (read through QSqlQuery) give the same values of the same types, expressions too.
    void statementAndBoundValuesGiveTheSameValues() {
        const QString select = QStringLiteral(
            "SELECT ravaru, targy, dat_erk, irany, 2.5 AS x, 7 AS n, NULL AS z, 'Ő-' || targy AS t "
            "FROM ravaru WHERE ev=%1 ORDER BY ravaru;");
        // One after the other: the PostgreSQL driver keeps one open result per connection.
        QStringList names;
        QVector<FieldKind> kinds;
        QList<QVariantList> expected;
        {
            // The '?' version binds 2024, so it reads the same rows as the version with 2024
            // written in.
            QueryRowSource bound(select.arg(QStringLiteral("?")), QVariantList{2024});
            names = bound.fieldNames();
            kinds = kindsOf(bound);
            expected = readAll(bound);
        }
        QueryRowSource written(select.arg(QStringLiteral("2024")));
        QCOMPARE(written.fieldNames(), names);
        QCOMPARE(kindsOf(written), kinds);
        const QList<QVariantList> rows = readAll(written);
        QCOMPARE(rows.size(), 2);
        // Row lists are compared first, then each value's type separately, so that a difference in
        // type shows even where the values compare equal.
        QCOMPARE(rows, expected);
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < rows[row].size(); ++column)
                QCOMPARE(rows[row][column].metaType(), expected[row][column].metaType());
        }
    }

    void hungarianTextAsBoundValue() {
        // The engine's UPPER has to agree with QString::toUpper on every accented letter. Only the
        // 2024 row's targy then matches.
        QueryRowSource source(QStringLiteral("SELECT ev FROM ravaru WHERE UPPER(targy)=?;"),
                              QVariantList{kHungarian.toUpper()});
        QCOMPARE(readAll(source), QList<QVariantList>({{2024}}));
    }

    void fieldKinds_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVector<FieldKind>>("kinds");

        QTest::newRow("table columns")
            << "SELECT ev,kitol,dat_hatid,torolve FROM ravaru ORDER BY ev;"
            << QVector<FieldKind>{FieldKind::Integer, FieldKind::Text, FieldKind::Date, FieldKind::Text};
        // A COUNT result with an alias is still seen as an integer.
        QTest::newRow("count") << "SELECT COUNT(*) AS db FROM ravaru;"
                               << QVector<FieldKind>{FieldKind::Integer};
        // Field kinds are known even when the statement returns no rows.
        QTest::newRow("no rows") << "SELECT ravaru,targy,dat_erk FROM ravaru WHERE ev=1999;"
                                 << QVector<FieldKind>{FieldKind::Integer, FieldKind::Text, FieldKind::Date};
    }
    void fieldKinds() {
        QFETCH(QString, sql);
        QFETCH(QVector<FieldKind>, kinds);
        QCOMPARE(kindsOf(QueryRowSource(sql)), kinds);
    }

    void emptyResult() {
        QueryRowSource source(QStringLiteral("SELECT ravaru,targy FROM ravaru WHERE ev=1999;"));
        // The field count comes from the statement, not from the rows, so it is 2 with none
        // returned.
        QCOMPARE(source.fieldCount(), 2);
        QVERIFY(!source.next());
        QVERIFY(source.value(QStringLiteral("targy")).isNull());
        source.rewind();
        // Rewinding an empty result still gives no row.
        QVERIFY(!source.next());
    }

    void namesAndTitles() {
        QueryRowSource source(QStringLiteral("SELECT ev,targy FROM ravaru WHERE ev=2023;"));
        // indexOf ignores case and returns -1 for a name that is not a field.
        QCOMPARE(source.indexOf(QStringLiteral("TARGY")), 1);
        QCOMPARE(source.indexOf(QStringLiteral("nincs")), -1);
        // Only one title is given, so the second field keeps its own name as its title.
        source.setTitles({QStringLiteral("Év")});
        QCOMPARE(source.fields().at(0).title, QStringLiteral("Év"));
        QCOMPARE(source.fields().at(1).title, QStringLiteral("targy"));
        QVERIFY(source.next());
        // An unknown name and an index past the last field both give a null value rather than an
        // error.
        QVERIFY(source.value(QStringLiteral("nincs")).isNull());
        QVERIFY(source.value(2).isNull());
        QCOMPARE(source.value(QStringLiteral("targy")).toString(), QStringLiteral("Tavalyi"));
    }

    // The engine's own message reaches the caller; it names the unknown column.
    void failingStatement_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");

        QTest::newRow("statement") << "SELECT nincsilyen FROM ravaru;" << QVariantList();
        QTest::newRow("bound values") << "SELECT nincsilyen FROM ravaru WHERE ev=?;" << QVariantList{2024};
    }
    void failingStatement() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        try {
            // The statement fails while the source is being built. QFAIL is reached only if no
            // DbError is thrown.
            makeSource(sql, values);
            QFAIL("no error");
        } catch (const DbError& error) {
            // The message is also the failure text, so a mismatch shows what the engine actually
            // said.
            QVERIFY2(error.message().contains(QStringLiteral("nincsilyen")), qPrintable(error.message()));
        }
    }
};

QTEST_MAIN(TestRowSource)
#include "dbtest_row_source.moc"
