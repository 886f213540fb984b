/*
 * Passes an operation's progress and messages from the worker thread to the window's thread.
 * Widget updates go through post, which queues them and returns at once; message boxes and the
 * folder choice go through wait, which blocks the caller until the window's thread has run them,
 * or runs them directly when already on that thread. Both do nothing once the window is gone,
 * since m_window is a QPointer.
 */
#include "maint/window_report.h"

#include "common/user_interaction.h"

#include <QLabel>
#include <QProgressBar>
#include <QThread>

namespace ravaru {

WindowReport::WindowReport(QWidget* window, QLabel* status, QProgressBar* progress)
    : m_window(window), m_status(status), m_progress(progress) {}

template <typename F> void WindowReport::post(F&& update) {
    if (m_window)
        QMetaObject::invokeMethod(m_window, std::forward<F>(update), Qt::QueuedConnection);
}

template <typename F> void WindowReport::wait(F&& call) {
    if (!m_window)
        return;
    // A BlockingQueuedConnection to an object on the calling thread would deadlock, so on the
    // window's own thread the call runs directly.
    if (QThread::currentThread() == m_window->thread())
        call();
    else
        QMetaObject::invokeMethod(m_window, std::forward<F>(call), Qt::BlockingQueuedConnection);
}

void WindowReport::setStatus(const QString& text) {
    post([label = m_status, text] { label->setText(text); });
}

void WindowReport::setProgressMaximum(int maximum) {
    post([bar = m_progress, maximum] { bar->setMaximum(maximum); });
}

void WindowReport::stepProgress() {
    // Capped at the maximum, so extra steps leave the bar full instead of going past it.
    post([bar = m_progress] { bar->setValue(std::min(bar->value() + 1, bar->maximum())); });
}

void WindowReport::resetProgress() {
    post([label = m_status, bar = m_progress] {
        label->clear();
        bar->setValue(bar->minimum());
    });
}

void WindowReport::showError(const QString& text) {
    wait([text] { ui().showError(text); });
}

void WindowReport::showMessage(const QString& text) {
    wait([text] { ui().showMessage(text); });
}

QString WindowReport::chooseFolder(const QString& title) {
    QString folder;
    // Capturing folder by reference holds only because wait blocks until the call has run; with no
    // window it stays empty.
    wait([title, &folder] { folder = ui().folderName(title); });
    return folder;
}

} // namespace ravaru
