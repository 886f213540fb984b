/*
 * Rebuilds the indexes of a fixed list of twelve tables in order, reporting progress per table and
 * going on past any table whose rebuild throws DbError.
 */
#include "maint/index_rebuild.h"

#include "common/app_error.h"
#include "data/schema.h"
#include "maint/operation_report.h"
#include "maint/table_indexes.h"

namespace ravaru {

const QStringList& rebuildOrder() {
    static const QStringList order{
        QStringLiteral("beallit"),     QStringLiteral("statusz"), QStringLiteral("csoport"),
        QStringLiteral("felhasznalo"), QStringLiteral("ravaru"),  QStringLiteral("irsz"),
        QStringLiteral("munkaszam"),   QStringLiteral("projekt"), QStringLiteral("tipus"),
        QStringLiteral("tulajdonos"),  QStringLiteral("ugyfel"),  QStringLiteral("vkod")};
    return order;
}

void rebuildIndexes(OperationReport& report) {
    // One step more than there are tables, because one step is taken before the first table; with
    // the twelve tables the maximum is 13.
    report.setProgressMaximum(rebuildOrder().size() + 1);
    report.stepProgress();
    for (const QString& name : rebuildOrder()) {
        report.setStatus(QStringLiteral("Index készítés: ") + name);
        try {
            rebuildTableIndexes(*schema::table(name));
        } catch (const DbError& e) {
            // Only DbError is caught here; any other exception leaves the loop and reaches the
            // caller.
            report.showError(QStringLiteral("Ismeretlen hiba: %1\n%2").arg(name, e.message()));
        }
        report.stepProgress();
    }
    report.showMessage(QStringLiteral("Indexek újraépítése kész."));
}

} // namespace ravaru
