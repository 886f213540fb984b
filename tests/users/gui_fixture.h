// Helpers of the window tests of the login and the user list.
#pragma once

#include "common/app_paths.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <memory>

namespace ravaru::test {

// Points the settings file of the run into a temporary folder, where the forms keep their
// positions.
inline void useSettingsFolder(const QTemporaryDir& folder) {
    appPaths().settingsFolder = folder.path();
    appPaths().settingsFile = folder.filePath(QStringLiteral("Ravaru.ini"));
}

// Shows the window and waits until it is the active one, so that keys reach its focused control.
// The offscreen platform activates a window through a queued event.
inline bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitFor([window] { return window->isActiveWindow(); });
}

// Runs `step` on the modal dialog that the call which follows is about to show, once the dialog
// is the active window (so that keys reach its focused control); `step` gets nullptr when no
// dialog came. Keep the returned guard alive until that call returns: a step whose dialog never
// came is then dropped instead of running later.
template <typename Step> [[nodiscard]] std::unique_ptr<QObject> onModalDialog(Step step) {
    auto guard = std::make_unique<QObject>();
    QTimer::singleShot(0, guard.get(), [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && !showActive(dialog))
            dialog = nullptr;
        step(dialog);
    });
    return guard;
}

// Types the text key by key into the widget; letters beyond ASCII arrive as typed text.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// The background in the middle of the right end of a widget, where no text is drawn.
inline QColor backgroundAtRightEnd(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    return image.pixelColor(widget->width() - 8, widget->height() / 2);
}

} // namespace ravaru::test
