#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace ravaru {

// One file to be stored: its name inside the archive ("/" between folders) and where it is read from.
struct ZipEntrySource {
    QString name;
    QString path;
};

// Fraction done, 0 to 1.
using ArchiveProgress = std::function<void(double)>;

// The limits of a ZIP file without ZIP64 extensions.
inline constexpr qint64 kZipMaxEntries = 65535;
inline constexpr qint64 kZipMaxBytes = 0xFFFFFFFFLL;

// Every file of `folder` and its subfolders, hidden ones included, named relative to the folder,
// sorted by name. Files whose absolute path is in `skip` are left out (the archive itself, files
// that are stored otherwise).
QVector<ZipEntrySource> folderEntries(const QString& folder, const QStringList& skip = {});

// Writes a new archive at `zipPath` (an existing file is replaced) with every entry, deflated at
// level 9, without ZIP64 extensions, and flushes it to disk. The file appears only when complete.
// Throws AppError with the reason on any failure.
void writeZip(const QString& zipPath, const QVector<ZipEntrySource>& entries,
              const ArchiveProgress& progress = {});

// Extracts every file entry of the archive below `targetFolder`, creating subfolders. Entries
// whose names leave the folder are refused. Throws AppError with the reason.
void extractZip(const QString& zipPath, const QString& targetFolder, const ArchiveProgress& progress = {});

// Entry names of an archive, in stored order. Throws AppError when it cannot be read.
QStringList zipEntryNames(const QString& zipPath);

} // namespace ravaru
