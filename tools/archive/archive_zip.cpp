/*
 * Packs a list of files into a new ZIP archive with libzip, lists an archive's entries, and
 * unpacks one into a folder. folderEntries turns a folder tree into sorted name and path pairs for
 * writeZip. writeZip checks every limit before touching the disk, then registers each file as a
 * deflate level 9 source; zip_close does the reading and writing itself and reports progress
 * through progressThunk. ZipHandle discards any archive still owned when an exception leaves, so
 * pending entries are dropped. zipEntryNames and extractZip open the archive read-only, and
 * extraction refuses names that resolve outside the target folder.
 */
#include "tools/archive/archive_zip.h"

#include "common/app_error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace ravaru {

namespace {

// Deleter for ZipHandle: zip_discard frees the archive without writing it, so an exception thrown
// before zip_close drops every added entry.
struct ZipCloser {
    void operator()(zip_t* archive) const {
        if (archive)
            zip_discard(archive);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

QString zipErrorText(zip_t* archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// zip_open fails before any archive exists, so only its integer code is available; it is wrapped
// in a zip_error_t for its text, and that struct must be finalized afterwards.
QString openErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Bridges libzip's C callback to the std::function; state points at writeZip's progress argument,
// which outlives zip_close, the only place the callback fires.
void progressThunk(zip_t*, double done, void* state) {
    (*static_cast<const ArchiveProgress*>(state))(done);
}

// fsync of a file or folder; an open failure returns quietly, so this never throws.
void flushToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QVector<ZipEntrySource> folderEntries(const QString& folder, const QStringList& skip) {
    // Skip paths are made absolute so they compare equal to the absolute paths the iterator
    // yields.
    QStringList skipped;
    for (const QString& path : skip)
        skipped << QFileInfo(path).absoluteFilePath();
    const QDir root(folder);
    QVector<ZipEntrySource> entries;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (skipped.contains(file.absoluteFilePath()))
            continue;
        // Names are relative to the root: folder /data and file /data/sub/a.txt give "sub/a.txt".
        entries.push_back({root.relativeFilePath(file.absoluteFilePath()), file.absoluteFilePath()});
    }
    // Sorting fixes the archive order, whatever order the file system lists entries in.
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntrySource& a, const ZipEntrySource& b) { return a.name < b.name; });
    return entries;
}

void writeZip(const QString& zipPath, const QVector<ZipEntrySource>& entries,
              const ArchiveProgress& progress) {
    // All limits are checked before the old archive is removed, so a refusal leaves it untouched.
    if (entries.size() > kZipMaxEntries)
        throw AppError(QStringLiteral("Túl sok fájl egy archívumhoz (legfeljebb %1).").arg(kZipMaxEntries));
    qint64 total = 0;
    for (const ZipEntrySource& entry : entries) {
        const QFileInfo file(entry.path);
        if (!file.isReadable())
            throw AppError(QStringLiteral("A fájl nem olvasható: %1").arg(entry.path));
        // The sum catches sets that only together pass the limit: two files of 2 GiB give
        // 4,294,967,296 bytes, one over kZipMaxBytes.
        total += file.size();
        if (total > kZipMaxBytes || file.size() > kZipMaxBytes)
            throw AppError(QStringLiteral("Az archívum nagyobb lenne 4 GB-nál."));
    }
    QFile::remove(zipPath); // an existing archive of this name is replaced
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive)
        throw AppError(QStringLiteral("%1: %2").arg(zipPath, openErrorText(code)));
    for (const ZipEntrySource& entry : entries) {
        zip_source_t* source =
            zip_source_file(archive.get(), QFile::encodeName(entry.path).constData(), 0, -1);
        if (!source)
            throw AppError(QStringLiteral("%1: %2").arg(entry.path, zipErrorText(archive.get())));
        const zip_int64_t index = zip_file_add(archive.get(), entry.name.toUtf8().constData(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // A source that zip_file_add refused still belongs to the caller and is freed here; after
        // success the archive owns it.
        if (index < 0) {
            zip_source_free(source);
            throw AppError(QStringLiteral("%1: %2").arg(entry.name, zipErrorText(archive.get())));
        }
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0)
            throw AppError(zipErrorText(archive.get()));
    }
    // Registered after all entries, it fires about every 1% of the work done by zip_close.
    if (progress)
        zip_register_progress_callback_with_state(archive.get(), 0.01, progressThunk, nullptr,
                                                  const_cast<ArchiveProgress*>(&progress));
    // The real writing happens here; on failure the handle still owns the archive and the deleter
    // discards it.
    if (zip_close(archive.get()) < 0)
        throw AppError(zipErrorText(archive.get())); // the handle still owns the archive: discarded
    // A successful zip_close has already freed the archive, so the handle must not discard it
    // again.
    archive.release();
    flushToDisk(zipPath);
    // The parent folder is synced too, so the new directory entry survives a crash as well as the
    // file's data.
    flushToDisk(QFileInfo(zipPath).absolutePath());
}

QStringList zipEntryNames(const QString& zipPath) {
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code));
    if (!archive)
        throw AppError(QStringLiteral("%1: %2").arg(zipPath, openErrorText(code)));
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(i), 0));
    return names;
}

void extractZip(const QString& zipPath, const QString& targetFolder, const ArchiveProgress& progress) {
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code));
    if (!archive)
        throw AppError(QStringLiteral("%1: %2").arg(zipPath, openErrorText(code)));
    const QDir root(targetFolder);
    // The trailing slash keeps sibling folders out: with target /data, "../data2/x" cleans to
    // /data2/x, which does not start with "/data/".
    const QString rootPath = QFileInfo(targetFolder).absoluteFilePath() + QLatin1Char('/');
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // One 1 MiB buffer serves every entry.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(i), 0));
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder entry
        const QString path = QDir::cleanPath(root.absoluteFilePath(name));
        if (!path.startsWith(rootPath) || QDir::isAbsolutePath(name))
            throw AppError(QStringLiteral("Érvénytelen név az archívumban: %1").arg(name));
        // Parent folders are created per file, so skipped folder entries are not needed.
        QDir().mkpath(QFileInfo(path).absolutePath());
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(
            zip_fopen_index(archive.get(), zip_uint64_t(i), 0), zip_fclose);
        if (!in)
            throw AppError(QStringLiteral("%1: %2").arg(name, zipErrorText(archive.get())));
        // QSaveFile replaces the target only on commit, so a failure mid-entry leaves that file's
        // old content; entries already committed stay.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw AppError(QStringLiteral("%1: %2").arg(path, out.errorString()));
        for (;;) {
            const zip_int64_t read = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (read < 0)
                throw AppError(
                    QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(zip_file_strerror(in.get()))));
            if (read == 0)
                break;
            if (out.write(buffer.constData(), read) != read)
                throw AppError(QStringLiteral("%1: %2").arg(path, out.errorString()));
        }
        if (!out.commit())
            throw AppError(QStringLiteral("%1: %2").arg(path, out.errorString()));
        if (progress)
            progress(double(i + 1) / double(count));
    }
}

} // namespace ravaru
