#include "maint/maint_commands.h"

#include "common/app_error.h"
#include "common/store_lock.h"
#include "data/history.h"
#include "data/history_chain.h"
#include "data/schema.h"
#include "data/store.h"
#include "maint/index_rebuild.h"
#include "maint/maint_store.h"
#include "maint/operation_report.h"
#include "maint/paradox_import.h"
#include "maint/schema_upgrade.h"
#include "maint/store_integrity.h"

#include <QFile>
#include <QFileInfo>

namespace ravaru {

namespace {

enum class Command { Upgrade, Rebuild };

// Opens Kdb1 on the store; reports and returns false when that is not possible.
bool openStore(const QString& pathText, Command command, OperationReport& report) {
    const DbLocation location = DbLocation::parse(pathText);
    if (!location.exists()) {
        report.showError(missingFolderText());
        return false;
    }
    try {
        openMaintenanceStore(location);
        return true;
    } catch (const StoreInUseError& e) {
        report.showError(command == Command::Rebuild ? storeInUseText(location.displayName()) : e.message());
    } catch (const AppError& e) {
        report.showError(e.message());
    }
    return false;
}

void finish(OperationReport& report) {
    closeMaintenanceStore();
    report.resetProgress();
}

// Whether a database on a server holds no table at all. A server that cannot be reached
// says nothing here: the upgrade reports it when it opens the store.
bool isEmptyServerDatabase(const DbLocation& location) {
    try {
        Connection::open(kMaintConnection, location, schema::dateColumns(), StoreLockMode::Exclusive);
        const bool empty = storeTables(kMaintConnection).isEmpty();
        closeMaintenanceStore();
        return empty;
    } catch (const AppError&) {
        closeMaintenanceStore();
        return false;
    }
}

// The Paradox folder whose tables become the new store: a folder that holds Paradox tables
// and no store file of its own, or for an empty server database the folder the user
// chooses. Empty when there is nothing to import.
QString paradoxSource(const DbLocation& location, OperationReport& report) {
    if (location.backend == Backend::Sqlite)
        return location.exists() && !QFileInfo::exists(location.storeFile) &&
                       holdsParadoxRegistry(location.folder)
                   ? location.folder
                   : QString();
    if (!isEmptyServerDatabase(location))
        return {};
    const QString folder = report.chooseFolder(QStringLiteral("Az átveendő Paradox adatmappa"));
    if (folder.isEmpty())
        return {};
    if (!holdsParadoxRegistry(folder)) {
        report.showError(QStringLiteral("A mappában nincs Paradox iktatókönyv (ravaru.DB): %1").arg(folder));
        return {};
    }
    return folder;
}

// Creates the store from the Paradox tables of `folder`. A store that fails as a whole (not
// a single table) is removed again when it is a new file, so that the next run imports anew.
bool importIntoNewStore(const DbLocation& location, const QString& folder, OperationReport& report) {
    try {
        Connection::open(kMaintConnection, location, schema::dateColumns(), StoreLockMode::Exclusive);
        if (!storeTables(kMaintConnection).isEmpty())
            throw DbError(QStringLiteral("%1: az adatbázis már nem üres.").arg(location.displayName()));
        importParadoxFolder(folder, report);
        closeMaintenanceStore();
        return true;
    } catch (const AppError& e) {
        closeMaintenanceStore();
        if (location.backend == Backend::Sqlite) {
            QFile::remove(location.storeFile);
            QFile::remove(location.storeFile + QStringLiteral("-journal"));
        }
        report.showError(e.message());
        report.resetProgress();
        return false;
    }
}

// The index rebuild, after the integrity check unless the store was checked just before (the
// rebuild that follows an upgrade: a full check of a large store takes many seconds).
void rebuildStore(const QString& pathText, OperationReport& report, bool checkFirst) {
    if (!openStore(pathText, Command::Rebuild, report))
        return;
    try {
        if (checkFirst)
            checkStoreIntegrity();
        rebuildIndexes(report);
    } catch (const std::exception& e) {
        const auto* appError = dynamic_cast<const AppError*>(&e);
        report.showError(appError ? appError->message() : QString::fromLocal8Bit(e.what()));
    }
    finish(report);
}

} // namespace

QString storeInUseText(const QString& storeName) {
    return QStringLiteral("A következő file nem törölhető, valószínüleg használatban van:\n") + storeName;
}

void runUpgradeCommand(const QString& pathText, OperationReport& report) {
    const DbLocation location = DbLocation::parse(pathText);
    const QString paradoxFolder = paradoxSource(location, report);
    if (!paradoxFolder.isEmpty() && !importIntoNewStore(location, paradoxFolder, report))
        return;
    if (!openStore(pathText, Command::Upgrade, report))
        return;
    try {
        checkStoreIntegrity();
        upgradeSchema(report);
    } catch (const std::exception& e) {
        const auto* appError = dynamic_cast<const AppError*>(&e);
        report.showError(appError ? appError->message() : QString::fromLocal8Bit(e.what()));
        finish(report);
        return;
    }
    closeMaintenanceStore();
    report.showMessage(QStringLiteral("Verzióváltás kész"));
    report.resetProgress();
    rebuildStore(pathText, report, false);
}

void runRebuildCommand(const QString& pathText, OperationReport& report) {
    rebuildStore(pathText, report, true);
}

void runHistoryCheckCommand(const QString& pathText, OperationReport& report) {
    if (!openStore(pathText, Command::Rebuild, report))
        return;
    try {
        report.setStatus(QStringLiteral("Napló ellenőrzése"));
        if (!history::storeHasHistory(kMaintConnection)) {
            report.showError(QStringLiteral("Az adatbázisnak még nincs előzmény táblája (naplo); a "
                                            "Verzióváltás létrehozza."));
        } else {
            const history::ChainCheck check = history::verifyChain(kMaintConnection);
            if (check.intact())
                report.showMessage(history::chainReport(check));
            else
                report.showError(history::chainReport(check));
        }
    } catch (const std::exception& e) {
        const auto* appError = dynamic_cast<const AppError*>(&e);
        report.showError(appError ? appError->message() : QString::fromLocal8Bit(e.what()));
    }
    finish(report);
}

} // namespace ravaru
