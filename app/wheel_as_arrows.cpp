/*
 * Turns vertical wheel events into a synthesized Up or Down press and release sent to the focused
 * widget. Events that are not wheel events, come from non-widgets, or have no vertical turn pass
 * on unchanged.
 */
#include "app/wheel_as_arrows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace ravaru {

bool WheelAsArrows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta == 0)
        return QObject::eventFilter(watched, event);
    QWidget* target = QApplication::focusWidget();
    // With no focused widget the turn is swallowed rather than reaching the widget under the
    // pointer.
    if (!target)
        return true;
    const int key = delta > 0 ? Qt::Key_Up : Qt::Key_Down;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    return true;
}

} // namespace ravaru
