/*
 * Builds the maintenance window, wires its buttons to operations and runs each operation on a
 * worker thread while the window keeps responding. Each button handler reads the path box on the
 * window's thread and hands start a function that calls the matching command with that path and
 * the shared WindowReport, which carries status, progress and message boxes back to this thread.
 * start disables the controls and keeps the thread in m_worker; workerFinished, run on the
 * window's thread when the thread ends, clears it, enables the controls and emits
 * operationFinished. While m_worker is set, closing, Escape and a second start are refused.
 */
#include "maint/upd_main_window.h"

#include "ui_upd_main_window.h"

#include "common/database_chooser.h"
#include "common/text_routines.h"
#include "maint/maint_commands.h"
#include "maint/maint_settings.h"
#include "maint/window_report.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QThread>

namespace ravaru {

Tfrm_Upd_Main::Tfrm_Upd_Main(const AppPaths& paths, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Upd_Main>()), m_paths(paths) {
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Ruvavo program adatbázis karbantartás V") + versionText());
    // The desktop theme's icon when the theme has one, otherwise the style's standard drive icon.
    const QIcon picture =
        QIcon::fromTheme(QStringLiteral("drive-harddisk"), style()->standardIcon(QStyle::SP_DriveHDIcon));
    m_ui->Image1->setPixmap(picture.pixmap(48, 48));
    // Created after setupUi, since it keeps the label and progress bar that setupUi builds; the
    // one report serves every operation the window runs.
    m_report = std::make_unique<WindowReport>(this, m_ui->Label2, m_ui->ProgressBar1);

    // Runs before initialDataFolder so that the path box starts from the rechecked paths.
    m_paths.recheckProgramFolder();
    m_ui->Edit1->setText(initialDataFolder(m_paths));

    connect(m_ui->Button7, &QPushButton::clicked, this, &Tfrm_Upd_Main::chooseStore);
    connect(m_ui->Button3, &QPushButton::clicked, this, &Tfrm_Upd_Main::runUpgrade);
    connect(m_ui->Button1, &QPushButton::clicked, this, &Tfrm_Upd_Main::runRebuild);
    connect(m_ui->Button2, &QPushButton::clicked, this, &QWidget::close);
    // Needs the button row that setupUi built, because the new button is placed relative to
    // Button1.
    addHistoryCheckButton();

    // Sized first so that rect() already has its final size; moving by the difference of the
    // centers puts the window's middle on the middle of the screen's available area.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// A plain wait would leave both threads blocked on each other; waiting 20 ms at a time with
// processEvents in between lets the report's blocking calls run here until the worker ends.
Tfrm_Upd_Main::~Tfrm_Upd_Main() {
    // The worker may be waiting for a message box that only this thread can show. Once it
    // has finished, the window's children (the worker among them) can go.
    while (m_worker && !m_worker->wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents();
}

void Tfrm_Upd_Main::closeEvent(QCloseEvent* event) {
    if (isRunning())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Tfrm_Upd_Main::reject() {
    if (!isRunning())
        QDialog::reject();
}

void Tfrm_Upd_Main::addHistoryCheckButton() {
    m_historyCheck = new QPushButton(QStringLiteral("Napló ellenőrzése"), this);
    m_historyCheck->setObjectName(QStringLiteral("btnNaplo"));
    m_historyCheck->setToolTip(QStringLiteral("Az előzmények láncolatának ellenőrzése"));
    // indexOf gives Button1's place in the row, so +1 puts the new button right behind it.
    m_ui->layButtons->insertWidget(m_ui->layButtons->indexOf(m_ui->Button1) + 1, m_historyCheck);
    connect(m_historyCheck, &QPushButton::clicked, this, [this] {
        // The path is read here on the window's thread when the button is clicked and copied into
        // the closure, so the worker never touches the path box.
        const QString path = m_ui->Edit1->text();
        start([path](OperationReport& report) { runHistoryCheckCommand(path, report); });
    });
}

void Tfrm_Upd_Main::chooseStore() {
    const DatabaseList list = maintenanceDatabaseList(m_paths);
    const int chosen =
        chooseDatabase(list.names, list.entries, QStringLiteral("Ruvavo program adatbázis választás"), this,
                       FolderCheck::Always);
    // A negative or out-of-range choice leaves the path box unchanged; otherwise it takes field 2
    // of the chosen entry, split at ';'.
    if (chosen >= 0 && chosen < list.entries.size())
        m_ui->Edit1->setText(field(QStringLiteral(";"), list.entries.at(chosen), 2));
}

void Tfrm_Upd_Main::runUpgrade() {
    const QString path = m_ui->Edit1->text();
    start([path](OperationReport& report) { runUpgradeCommand(path, report); });
}

void Tfrm_Upd_Main::runRebuild() {
    const QString path = m_ui->Edit1->text();
    start([path](OperationReport& report) { runRebuildCommand(path, report); });
}

void Tfrm_Upd_Main::start(const std::function<void(OperationReport&)>& operation) {
    // A second start while one runs is dropped, so at most one worker exists at a time.
    if (isRunning())
        return;
    setControlsEnabled(false);
    // The closure holds a raw pointer to the report; this works because the destructor waits for
    // the thread before the unique_ptr member is destroyed.
    m_worker = QThread::create([operation, report = m_report.get()] { operation(*report); });
    m_worker->setParent(this);
    // finished is emitted on the worker thread and the window lives on the GUI thread, so
    // workerFinished runs queued on the window's thread.
    connect(m_worker, &QThread::finished, this, &Tfrm_Upd_Main::workerFinished);
    m_worker->start();
}

void Tfrm_Upd_Main::workerFinished() {
    // deleteLater, since the thread object is still delivering finished; m_worker is cleared
    // before operationFinished fires, so isRunning is already false for its receivers.
    m_worker->deleteLater();
    m_worker = nullptr;
    setControlsEnabled(true);
    Q_EMIT operationFinished();
}

void Tfrm_Upd_Main::setControlsEnabled(bool enabled) {
    // Includes m_historyCheck, which the constructor created before any operation could start, so
    // it is never null here.
    for (QWidget* widget : {static_cast<QWidget*>(m_ui->Edit1), static_cast<QWidget*>(m_ui->Button7),
                            static_cast<QWidget*>(m_ui->Button3), static_cast<QWidget*>(m_ui->Button1),
                            static_cast<QWidget*>(m_ui->Button2), static_cast<QWidget*>(m_historyCheck)})
        widget->setEnabled(enabled);
}

} // namespace ravaru
