/*
 * Prepares a temporary program folder whose settings file names one store and a given year, and
 * switches the process to it. The constructor writes the settings file into the folder. activate()
 * then sets the environment variables and rebuilds the process-wide paths and settings from them,
 * so code reading appPaths() or beall() afterwards sees this folder. The folder is removed
 * together with the object.
 */
#include "bench/program_folder.h"

#include "common/app_paths.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/ini_file.h"

namespace ravaru::bench {

ProgramFolder::ProgramFolder(const QString& storeLocation, int year) {
    const IniFile ini(m_dir.path() + QLatin1Char('/') + settingsFileName());
    const QString defaults = QStringLiteral("Alapertek");
    // The database entry holds a name, the store location and a trailing semicolon.
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"),
                    QStringLiteral("Teljesítménymérés;") + storeLocation + QLatin1Char(';'));
    ini.writeInteger(defaults, QStringLiteral("Ev"), year);
    ini.writeInteger(defaults, QStringLiteral("TeljesKep"), 0);
    ini.writeInteger(defaults, QStringLiteral("Bal"), 0);
    ini.writeInteger(defaults, QStringLiteral("Felul"), 0);
    ini.writeInteger(defaults, QStringLiteral("Szeles"), 1280);
    ini.writeInteger(defaults, QStringLiteral("Magas"), 900);
    ini.writeInteger(defaults, QStringLiteral("Betumeret"), 9);
    // Archived today: closing the window asks nothing.
    ini.writeDate(QStringLiteral("Archiv"), QStringLiteral("MentesDatum"), Clock::today());
}

// The environment variables must be set before AppPaths::locate() runs, because the paths are
// rebuilt from them.
void ProgramFolder::activate() const {
    qputenv("RAVARU_PROGRAM_DIR", m_dir.path().toUtf8());
    qputenv("RAVARU_COMMON_DIR", (m_dir.path() + QStringLiteral("/common")).toUtf8());
    qputenv("RAVARU_NO_SPLASH", "1");
    appPaths() = AppPaths::locate();
    // Replaces the process-wide settings with a freshly constructed object.
    beall() = TBeall();
}

} // namespace ravaru::bench
