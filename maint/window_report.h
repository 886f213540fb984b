#pragma once

#include "maint/operation_report.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QWidget;

namespace ravaru {

// Shows an operation's progress in the window's status line and progress bar and its
// messages through ui(). Called from the worker thread: the widget updates are posted to the
// window's thread, and the message calls wait there until the user has closed the box.
class WindowReport : public OperationReport {
public:
    WindowReport(QWidget* window, QLabel* status, QProgressBar* progress);

    void setStatus(const QString& text) override;
    void setProgressMaximum(int maximum) override;
    void stepProgress() override;
    void resetProgress() override;
    void showError(const QString& text) override;
    void showMessage(const QString& text) override;
    QString chooseFolder(const QString& title) override;

private:
    template <typename F> void post(F&& update);
    template <typename F> void wait(F&& call);

    QPointer<QWidget> m_window;
    QLabel* m_status;
    QProgressBar* m_progress;
};

} // namespace ravaru
