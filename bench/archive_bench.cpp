// Benchmark of archiving a data folder: the program's archive (snapshot of the store included)
// beside `zip -9 -r` of the same folder, and the restore of that archive beside `unzip` of it.
// Prints the seconds of each and the ratios.
//
//   archive_bench <data folder>
#include "common/app_error.h"
#include "common/db_location.h"
#include "tools/archive/archive_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace ravaru;

namespace {

// Wall time of a program run to its end in the given folder. A nonzero exit only prints the error
// output, so the time is still returned and used in the ratios.
double runTool(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
    return clock.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: archive_bench <data folder>\n");
        return 2;
    }
    // Made absolute so the same path serves as zip's working folder, as the location for the
    // archive and in the printout.
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // Every output goes inside this folder, which is removed when it goes out of scope at the end
    // of main.
    QTemporaryDir work;
    try {
        const QString zipped = work.filePath(QStringLiteral("zip.zip"));
        // zip runs inside the folder on ".", so the zip's entries are relative to the folder, like
        // those of the program's archive.
        const double zipSeconds = runTool(
            QStringLiteral("zip"),
            {QStringLiteral("-9"), QStringLiteral("-r"), QStringLiteral("-q"), zipped, QStringLiteral(".")},
            folder);

        const QString archive = work.filePath(QStringLiteral("archive.zip"));
        QElapsedTimer clock;
        clock.start();
        createArchive(DbLocation::parse(folder), archive);
        const double archiveSeconds = clock.elapsed() / 1000.0;

        const QString unzipped = work.filePath(QStringLiteral("unzipped"));
        QDir().mkpath(unzipped);
        // unzip unpacks the program's archive, not zip's one, so unzip and restore work on the
        // same file.
        const double unzipSeconds =
            runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), unzipped},
                    work.path());

        const QString restored = work.filePath(QStringLiteral("restored"));
        QDir().mkpath(restored);
        clock.restart();
        restoreArchive(archive, DbLocation::parse(restored));
        const double restoreSeconds = clock.elapsed() / 1000.0;

        // Only the store file's size is printed, not the size of the whole folder.
        std::printf("folder %s: %.1f MB\n", qPrintable(folder),
                    QFileInfo(folder + "/" + DbLocation::storeFileName()).size() / 1e6);
        std::printf("zip -9 -r      %7.2f s  (%.1f MB)\n", zipSeconds, QFileInfo(zipped).size() / 1e6);
        // A ratio above 1 means the program is slower than the tool: 3.00 s against 1.50 s prints
        // 2.00.
        std::printf("archive        %7.2f s  (%.1f MB)  ratio %.2f\n", archiveSeconds,
                    QFileInfo(archive).size() / 1e6, archiveSeconds / zipSeconds);
        std::printf("unzip          %7.2f s\n", unzipSeconds);
        std::printf("restore        %7.2f s  ratio %.2f\n", restoreSeconds, restoreSeconds / unzipSeconds);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
