// Helpers of the window tests of the login and the user list.
#pragma once

#include "common/app_paths.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace ravaru::test {

// Points the settings file of the run into a temporary folder, where the forms keep their
// positions.
inline void useSettingsFolder(const QTemporaryDir& folder) {
    appPaths().settingsFolder = folder.path();
    appPaths().settingsFile = folder.filePath(QStringLiteral("Ravaru.ini"));
}

// Runs `step` on the modal dialog that is about to be shown by the call that follows.
template <typename Step> void onModalDialog(Step step) {
    QTimer::singleShot(0, [step] { step(qobject_cast<QDialog*>(QApplication::activeModalWidget())); });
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
