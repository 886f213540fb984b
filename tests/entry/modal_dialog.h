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

// Types the text into the widget key by key; unlike QTest::keyClicks it takes any letter.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 32 && c.unicode() < 127)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The object names of the widgets that Tab visits, starting at the focused one; a widget that
// takes several Tabs (the sections of a date picker) counts once.
inline QStringList tabOrder(int count) {
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int presses = 0; order.size() < count && presses < 10 * count; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget()->objectName() != order.last())
            order.append(QApplication::focusWidget()->objectName());
    }
    return order;
}

template <typename T> T* child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

} // namespace ravaru::test
