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
        QTest::addColumn<QString>("desktopEntry");
        QTest::newRow("Ravaru") << false << "Zedaruviduv"
                                << "hu.ravaru.Ravaru";
        QTest::newRow("Karbantarto") << true << "Ruvavo - adatbázis karbantartás"
                                     << "hu.ravaru.Karbantarto";
    }

    void namesTheProgramNotItsTitles() {
        QFETCH(bool, maintenanceTool);
        QFETCH(QString, applicationTitle);
        QFETCH(QString, desktopEntry);
        if (maintenanceTool)
            identifyMaintenanceTool();
        else
            identifyRegistryProgram();
        QCOMPARE(QGuiApplication::applicationName(), applicationTitle); // the X11 window class
        // The installed desktop entry (packaging/<entry>.desktop), the application id on Wayland.
        QCOMPARE(QGuiApplication::desktopFileName(), desktopEntry);
        // No display name of its own: it follows the application name, and Qt appends nothing
        // to the window titles.
        QGuiApplication::setApplicationName(QStringLiteral("próba"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("próba"));
    }
};

QTEST_MAIN(TestProgramIdentity)
#include "test_program_identity.moc"
