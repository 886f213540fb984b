#pragma once

#include "common/app_paths.h"

#include <QDialog>
#include <QPushButton>

#include <functional>
#include <memory>

class QThread;

namespace Ui {
class Tfrm_Upd_Main;
}

namespace ravaru {

class OperationReport;
class WindowReport;

// The maintenance tool's one window: the path box of the store to work on, the database
// choice, the schema upgrade and the index rebuild, a status line and a progress bar.
//
// An operation runs on a worker thread with a connection of its own, so that the window
// keeps drawing its progress; meanwhile the buttons and the path box are disabled and the
// window does not close. Message boxes are shown by the window's thread, and the operation
// waits for them.
class Tfrm_Upd_Main : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_Upd_Main(const AppPaths& paths, QWidget* parent = nullptr);
    ~Tfrm_Upd_Main() override;

    static QString versionText() { return QStringLiteral("17.0.0.207"); }
    bool isRunning() const { return m_worker != nullptr; }

Q_SIGNALS:
    // An operation has returned and the window is idle again.
    void operationFinished();

protected:
    // Neither closing nor Escape ends the program while an operation runs.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // What the buttons run (their object names stay Button7, Button3 and Button1; Button2 closes).
    void chooseStore(); // fills the path box from the database choice
    void runUpgrade();  // brings the store in the path box to the current layout
    void runRebuild();  // rebuilds the indexes of the store in the path box
    // "Napló ellenőrzése" (btnNaplo), below "3. Karbantartás": checks the change history's chain.
    void addHistoryCheckButton();

    void start(const std::function<void(OperationReport&)>& operation);
    void workerFinished();
    void setControlsEnabled(bool enabled);

    std::unique_ptr<Ui::Tfrm_Upd_Main> m_ui;
    AppPaths m_paths;
    std::unique_ptr<WindowReport> m_report;
    QThread* m_worker = nullptr; // a child of the window, deleted when it has finished
    QPushButton* m_historyCheck = nullptr;
};

} // namespace ravaru
