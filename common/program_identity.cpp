/*
 * Gives each of the two programs its Qt application name and desktop file name through one shared
 * helper, so each program's windows are grouped under its own desktop entry.
 */
#include "common/program_identity.h"

#include <QGuiApplication>
#include <QString>

namespace ravaru {

namespace {

void identify(const QString& applicationTitle, const QString& desktopEntry) {
    QGuiApplication::setApplicationName(applicationTitle);
    QGuiApplication::setDesktopFileName(desktopEntry);
}

} // namespace

void identifyRegistryProgram() {
    identify(QStringLiteral("Zedaruviduv"), QStringLiteral("hu.ravaru.Ravaru"));
}

void identifyMaintenanceTool() {
    identify(QStringLiteral("Ruvavo - adatbázis karbantartás"), QStringLiteral("hu.ravaru.Karbantarto"));
}

} // namespace ravaru
