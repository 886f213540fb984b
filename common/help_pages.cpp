/*
 * Picks the help folder: "help" beside the program when it is a directory, else share/ravaru/help
 * one level above the program folder.
 */
#include "common/help_pages.h"

#include <QDir>
#include <QFileInfo>

namespace ravaru {

QString helpFolder(const QString& programFolder) {
    const QString beside = programFolder + QStringLiteral("/help");
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/ravaru/help"));
}

} // namespace ravaru
