// The locate step of the quick search in a list sorted by a text field finds the first row, in
// list order, whose field begins with the text in any letter case, as reading every row would.
#include "app/registry_list_model.h"
#include "common/sql.h"
#include "data/store.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"

#include <QtTest>

using namespace ravaru;

namespace {

// The first row whose field begins with the text, letter case aside, read row by row.
int firstRowReadingEveryRow(const RegistryListModel& model, const QString& field, const QString& text) {
    // The reference compares the uppercased prefix of each value, as long as the text, with the
    // uppercased text. "kovácsné" matches no sender, so it expects -1. A NULL sender reads as an
    // empty string, so it never matches a non-empty text.
    const QString wanted = text.toUpper();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString value = model.record(row).value(field).toString();
        if (value.left(text.size()).toUpper() == wanted)
            return row;
    }
    return -1;
}

} // namespace

class TestRegistryLocate : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;
    std::unique_ptr<test::TestStore> m_store;

private Q_SLOTS:
    // Each sender goes in twice, as irany 0 and irany 1, with consecutive numbers. The empty
    // string is stored as NULL.
    void initTestCase() {
        m_program = std::make_unique<test::ProgramFixture>();
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        const QStringList senders{"Kovács", "kovács", "KOVÁCS", "Kő",   "kő",  "ıx",  "Ix",   "ix",
                                  "abc",    "ABD",    "Ábel",   "ábel", "Zoé", "zoé", "Ödön", "ödön",
                                  "Ő",      "0-1",    "_x",     "%y",   "ſz",  "Sz",  "sz",   "SS",
                                  "é",      "É",      "e",      "E",    "a'b", "A'B", ""};
        int number = 0;
        for (const QString& sender : senders)
            for (const int irany : {0, 1})
                Sql().execute(
                    QStringLiteral("INSERT INTO ravaru (ravaru,ev,irany,kitol) VALUES (?,2024,?,?);"),
                    {++number, irany, sender.isEmpty() ? QVariant() : QVariant(sender)});
    }

    // The connection is closed before the store it points to is destroyed.
    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
        m_program.reset();
    }

    void findsTheFirstRowOfTheText_data() {
        QTest::addColumn<QString>("text");
        for (const char* text : {"k",   "K",  "ko", "KOV", "kő", "KŐ",  "i",  "I",   "ix", "a",       "ab",
                                 "abd", "á",  "Á",  "z",   "zo", "zoé", "ö",  "Ő",   "0",  "_",       "%",
                                 "s",   "sz", "SZ", "ss",  "e",  "é",   "a'", "A'B", "q",  "kovácsné"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void findsTheFirstRowOfTheText() {
        QFETCH(QString, text);
        RegistryListModel model;
        // The Incoming list holds only the irany 0 copies, while All holds both copies. Reopening
        // the same model with each query checks that locate follows the rows of the current query.
        for (const Direction direction : {Direction::Incoming, Direction::All}) {
            ListQuery query;
            query.year = 2024;
            query.direction = direction;
            query.sortField = QStringLiteral("kitol");
            model.open(query);
            // locate must agree with the row-by-row reading in every case, including -1 for texts
            // that begin no sender, such as "q".
            QCOMPARE(model.locate(QStringLiteral("kitol"), text).row,
                     firstRowReadingEveryRow(model, QStringLiteral("kitol"), text));
        }
    }
};

QTEST_MAIN(TestRegistryLocate)
#include "dbtest_registry_locate.moc"
