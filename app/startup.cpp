/*
 * Opens the registry's store at start-up and closes it at shutdown. startRegistry makes the HTML
 * folder, reads the settings and lets the caller choose a database. It then opens the connection,
 * fills an empty irsz table with postcodes, and copies two beallit values into the record. An
 * AppError in these store steps comes back as a Failed result with its message instead of
 * propagating. stopRegistry writes the settings before it closes the connection.
 */
#include "app/startup.h"

#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/connection.h"
#include "common/ini_file.h"
#include "common/sql.h"
#include "data/beallit_table.h"
#include "data/store.h"
#include "master/postcode_directory.h"

#include <QDir>

namespace ravaru {

namespace {

// Passed to the database choice as the way to prepare the default folder: the folder text is
// parsed as a location and handed to ensureStore.
void prepareDefaultFolder(const QString& folder) {
    ensureStore(DbLocation::parse(folder));
}

} // namespace

StartResult startRegistry(AppPaths& paths, TBeall& record, const DatabaseChooser& choose) {
    QDir().mkpath(paths.htmlFolder()); // an error here is of no consequence
    paths.recheckProgramFolder();

    const IniFile ini(paths.settingsFile);
    if (readSettingsAndChooseDatabase(ini, paths, record, choose, prepareDefaultFolder) ==
        DatabaseChoice::Cancelled)
        return {StartOutcome::Cancelled, {}};

    try {
        openStore(kRavaruConnection, DbLocation::parse(record.adatbazis));
        // A new store gets the postcode directory that fills in the towns of clients.
        if (Sql().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM irsz;"), 0) == 0)
            ensurePostcodes();
        const BeallitRow row = readBeallit(Sql());
        record.vanBelep = row.vanBelep;
        record.elvalaszto = row.elvalaszto;
    } catch (const AppError& e) {
        return {StartOutcome::Failed, e.message()};
    }
    if (!record.vanBelep) {
        record.rendszergazda = true;
        record.torzsSzerkeszt = true;
        record.felhasznalo = QStringLiteral("rendszergazda");
    }
    return {StartOutcome::Ready, {}};
}

void stopRegistry(const AppPaths& paths, const TBeall& record, const QRect& mainWindow) {
    writeSettings(IniFile(paths.settingsFile), record, mainWindow);
    Connection::close(kRavaruConnection);
}

} // namespace ravaru
