/*
 * Checks the helpers that turn query values, which may be SQL NULL, into text, numbers and SQL
 * literals. Each helper takes a QVariant. Invalid variants and typed null variants both count as
 * missing and give the caller's default, while numeric text is parsed by the number helpers.
 * sqlString quotes a value for SQL text, fixedWidth pads or cuts to a column width, and choose
 * picks between two values.
 */
#include "common/nullable.h"

#include <QtTest>

using namespace ravaru;

namespace {

// SQL NULL as a query hands it over: a typed but null value.
QVariant nullOf(QMetaType::Type type) {
    // Unlike QVariant(), this variant is valid but null, so both kinds of missing value get
    // tested.
    return QVariant(QMetaType(type));
}

} // namespace

class TestNullable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<double>("decimal");

        QTest::newRow("invalid variant") << QVariant() << "nincs" << -1 << -1.5;
        QTest::newRow("null text") << nullOf(QMetaType::QString) << "nincs" << -1 << -1.5;
        QTest::newRow("null integer") << nullOf(QMetaType::Int) << "nincs" << -1 << -1.5;
        QTest::newRow("integer") << QVariant(42) << "42" << 42 << 42.0;
        // As an integer, 2.5 gives 3, rounded rather than cut off; its text uses a point.
        QTest::newRow("decimal") << QVariant(2.5) << "2.5" << 3 << 2.5;
        // Numeric text, as a sum may come back, still converts to both numbers.
        QTest::newRow("numeric text of a sum") << QVariant(QStringLiteral("12.0")) << "12.0" << 12 << 12.0;
        QTest::newRow("big integer") << QVariant(qlonglong(7)) << "7" << 7 << 7.0;
        // Text that is no number keeps its text but gives both numeric defaults.
        QTest::newRow("text that is no number") << QVariant(QStringLiteral("abc")) << "abc" << -1 << -1.5;
    }
    void defaults() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(double, decimal);
        QCOMPARE(textOr(value, QStringLiteral("nincs")), text);
        QCOMPARE(integerOr(value, -1), integer);
        QCOMPARE(decimalOr(value, -1.5), decimal);
    }

    void integerTexts() {
        QCOMPARE(integerText(QVariant(2024)), QStringLiteral("2024"));
        QCOMPARE(integerText(QVariant(-3)), QStringLiteral("-3"));
        // A null integer becomes 0, not an empty string.
        QCOMPARE(integerText(nullOf(QMetaType::Int)), QStringLiteral("0"));
    }

    void sqlStrings_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");

        // The value is wrapped in single quotes and every quote inside is doubled, so O'Brien
        // becomes 'O''Brien'.
        QTest::newRow("quote doubled") << QVariant(QStringLiteral("O'Brien")) << "'O''Brien'";
        QTest::newRow("only quotes") << QVariant(QStringLiteral("''")) << "''''''";
        QTest::newRow("null") << nullOf(QMetaType::QString) << "''";
        QTest::newRow("empty") << QVariant(QString()) << "''";
        // LIKE wildcards are not escaped; only quoting is done.
        QTest::newRow("wildcards kept") << QVariant(QStringLiteral("%ÁRVÍZ_%")) << "'%ÁRVÍZ_%'";
        QTest::newRow("number") << QVariant(5) << "'5'";
        // The NUL character is removed before quoting, leaving 'a''b'.
        QTest::newRow("NUL dropped") << QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("'b"))
                                     << "'a''b'";
        // SQLite would join a lone half with the quote after it.
        QTest::newRow("lone high surrogate")
            << QVariant(QStringLiteral("x") + QChar(0xd800)) << QStringLiteral("'x\uFFFD'");
        QTest::newRow("lone low surrogate")
            << QVariant(QString(QChar(0xdc00)) + QStringLiteral("y")) << QStringLiteral("'\uFFFDy'");
        // A valid surrogate pair is kept whole.
        QTest::newRow("pair kept") << QVariant(QStringLiteral("\U0001F600"))
                                   << QStringLiteral("'\U0001F600'");
        QTest::newRow("control characters kept")
            << QVariant(QStringLiteral("a\tb\r\n\x1b")) << QStringLiteral("'a\tb\r\n\x1b'");
    }
    void sqlStrings() {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(sqlString(value), expected);
    }

    void fixedWidths_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");

        // Pads on the right with spaces up to n characters: 3 letters plus 14 spaces make 17.
        QTest::newRow("padded") << QVariant(QStringLiteral("IIN")) << 17 << "IIN" + QString(14, u' ');
        // Longer text is cut to its first 17 characters.
        QTest::newRow("cut") << QVariant(QStringLiteral("IINNIINNIINNIINNIINN")) << 17 << "IINNIINNIINNIINNI";
        // Width counts characters, so two accented letters fill width 2 exactly.
        QTest::newRow("exact") << QVariant(QStringLiteral("ÁÉ")) << 2 << "ÁÉ";
        // A null value gives n spaces.
        QTest::newRow("null") << nullOf(QMetaType::QString) << 3 << "   ";
        QTest::newRow("zero width") << QVariant(QStringLiteral("x")) << 0 << "";
    }
    void fixedWidths() {
        QFETCH(QVariant, value);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(fixedWidth(value, n), expected);
    }

    // Returns the second argument when the condition holds and the third otherwise, for strings,
    // literals and integers alike.
    void chooses() {
        QCOMPARE(choose(true, QStringLiteral("I"), QStringLiteral("N")), QStringLiteral("I"));
        QCOMPARE(choose(false, "Igen", "Nem"), QStringLiteral("Nem"));
        QCOMPARE(choose(false, 1, 2), 2);
    }
};

QTEST_GUILESS_MAIN(TestNullable)
#include "test_nullable.moc"
