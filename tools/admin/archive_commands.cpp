/*
 * Archives the current run's store into a ZIP file and offers to do so when the window closes.
 * archiveDataFolder asks for a target named after today's date, hands createArchive to
 * runWithProgress, which does the packing on a worker thread while a progress dialog polls how far
 * it got, and on success records today in the shared settings' mentesDatum. offerArchiveAtClose
 * reads that same date through archiveIsDue before asking. addArchiveCommands registers the
 * archive command and refreshes the window after a successful run.
 */
#include "tools/admin/archive_commands.h"

#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/db_location.h"
#include "common/user_interaction.h"
#include "data/command_host.h"
#include "tools/archive/archive_store.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>

namespace ravaru {

namespace {

const QString kArchiveError = QStringLiteral("Hiba az archiválás közben\r\n");

} // namespace

QString proposedArchiveName() {
    return Clock::today().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".zip");
}

void runWithProgress(const QString& label, const std::function<void(const ArchiveProgress&)>& work,
                     QWidget* parent) {
    // Shared with the worker: the worker writes the fraction done as a whole number out of 1000,
    // and the timer reads it on the window's thread. For example, a callback of 0.5 stores 500.
    std::atomic<int> permille{0};
    // Written only by the worker and read only after wait(), so the two threads never touch it at
    // the same time.
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work([&permille](double done) { permille = int(done * 1000); });
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // The range 0 to 1000 matches permille. An empty cancel text gives the dialog no cancel
    // button.
    QProgressDialog progress(label, QString(), 0, 1000, parent);
    progress.setWindowModality(Qt::WindowModal);
    // Work that finishes within 400 ms never shows the dialog.
    progress.setMinimumDuration(400);
    // With auto close and auto reset off, reaching 1000 neither hides the dialog nor sets it back
    // to 0 before the worker has returned.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop loop;
    QTimer tick;
    // Polls the worker's progress every 100 ms, so setValue is only ever called from the dialog's
    // own thread.
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] { progress.setValue(permille); });
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    tick.start(100);
    worker->start();
    // Paint and timer events keep running, but keys and clicks are held back, so no other command
    // can start while the work runs.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // wait() makes sure the thread has fully ended before unique_ptr destroys it and before
    // failure is read.
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}

bool archiveDataFolder(QWidget* parent) {
    const QString start = appPaths().archiveFolder();
    if (!QDir().mkpath(start)) {
        ui().showError(QStringLiteral("A mappa nem hozható létre: %1").arg(start));
        return false;
    }
    QString target =
        ui().saveFileName(QStringLiteral("Adatbázis mentése"), QStringLiteral("ZIP archívumok (*.zip)"),
                          start + QLatin1Char('/') + proposedArchiveName());
    if (target.isEmpty())
        return false;
    // A name typed without an extension gets ".zip": "mentes" becomes "mentes.zip", while
    // "mentes.old" is kept as typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".zip");
    const DbLocation location = DbLocation::parse(beall().adatbazis);
    try {
        runWithProgress(
            QStringLiteral("Archiválás…"),
            [&](const ArchiveProgress& progress) { createArchive(location, target, progress); }, parent);
    } catch (const AppError& e) {
        ui().showError(kArchiveError + e.message());
        return false;
    }
    // Reached only after a successful archive, so a failed or cancelled attempt leaves the archive
    // still due.
    beall().mentesDatum = Clock::today();
    return true;
}

bool archiveIsDue(const QDate& lastArchive, const QDate& today) {
    // A store that was never archived (invalid date) is always due. For example, 5 days after the
    // last archive it is due, and 4 days after it is not.
    return !lastArchive.isValid() || lastArchive.daysTo(today) >= 5;
}

void offerArchiveAtClose(QWidget* parent) {
    if (!archiveIsDue(beall().mentesDatum, Clock::today()))
        return;
    if (ui().ask(QStringLiteral("Az adatbázis több mint 5 napja nem lett archiválva. Archiváljam most?"),
                 QStringLiteral("Kérdés")))
        archiveDataFolder(parent);
}

void addArchiveCommands(CommandHost& host) {
    // The key comes from the current row, so after the refresh the window is positioned back on
    // the same record.
    host.addCommand("aArchiv", [&host] {
        // The store is copied with the engine's online backup, so the connection stays open.
        if (archiveDataFolder(host.dialogParent()))
            host.refreshAndReposition(host.currentKey());
    });
}

} // namespace ravaru
