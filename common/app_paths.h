#pragma once

#include <QString>

namespace ravaru {

// Where the program looks for its settings. Every path uses "/" and has no trailing "/".
//
// The environment can redirect the folders, so that tests never touch a real installation:
// RAVARU_PROGRAM_DIR stands for the folder of the executable, RAVARU_COMMON_DIR for the
// machine-wide data folder.

// Name of the settings file, in the program folder or in the settings folder.
QString settingsFileName();

// Folder of the running executable, with its letter case kept (file names are case-sensitive).
QString programFolder();

// The machine-wide data folder: $RAVARU_COMMON_DIR; else /var/lib/ravaru when it exists and this
// user may write there; else the user's own data folder. Empty when none can be determined.
QString commonDataFolder();

// The user's documents folder; empty when it cannot be determined.
QString documentsFolder();

// The folders fixed once at program start.
struct AppPaths {
    QString programFolder;
    QString settingsFolder; // the program folder when it holds the settings file
    QString settingsFile;

    // Computes the folders; creates nothing.
    static AppPaths locate();

    // The main window's check at its creation: a settings file that has appeared in the program
    // folder since the start is used from then on.
    void recheckProgramFolder();

    // Default places inside the settings folder.
    QString testDataFolder() const { return settingsFolder + QStringLiteral("/Data"); }
    QString liveDataFolder() const { return settingsFolder + QStringLiteral("/Data_eles"); }
    QString archiveFolder() const { return settingsFolder + QStringLiteral("/Archiv"); }
    QString htmlFolder() const { return settingsFolder + QStringLiteral("/Html"); }
};

// The process-wide record, filled by the program's entry with AppPaths::locate().
AppPaths& appPaths();

} // namespace ravaru
