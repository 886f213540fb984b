// The Paradox table reader on tables that pxlib wrote, and on damaged copies of them.
#include "maint/paradox/paradox_table.h"
#include "tests/maint/paradox_writer.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;
using paradox::FieldKind;
using paradox::ParadoxError;
using paradox::readParadoxTable;

namespace {

// A Hungarian phrase followed by 400 copies of 'ő'. It is far longer than the 20 given to the memo
// columns below, so memoBeyondTheRecordNeedsTheMemoFile can only read it back with the memo file.
// Its accented letters also pass through the table's code page on the way in and out.
const QString kLongText = QStringLiteral("Árvíztűrő tükörfúrógép ") + QString(400, QChar(u'ő'));

// One column of each kind of field that readsEveryKindOfField checks. Index 6 is the memo column,
// which initTestCase removes so that its table has no memo file. The third value is given only for
// the alpha and memo columns.
QVector<test::ParadoxColumn> everyKind() {
    return {{QStringLiteral("azon"), pxfAutoInc},      {QStringLiteral("nev"), pxfAlpha, 255},
            {QStringLiteral("szam"), pxfLong},         {QStringLiteral("kicsi"), pxfShort},
            {QStringLiteral("datum"), pxfDate},        {QStringLiteral("jelzo"), pxfLogical},
            {QStringLiteral("megj"), pxfMemoBLOb, 20}, {QStringLiteral("osszeg"), pxfNumber}};
}

// The rows follow everyKind column by column. The first row holds the upper values, with 255
// letters filling the alpha field and a leap day. The second holds negative values, the year 1 and
// kLongText. The third has only its key, 7, so the test can check that null fields come back as
// null.
QVector<QVariantList> everyKindRows() {
    return {
        {1, QString(255, QChar(u'Ű')), 2147483647, -32767, QDate(2024, 2, 29), true, QStringLiteral("rövid"),
         1.5},
        {2, QStringLiteral("árvíztűrő ÁRVÍZTŰRŐ"), -2147483647, 0, QDate(1, 1, 1), false, kLongText, -0.25},
        {7, {}, {}, {}, {}, {}, {}, {}},
    };
}

// Returns an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison rather than an error here.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stores the low 16 bits of value little-endian, low byte first; for example 0x0499 becomes 0x99
// then 0x04. Callers pass offsets that lie inside bytes.
void setWord(QByteArray& bytes, int offset, int value) {
    bytes[offset] = static_cast<char>(value & 0xff);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

} // namespace

// initTestCase writes m_table and reads it into m_bytes once. readsManyBlocksInOrder and the
// damage tests read these shared values; each damage test alters only its own copy of the bytes.
class TestParadoxReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_table; // a table of every kind of field, without a memo file
    // The whole file of m_table. It is never changed after initTestCase, so every damage case
    // starts from the same bytes.
    QByteArray m_bytes;

private Q_SLOTS:
    void initTestCase() {
        m_table = m_dir.filePath(QStringLiteral("nomemo.DB"));
        {
            QVector<test::ParadoxColumn> columns = everyKind();
            // Without the memo column the table needs no memo file, so its bytes alone are a
            // complete table that readParadoxTable(bytes) can read.
            columns.remove(6);
            // The last argument is what the reader reports as autoIncrement, as
            // readsEveryKindOfField shows with 12.
            test::ParadoxWriter writer(m_table, columns, 1250, 0, 0, 9);
            // The row is taken by value, so removing its memo value leaves everyKindRows untouched
            // and keeps the row aligned with the shortened columns.
            for (QVariantList row : everyKindRows()) {
                row.remove(6);
                writer.add(row);
            }
            for (int i = 0; i < 300; ++i) // more than one data block
                writer.add({100 + i, QStringLiteral("sor %1").arg(i), i, 1, QDate(2020, 1, 1).addDays(i),
                            true, 0.5});
        }
        // The writer's block has closed by now, so the file is complete before its bytes are
        // taken. In all, 3 + 300 = 303 rows were written, with keys 1, 2, 7 and 100 to 399.
        m_bytes = fileBytes(m_table);
        // The damage tests depend on this size, which includes the first 0x1000 bytes that
        // randomDamageReadsOrIsRefused mostly targets.
        QVERIFY(m_bytes.size() > 0x1000);
    }

