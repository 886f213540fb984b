/*
 * Checks writing and reading window positions and sizes in ini sections named after the form,
 * reachablePosition, which brings a window back to where its title bar can be grabbed, and how
 * restorePositionAndSize clamps a stored rectangle to the work area. Each test starts with the ini
 * file removed.
 */
#include "common/form_geometry.h"
#include "common/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;

class TestFormGeometry : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    void init() {
        // m_dir is shared by all tests, so init deletes the file left by an earlier one.
        m_path = m_dir.filePath(QStringLiteral("Ravaru.ini"));
        QFile::remove(m_path);
    }

    void positionDefaultsToTen() {
        // With no file, both coordinates default to 10.
        QCOMPARE(restorePosition(IniFile(m_path), QStringLiteral("frm_Kiad")), QPoint(10, 10));
    }

    void saveThenRestore() {
        const IniFile ini(m_path);
        savePosition(ini, QStringLiteral("frm_Kiad"), QPoint(120, 80));
        savePositionAndSize(ini, QStringLiteral("frm_TorzsUgyfel"), QRect(5, 6, 700, 500));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Exact bytes: one section per form, the keys Left, Top, Width and Height, LF line ends
        // and no blank lines.
        QCOMPARE(
            file.readAll(),
            QByteArray(
                "[frm_Kiad]\nLeft=120\nTop=80\n[frm_TorzsUgyfel]\nLeft=5\nTop=6\nWidth=700\nHeight=500\n"));
        // The section name is looked up regardless of letter case.
        QCOMPARE(restorePosition(ini, QStringLiteral("FRM_KIAD")), QPoint(120, 80));
        // The default size {1, 1} and the 1280×1024 work area do not alter a stored rectangle that
        // fits.
        QCOMPARE(restorePositionAndSize(ini, QStringLiteral("frm_TorzsUgyfel"), {1, 1}, {0, 0, 1280, 1024}),
                 QRect(5, 6, 700, 500));
    }

    void reachablePosition_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("expected");
        const QRect left(0, 0, 1920, 1040);
        const QRect right(1920, 0, 1280, 1000);
        QTest::newRow("on the screen stays") << QRect(5, 5, 640, 400) << QList<QRect>{left} << QPoint(5, 5);
        // 1800,900 with 640×400 hangs over the right and bottom edges, but the title bar can be
        // reached, so the window stays.
        QTest::newRow("hanging over the edges, title bar reachable")
            << QRect(1800, 900, 640, 400) << QList<QRect>{left} << QPoint(1800, 900);
        QTest::newRow("on the second screen stays")
            << QRect(2500, 300, 640, 400) << QList<QRect>{left, right} << QPoint(2500, 300);
        // x goes to the screen's left edge and y to 640 = 1040 − 400, so the whole window fits
        // above the bottom.
        QTest::newRow("monitor gone: far below the left")
            << QRect(-5000, 99999, 640, 400) << QList<QRect>{left} << QPoint(0, 640);
        // The nearer right screen takes it at 2560 = 1920 + 1280 − 640.
        QTest::newRow("far right: the nearest screen takes it")
            << QRect(9000, 100, 640, 400) << QList<QRect>{left, right} << QPoint(2560, 100);
        QTest::newRow("title bar above the top")
            << QRect(300, -200, 640, 400) << QList<QRect>{left} << QPoint(300, 0);
        QTest::newRow("only a sliver of the title bar shows")
            << QRect(-600, 50, 640, 400) << QList<QRect>{left} << QPoint(0, 50);
        QTest::newRow("larger than the screen: its top left corner shows")
            << QRect(-3000, 50, 2500, 1500) << QList<QRect>{left} << QPoint(0, 0);
        // With no screen listed, the position comes back unchanged.
        QTest::newRow("no screen known")
            << QRect(-5000, 99999, 640, 400) << QList<QRect>{} << QPoint(-5000, 99999);
    }

    void reachablePosition() {
        QFETCH(QRect, window);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, expected);
        QCOMPARE(ravaru::reachablePosition(window, screens), expected);
    }

    void fitsIntoWorkArea_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("expected");
        const QRect area(0, 0, 1280, 1024);
        // With no keys, the position is 10,10 and the size is the default passed in.
        QTest::newRow("missing keys: ten and the current size")
            << QByteArray() << area << QRect(10, 10, 640, 480);
        // A left edge past the right edge restarts at 0, whereas an overhang is pushed back: 1000
        // + 800 > 1280 gives 480 = 1280 − 800.
        QTest::newRow("left beyond the right edge")
            << QByteArray("Left=1500\nTop=20\nWidth=800\nHeight=300\n") << area << QRect(0, 20, 800, 300);
        QTest::newRow("overhanging right is moved back")
            << QByteArray("Left=1000\nTop=20\nWidth=800\nHeight=300\n") << area << QRect(480, 20, 800, 300);
        QTest::newRow("wider than the area is shrunk")
            << QByteArray("Left=100\nTop=20\nWidth=1280\nHeight=300\n") << area << QRect(0, 20, 1280, 300);
        QTest::newRow("top beyond the bottom edge")
            << QByteArray("Left=10\nTop=2000\nWidth=300\nHeight=300\n") << area << QRect(10, 0, 300, 300);
        // 900 + 300 > 1024 gives 724 = 1024 − 300.
        QTest::newRow("overhanging bottom is moved up")
            << QByteArray("Left=10\nTop=900\nWidth=300\nHeight=300\n") << area << QRect(10, 724, 300, 300);
        // A height above 1024 is cut to 1024 and the top moved to 0.
        QTest::newRow("taller than the area is shrunk")
            << QByteArray("Left=10\nTop=50\nWidth=300\nHeight=1100\n") << area << QRect(10, 0, 300, 1024);
        QTest::newRow("exactly fitting stays")
            << QByteArray("Left=480\nTop=724\nWidth=800\nHeight=300\n") << area << QRect(480, 724, 800, 300);
        // The top is kept below the panel at 30 and the height cut to 994.
        QTest::newRow("work area below a top panel") << QByteArray("Left=10\nTop=0\nWidth=300\nHeight=2000\n")
                                                     << QRect(0, 30, 1280, 994) << QRect(10, 30, 300, 994);
    }

    void fitsIntoWorkArea() {
        QFETCH(QByteArray, stored);
        QFETCH(QRect, workArea);
        QFETCH(QRect, expected);
        {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[frm_Lista]\n" + stored);
        }
        QCOMPARE(restorePositionAndSize(IniFile(m_path), QStringLiteral("frm_Lista"), {640, 480}, workArea),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestFormGeometry)
#include "test_form_geometry.moc"
