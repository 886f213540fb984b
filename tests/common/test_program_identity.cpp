// How the two programs name themselves to the desktop, and that their window titles stay the
// forms' own.
#include "common/program_identity.h"

#include <QGuiApplication>
#include <QtTest>

using namespace ravaru;

class TestProgramIdentity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesTheProgramNotItsTitles_data() {
        QTest::addColumn<bool>("maintenanceTool");
        QTest::addColumn<QString>("applicationTitle");
        QTest::newRow("Ravaru") << false << "Zedaruviduv";
        QTest::newRow("Karbantarto") << true << "Ruvavo - adatbázis karbantartás";
    }

    void namesTheProgramNotItsTitles() {
        QFETCH(bool, maintenanceTool);
        QFETCH(QString, applicationTitle);
        if (maintenanceTool)
            identifyMaintenanceTool();
        else
            identifyRegistryProgram();
        QCOMPARE(QGuiApplication::applicationName(), applicationTitle); // the X11 window class
        QCOMPARE(QGuiApplication::desktopFileName(), applicationTitle);
        // No display name of its own: it follows the application name, and Qt appends nothing
        // to the window titles.
        QGuiApplication::setApplicationName(QStringLiteral("próba"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("próba"));
    }
};

QTEST_MAIN(TestProgramIdentity)
#include "test_program_identity.moc"