    void readsEveryKindOfField() {
        const QString path = m_dir.filePath(QStringLiteral("minden.DB"));
        {
            test::ParadoxWriter writer(path, everyKind(), 1250, 0, 0, 12);
            for (const QVariantList& row : everyKindRows())
                writer.add(row);
        }
        // Having a memo column makes the writer create minden.MB beside the table. Reading by path
        // must find this file, because row 2's kLongText comes back whole.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("minden.MB"))));
        // Kept so that the final comparison can show the reader left the table file unchanged.
        const QByteArray before = fileBytes(path);

        const paradox::TableContent table = readParadoxTable(path);
        QCOMPARE(table.fields.size(), 8);
        // Long and short columns both come back as Integer.
        const QList<FieldKind> kinds{FieldKind::AutoInc, FieldKind::Text,  FieldKind::Integer,
                                     FieldKind::Integer, FieldKind::Date,  FieldKind::Flag,
                                     FieldKind::Memo,    FieldKind::Number};
        for (int i = 0; i < kinds.size(); ++i) {
            QCOMPARE(table.fields.at(i).name, everyKind().at(i).name);
            QCOMPARE(table.fields.at(i).kind, kinds.at(i));
        }
        QCOMPARE(table.autoIncrement, 12);
        QCOMPARE(table.rows.size(), 3);
        const QVector<QVariantList> expected = everyKindRows();
        for (int r = 0; r < expected.size(); ++r) {
            for (int c = 0; c < expected.at(r).size(); ++c) {
                QVariant want = expected.at(r).at(c);
                // Column 5 is the logical field, which the reader returns as the text "I" or "N".
                // The expected bool is converted to match, and a null stays null.
                if (c == 5 && !want.isNull())
                    want = want.toBool() ? QStringLiteral("I") : QStringLiteral("N");
                const QVariant got = table.rows.at(r).at(c);
                // Values are compared by nullness and by their text, so a date, a number or a
                // string counts as equal when its toString matches.
                QVERIFY2(got.isNull() == want.isNull() && got.toString() == want.toString(),
                         qPrintable(QStringLiteral("row %1 field %2: %3 instead of %4")
                                        .arg(r)
                                        .arg(c)
                                        .arg(got.toString(), want.toString())));
            }
        }
        QCOMPARE(fileBytes(path), before); // only read
    }

    // Rows must come back in the order they were written, even across data blocks.
    void readsManyBlocksInOrder() {
        const paradox::TableContent table = readParadoxTable(m_table);
        QCOMPARE(table.rows.size(), 303);
        // Row 3 is the first of the 300 loop rows.
        QCOMPARE(table.rows.at(3).at(1).toString(), QStringLiteral("sor 0"));
        // Row 302 is the last one written: key 100 + 299 = 399, dated 299 days after 2020-01-01.
        QCOMPARE(table.rows.at(302).at(0).toInt(), 399);
        QCOMPARE(table.rows.at(302).at(4).toDate(), QDate(2020, 1, 1).addDays(299));
        // The same from the bytes, as a check of a file does.
        QCOMPARE(readParadoxTable(m_bytes).rows, table.rows);
    }

    // A written code page of 0 records none, and the reader then falls back to 1250.
    void textsInTheTablesCodePage_data() {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("read");
        QTest::newRow("Windows-1250 recorded") << 1250 << 1250;
        QTest::newRow("code page 852 recorded") << 852 << 852;
        QTest::newRow("none recorded: Windows-1250") << 0 << 1250;
    }
    // The text uses ő, Ő, ű and Ű, which both code pages can encode, so it round-trips exactly in
    // each case.
    void textsInTheTablesCodePage() {
        QFETCH(int, written);
        QFETCH(int, read);
        const QString path = m_dir.filePath(QStringLiteral("kodlap%1.DB").arg(written));
        const QString text = QStringLiteral("Árvíztűrő tükörfúrógép őŐűŰ");
        {
            // A single alpha column 40 wide; the remaining writer arguments take their defaults.
            test::ParadoxWriter writer(path, {{QStringLiteral("nev"), pxfAlpha, 40}}, written);
            writer.add({text});
        }
        const paradox::TableContent table = readParadoxTable(path);
        QCOMPARE(table.codePage, read);
        QCOMPARE(table.rows.at(0).at(0).toString(), text);
    }

    void memoBeyondTheRecordNeedsTheMemoFile() {
        const QString path = m_dir.filePath(QStringLiteral("memo.DB"));
        {
            test::ParadoxWriter writer(path, {{QStringLiteral("megj"), pxfMemoBLOb, 20}});
            writer.add({kLongText});
        }
        const QByteArray memo = fileBytes(m_dir.filePath(QStringLiteral("memo.MB")));
        // Given the memo bytes, the long memo text reads back whole.
        QCOMPARE(readParadoxTable(fileBytes(path), memo).rows.at(0).at(0).toString(), kLongText);
        // Without the memo bytes the reader throws ParadoxError.
        QVERIFY_THROWS_EXCEPTION(ParadoxError, readParadoxTable(fileBytes(path)));
    }

