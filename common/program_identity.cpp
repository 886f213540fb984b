#include "common/program_identity.h"

#include <QGuiApplication>
#include <QString>

namespace ravaru {

namespace {

void identify(const QString& applicationTitle) {
    QGuiApplication::setApplicationName(applicationTitle);
    QGuiApplication::setDesktopFileName(applicationTitle);
}

} // namespace

void identifyRegistryProgram() {
    identify(QStringLiteral("Zedaruviduv"));
}

void identifyMaintenanceTool() {
    identify(QStringLiteral("Ruvavo - adatbázis karbantartás"));
}

} // namespace ravaru
