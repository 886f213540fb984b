#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace ravaru {

struct AppPaths;
class IniFile;
struct TBeall;

// The Database list: keys ConStr1 … ConStr25 of section Adatbazis, each "name;folder;".
inline constexpr int kMaxDatabaseEntries = 25;
QString databaseSection();            // "Adatbazis"
QString databaseEntryKey(int number); // "ConStr" followed by the number

struct DatabaseList {
    QStringList names;   // field 1 of every entry
    QStringList entries; // the entries as written, in key order
};

// Reads the non-empty entries of the Database list in key order; gaps in the numbering are skipped.
DatabaseList readDatabaseList(const IniFile& ini);

// Title of the database chooser at start-up.
QString databaseChooserTitle();

// Shows the entry names and returns the index of the chosen entry, or -1.
using DatabaseChooser =
    std::function<int(const QStringList& names, const QStringList& entries, const QString& title)>;

// Makes a default data folder ready to be opened (creates it with a complete store).
using FolderPreparer = std::function<void(const QString& folder)>;

enum class DatabaseChoice { Chosen, Cancelled };

// Brings the Database list into shape: an older installation's single Utvonal key becomes
// ConStr1; a list without ConStr1 receives the two default entries of `paths`, and
// `prepareDefaultFolder` is called for each folder so written. Errors of the preparation are not
// reported here: opening the folder later reports them.
void prepareDatabaseList(const IniFile& ini, const AppPaths& paths,
                         const FolderPreparer& prepareDefaultFolder);

// The start-up read: prepares the Database list, lets the user choose an entry through `choose`,
// sets the data folder of `record` and reads every other setting into it.
//
// On Cancelled nothing after the choice has been read: `record` keeps its data folder empty and
// its initial values, and the caller must not call writeSettings() in this run, or those empty
// values would replace the stored ones.
//
// Throws AppError when the migration or the default entries cannot be written.
// The folder defaults come from the settings folder of `paths`.
DatabaseChoice readSettingsAndChooseDatabase(const IniFile& ini, const AppPaths& paths, TBeall& record,
                                             const DatabaseChooser& choose,
                                             const FolderPreparer& prepareDefaultFolder);

// Writes the persisted settings of `record` at shutdown, the main window's bounds from
// `mainWindow` (left, top, width, height). The Database list is not written.
// Throws AppError at the first key that cannot be written; the keys after it are not written.
void writeSettings(const IniFile& ini, const TBeall& record, const QRect& mainWindow);

} // namespace ravaru
