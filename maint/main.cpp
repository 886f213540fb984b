#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Ruvavo - adatbázis karbantartás"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("frm_Upd_Main"));
    window.setWindowTitle(QStringLiteral("Ruvavo program adatbázis karbantartás V17.0.0.207"));
    window.show();
    return QApplication::exec();
}
