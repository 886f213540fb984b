#pragma once
// Drives the maintenance tool's real window: types the store into the path box, clicks a
// button and waits until the operation has returned; message boxes go through ui() in
// scripted mode and come back as its log.

#include "common/app_paths.h"
#include "common/user_interaction.h"
#include "maint/upd_main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace ravaru::test {

class ToolWindow {
public:
    ToolWindow() : m_window(std::make_unique<Tfrm_Upd_Main>(AppPaths::locate())) {
        QObject::connect(bar(), &QProgressBar::valueChanged, [this](int value) { progress.append(value); });
        m_window->show();
    }

    Tfrm_Upd_Main& window() { return *m_window; }
    QLineEdit* pathBox() { return m_window->findChild<QLineEdit*>(QStringLiteral("Edit1")); }
    QProgressBar* bar() { return m_window->findChild<QProgressBar*>(QStringLiteral("ProgressBar1")); }
    QPushButton* button(const char* name) {
        return m_window->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Clicks "Button3" (upgrade) or "Button1" (rebuild) on `path`; returns what ui() was shown.
    QStringList run(const char* buttonName, const QString& path) {
        pathBox()->clear();
        QTest::keyClicks(pathBox(), path);
        ui().takeLog(); // the log returned holds this run's messages only
        progress.clear();
        QSignalSpy finished(m_window.get(), &Tfrm_Upd_Main::operationFinished);
        QTest::mouseClick(button(buttonName), Qt::LeftButton);
        if (!finished.wait(300000))
            return {QStringLiteral("the operation did not finish")};
        return ui().takeLog();
    }

    QList<int> progress; // every value the progress bar took

private:
    std::unique_ptr<Tfrm_Upd_Main> m_window;
};

// The progress bar values of a run that counts `steps` up from its start and returns to it.
inline QList<int> countedSteps(int steps) {
    QList<int> values;
    for (int v = 2; v <= steps + 1; ++v)
        values.append(v);
    values.append(1);
    return values;
}

} // namespace ravaru::test
