// The statement routines on the shared connection, on the backend under test.
#include "common/app_error.h"
#include "common/sql.h"
#include "common/statements.h"
#include "data/store.h"
#include "tests/fixtures/test_store.h"

#include <QComboBox>
#include <QtTest>

using namespace ravaru;

namespace {

// Yields the three seeded status names in order, plus the fourth, nameless one added in
// initTestCase.
const QString kStatusNames = QStringLiteral("SELECT statusz_nev FROM statusz ORDER BY statusz;");

QStringList choicesOf(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

} // namespace

class TestStatements : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;

private Q_SLOTS:
    void initTestCase() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        // A fresh store holds the three seeded statuses; this fourth one has no name.
        Sql().execute(QStringLiteral("INSERT INTO statusz (statusz_nev,kesz) VALUES (NULL,'N');"));
        Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,irany,torolve,dat_erk) "
                                     "VALUES (7,2024,'Árvíztűrő',0,'N','03/15/2024');"));
    }

    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    void fillChoices_data() {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<int>("current");

        const QStringList statuses{QStringLiteral("Beérkezett"), QStringLiteral("Feldolgozás alatt"),
                                   QStringLiteral("Kész"), QString()};
        // A pick-only combo selects its first new choice.
        QTest::newRow("pick only: first selected, NULL as empty line")
            << false << kStatusNames << statuses << 0;
        // An editable combo selects nothing and shows empty text.
        QTest::newRow("editable: nothing selected") << true << kStatusNames << statuses << -1;
        // A result with no rows empties the combo and leaves nothing selected.
        QTest::newRow("no rows") << false << "SELECT statusz_nev FROM statusz WHERE statusz<0;"
                                 << QStringList() << -1;
        // Only the first column is used, with the number shown as text.
        QTest::newRow("first column, as text") << false << "SELECT ev,ravaru FROM ravaru WHERE ev=2024;"
                                               << QStringList{QStringLiteral("2024")} << 0;
    }
    void fillChoices() {
        QFETCH(bool, editable);
        QFETCH(QString, sql);
        QFETCH(QStringList, choices);
        QFETCH(int, current);

        QComboBox combo;
        combo.setEditable(editable);
        // The old items and the selection at index 1 must all be replaced by fillChoices.
        combo.addItems({QStringLiteral("régi"), QStringLiteral("választék")});
        combo.setCurrentIndex(1);
        ravaru::fillChoices(&combo, sql);
        QCOMPARE(choicesOf(combo), choices);
        QCOMPARE(combo.currentIndex(), current);
        if (editable)
            QCOMPARE(combo.currentText(), QString());
    }

    void fillChoicesKeepsListOnError() {
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        // When the statement fails, DbError is thrown before the combo is touched, so its items
        // stay as they were.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 ravaru::fillChoices(&combo, QStringLiteral("SELECT nincs FROM statusz;")));
        QCOMPARE(choicesOf(combo), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    }

    void scalarInteger_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("expected");

        const QString highest = QStringLiteral("SELECT MAX(ravaru) FROM ravaru WHERE ev=");
        // The only 2024 record is number 7.
        QTest::newRow("year with records") << highest + "2024" << 7;
        // MAX over no rows returns one NULL row, and scalarInteger gives the default for it.
        QTest::newRow("year without records gives the default") << highest + "2031" << -5;
        // A statement with no row at all also gives the default.
        QTest::newRow("no row gives the default") << "SELECT ravaru FROM ravaru WHERE ev=2031;" << -5;
        // COUNT over no rows returns a real 0, so the default is not used.
        QTest::newRow("count of an empty year") << "SELECT COUNT(*) FROM ravaru WHERE ev=2031;" << 0;
    }
    void scalarInteger() {
        QFETCH(QString, sql);
        QFETCH(int, expected);
        QCOMPARE(Sql().scalarInteger(sql, -5), expected);
    }
};

QTEST_MAIN(TestStatements)
#include "dbtest_statements.moc"
