#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace ravaru::test {

// Runs `act` on the modal dialog that the next call opens, once it is active. A dialog that is
// still open when `act` returns (for example after a failed check) is cancelled, so that a
// broken test never hangs.
inline void onModalDialog(std::function<void(QDialog*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QFAIL("no modal dialog is open");
            return;
        }
        if (QTest::qWaitForWindowActive(dialog))
            act(dialog);
        else
            qWarning("the modal dialog did not become active");
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

template <typename T> T* child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

} // namespace ravaru::test
