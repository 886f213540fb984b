#include "maint/maint_commands.h"

#include "common/app_error.h"
#include "common/store_lock.h"
#include "data/history.h"
#include "data/history_chain.h"
#include "maint/index_rebuild.h"
#include "maint/maint_store.h"
#include "maint/operation_report.h"
#include "maint/schema_upgrade.h"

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

} // namespace

QString storeInUseText(const QString& storeName) {
    return QStringLiteral("A következő file nem törölhető, valószínüleg használatban van:\n") + storeName;
}

void runUpgradeCommand(const QString& pathText, OperationReport& report) {
    if (!openStore(pathText, Command::Upgrade, report))
        return;
    try {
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
    runRebuildCommand(pathText, report);
}

void runRebuildCommand(const QString& pathText, OperationReport& report) {
    if (!openStore(pathText, Command::Rebuild, report))
        return;
    try {
        rebuildIndexes(report);
    } catch (const std::exception& e) {
        const auto* appError = dynamic_cast<const AppError*>(&e);
        report.showError(appError ? appError->message() : QString::fromLocal8Bit(e.what()));
    }
    finish(report);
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
