#pragma once

#include <QString>
#include <QTemporaryDir>

namespace ravaru::bench {

// A program folder whose Ravaru.ini has one Database-list entry, the store under test, and
// the shown year; the window opens at 1280 x 900 pixels. The environment of this process
// (and of programs it starts) points the registry program at it, without the splash window.
class ProgramFolder {
public:
    ProgramFolder(const QString& storeLocation, int year);
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path() const { return m_dir.path(); }
    // Points this process at the folder and resets the process-wide paths and settings.
    void activate() const;

private:
    QTemporaryDir m_dir;
};

} // namespace ravaru::bench
