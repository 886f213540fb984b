#pragma once

#include "tools/archive/archive_zip.h"

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

namespace ravaru {

class CommandHost;

// The proposed name of today's archive: yyyymmdd.zip.
QString proposedArchiveName();

// Runs `work` beside the window's thread while a progress window shows how far it got; the window
// keeps being drawn. Rethrows what `work` threw.
void runWithProgress(const QString& label, const std::function<void(const ArchiveProgress&)>& work,
                     QWidget* parent);

// The main window's archive: asks for the file in the settings folder's Archiv folder and packs the
// data folder of the run into it. True when an archive was written; the last archive date is then
// today. Errors are shown to the user.
bool archiveDataFolder(QWidget* parent);

// The close-time question: when the last archive is 5 or more days old, offers to archive now.
bool archiveIsDue(const QDate& lastArchive, const QDate& today);
void offerArchiveAtClose(QWidget* parent);

// Adds "Adatbázis archiválása" to the window.
void addArchiveCommands(CommandHost& host);

} // namespace ravaru