    // Each damage is refused with a message; none makes the reader look outside the bytes.
    void damagedTablesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray b = m_bytes;
        // The header size is the little-endian word at offset 2, the same layout that setWord
        // writes.
        const int headerSize = static_cast<uchar>(b[2]) | (static_cast<uchar>(b[3]) << 8);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("shorter than the header") << b.left(0x40);
        // The header alone, with no data block after it.
        QTest::newRow("header only") << b.left(headerSize);
        // Only one byte is missing from the end.
        QTest::newRow("last block cut") << b.left(b.size() - 1);
        // Each case gets its own copy with one word replaced; b stays whole for the next case.
        auto with = [&](int offset, int value) {
            QByteArray copy = b;
            setWord(copy, offset, value);
            return copy;
        };
        QTest::newRow("record size 0") << with(0, 0);
        QTest::newRow("record size larger than a block") << with(0, 0xffff);
        QTest::newRow("header size beyond the file") << with(2, 0xf000);
        QTest::newRow("not a table") << with(4, 0x0101);
        // 304 is one more than the 303 rows written.
        QTest::newRow("one record more in the header") << with(6, 304);
        QTest::newRow("more blocks than the file") << with(0x0c, 0xffff);
        QTest::newRow("first block beyond the last") << with(0x0e, 0x7fff);
        QTest::newRow("no fields") << with(0x21, 0);
        QTest::newRow("too many fields") << with(0x21, 300);
        QTest::newRow("encrypted") << with(0x27, 0x1234);
        QTest::newRow("first block points at itself") << with(headerSize, 1);
        QTest::newRow("records of a block beyond it") << with(headerSize + 4, 0x7ff0);
        QTest::newRow("field type unknown") << with(0x78, 0x0499);
    }
    // Only ParadoxError passes; a crash or any other exception fails the row.
    void damagedTablesAreRefused() {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(ParadoxError, readParadoxTable(bytes));
    }

    // Every single byte of the header and of the first block's head overwritten: the reader
    // either reads the table or refuses it, and never fails otherwise.
    void anyDamagedHeaderByteReadsOrIsRefused() {
        // Read the same way as in damagedTablesAreRefused_data.
        const int headerSize = static_cast<uchar>(m_bytes[2]) | (static_cast<uchar>(m_bytes[3]) << 8);
        int refused = 0;
        // The offsets cover the header plus the first six bytes after it, which are the start of
        // the first block.
        for (int offset = 0; offset < headerSize + 6; ++offset) {
            // Every byte position is tried with each of these three values.
            for (const uchar value : {uchar(0x00), uchar(0xff), uchar(0x80)}) {
                QByteArray copy = m_bytes;
                copy[offset] = static_cast<char>(value);
                // A successful read and a ParadoxError are both accepted. Any other exception
                // leaves the loop and fails the test.
                try {
                    readParadoxTable(copy);
                } catch (const ParadoxError&) {
                    ++refused;
                }
            }
        }
        // At least one refusal is required, so the test cannot pass if the reader never looks at
        // these bytes.
        QVERIFY(refused > 0);
    }

    // Bytes overwritten anywhere in the file, several at a time, from a fixed seed.
    void randomDamageReadsOrIsRefused() {
        // The fixed seed makes every round the same on each run, so a failing round can be
        // repeated.
        QRandomGenerator random(20240315);
        for (int round = 0; round < 3000; ++round) {
            QByteArray copy = m_bytes;
            // Each round changes one to eight bytes.
            const int changes = 1 + random.bounded(8);
            for (int i = 0; i < changes; ++i) {
                // Mostly the header and the first blocks, where the structure is.
                const int limit = random.bounded(4) == 0 ? copy.size() : std::min<int>(copy.size(), 0x1000);
                // One change in four may land anywhere in the file. The others fall within the
                // first 0x1000 bytes, or the whole file if it is shorter.
                copy[random.bounded(limit)] = static_cast<char>(random.bounded(256));
            }
            // One round in five also cuts the file to a random length between 0 and its size minus
            // one.
            if (random.bounded(5) == 0)
                copy.truncate(random.bounded(copy.size()));
            // Only ParadoxError is caught; the round makes no check on what was read.
            try {
                readParadoxTable(copy);
            } catch (const ParadoxError&) {
            }
        }
    }
};

QTEST_MAIN(TestParadoxReader)
#include "test_paradox_reader.moc"
