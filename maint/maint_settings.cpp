/*
 * Reads the maintenance tool's starting data folder and its database list from the settings file,
 * never writing it.
 */
#include "maint/maint_settings.h"

#include "common/app_paths.h"
#include "common/ini_file.h"
#include "common/text_routines.h"

namespace ravaru {

QString initialDataFolder(const AppPaths& paths) {
    const IniFile ini(paths.settingsFile);
    QString folder = ini.readString(QStringLiteral("Database"), QStringLiteral("Path"));
    if (folder.isEmpty())
        folder = field(QStringLiteral(";"), ini.readString(databaseSection(), databaseEntryKey(1)), 2);
    if (folder.isEmpty())
        folder = paths.testDataFolder();
    return folder;
}

DatabaseList maintenanceDatabaseList(const AppPaths& paths) {
    return readDatabaseList(IniFile(paths.settingsFile));
}

} // namespace ravaru
