/*
 * Compares foldCaseUtf8, which changes letter case directly on UTF-8 bytes, with QString's toUpper
 * and toLower, and checks fixed examples and malformed input. Its third argument true asks for
 * upper case, false for lower case.
 */
#include "common/case_fold.h"

#include <QtTest>

using namespace ravaru;

class TestCaseFold : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The byte-level folding agrees with QString for every character of the first planes.
    void agreesWithQString() {
        // Code points 1 to 0x2FFF, skipping the surrogate range, which has no valid UTF-8 form.
        // Each character sits between "a" and "Z", so its neighbours change case as well.
        for (char32_t c = 1; c < 0x3000; ++c) {
            if (c >= 0xD800 && c < 0xE000)
                continue;
            const QString s = QStringLiteral("a") + QString::fromUcs4(&c, 1) + QStringLiteral("Z");
            const QByteArray utf8 = s.toUtf8();
            QCOMPARE(foldCaseUtf8(utf8.constData(), int(utf8.size()), true), s.toUpper().toUtf8());
            QCOMPARE(foldCaseUtf8(utf8.constData(), int(utf8.size()), false), s.toLower().toUtf8());
        }
    }

    void hungarianAndSpecialCases_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("hungarian") << QStringLiteral("árvíztűrő tükörfúrógép")
                                   << QStringLiteral("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP");
        // Upper-casing ß yields SS, so the output can be longer than the input.
        QTest::newRow("sharp s") << QStringLiteral("Straße") << QStringLiteral("STRASSE");
        QTest::newRow("empty") << QString() << QString();
        // A four-byte sequence passes through unchanged between two-byte letters.
        QTest::newRow("emoji") << QStringLiteral("ő😀é") << QStringLiteral("Ő😀É");
    }

    void hungarianAndSpecialCases() {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(QString::fromUtf8(foldCaseUtf8(utf8.constData(), int(utf8.size()), true)), upper);
    }

    void brokenBytesDoNotCrash() {
        // 0xC3 opens a two-byte sequence but is followed by 'b', 0xFF is never valid in UTF-8, and
        // 0xC5 is cut off at the end; only a non-empty result is checked.
        const char broken[] = {'a', char(0xC3), 'b', char(0xFF), char(0xC5)};
        QVERIFY(!foldCaseUtf8(broken, 5, true).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCaseFold)
#include "test_case_fold.moc"
