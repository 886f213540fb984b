/*
 * Finds the program folder, the machine-wide data folder and the documents folder, each with
 * forward slashes and a cleaned path. It then picks the settings folder: the program folder when
 * it already holds Ravaru.ini, otherwise a Ravaru subfolder of the common data folder. Environment
 * variables override the program and common folders. The choice lives in one static AppPaths,
 * which recheckProgramFolder can later switch to the program folder.
 */
#include "common/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ravaru {

namespace {

// Empty input returns empty, which the callers treat as not set.
QString cleanFolder(const QString& folder) {
    if (folder.isEmpty())
        return {};
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

QString environmentFolder(const char* name) {
    return cleanFolder(qEnvironmentVariable(name));
}

bool holdsSettingsFile(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder + QLatin1Char('/') + settingsFileName()).isFile();
}

} // namespace

QString settingsFileName() {
    return QStringLiteral("Ravaru.ini");
}

QString programFolder() {
    const QString overridden = environmentFolder("RAVARU_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return overridden;
    // Without a QCoreApplication, the folder of /proc/self/exe is used instead, with symlinks
    // resolved and the last path section dropped.
    if (QCoreApplication::instance())
        return cleanFolder(QCoreApplication::applicationDirPath());
    return cleanFolder(
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2));
}

QString commonDataFolder() {
    const QString overridden = environmentFolder("RAVARU_COMMON_DIR");
    if (!overridden.isEmpty())
        return overridden;
    const QFileInfo machineWide(QStringLiteral("/var/lib/ravaru"));
    // Used only when it exists and this user may write to it.
    if (machineWide.isDir() && machineWide.isWritable())
        return machineWide.filePath();
    return cleanFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString documentsFolder() {
    return cleanFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

AppPaths AppPaths::locate() {
    AppPaths paths;
    paths.programFolder = ravaru::programFolder();
    paths.settingsFolder = holdsSettingsFile(paths.programFolder)
                               ? paths.programFolder
                               : commonDataFolder() + QStringLiteral("/Ravaru");
    paths.settingsFile = paths.settingsFolder + QLatin1Char('/') + settingsFileName();
    return paths;
}

// Only ever switches to the program folder, never back.
void AppPaths::recheckProgramFolder() {
    if (!holdsSettingsFile(programFolder))
        return;
    settingsFolder = programFolder;
    settingsFile = programFolder + QLatin1Char('/') + settingsFileName();
}

AppPaths& appPaths() {
    static AppPaths paths;
    return paths;
}

} // namespace ravaru
