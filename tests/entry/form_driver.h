#pragma once

// Helpers of the entry tests that walk a form's widgets; dialogs are answered through
// tests/fixtures/modal_dialogs.h.
#include "tests/fixtures/modal_dialogs.h"

#include <QApplication>
#include <QtTest>

namespace ravaru::test {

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
