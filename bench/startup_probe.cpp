/*
 * Measures program start-up by running the benchmark again as a child process. measureStartup
 * launches the child several times and reads its standard output line by line. runStartupChild
 * repeats the registry program's start and attaches FirstPaint to the list's viewport. It prints
 * "painted <ms since main> <peak MB>", optionally "peak <MB>" after the workload, or "abandoned".
 * The parent combines these lines with its own wall clock and the children's resource usage into
 * StartupFigures.
 */
#include "bench/startup_probe.h"

#include "app/main_window.h"
#include "app/registry_list_model.h"
#include "app/wheel_as_arrows.h"
#include "common/app_paths.h"
#include "common/program_identity.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace ravaru::bench {

namespace {

// RUSAGE_CHILDREN covers only children that have ended and been waited for, which is why
// measureStartup reads it after waitForFinished.
double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // For example, user time of 1 s 200000 µs and system time of 0 s 300000 µs give 1000 + 500 =
    // 1500 ms.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size, not the current one.
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void report(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Pages through the open list as far as the model keeps pages, jumps to its end, and types
// the quick-search texts letter by letter.
void workWithList(Tfrm_Main& window, const QStringList& typedWords) {
    QTableView* list = window.list();
    RegistryListModel* model = window.listModel();
    const int rows = model->rowCount();
    // Steps 200 rows at a time for at most 60 steps (rows 0 to 11800). Events are processed after
    // each scroll so the model can fetch rows and the view can paint.
    for (int row = 0; row < rows && row < 60 * 200; row += 200) {
        list->scrollTo(model->index(row, 2));
        QApplication::processEvents();
    }
    list->scrollToBottom();
    QApplication::processEvents();
    auto* search = window.findChild<QLineEdit*>(QStringLiteral("edtKeres"));
    for (const QString& word : typedWords) {
        for (const QChar letter : word) {
            // Inserting one character at a time, with events processed between characters, lets
            // each letter reach the list as a separate keystroke would.
            search->insert(QString(letter));
            QApplication::processEvents();
        }
        search->clear();
        QApplication::processEvents();
    }
}

// Reports the first finished paint of the list's viewport.
class FirstPaint : public QObject {
public:
    FirstPaint(Tfrm_Main& window, const QElapsedTimer& sinceMain, bool workload, QStringList typedWords)
        : m_window(window), m_sinceMain(sinceMain), m_workload(workload), m_words(std::move(typedWords)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The row-count check ignores paints of a still-empty list. m_seen and removing the filter
        // make the report happen only once.
        if (event->type() == QEvent::Paint && !m_seen && m_window.listModel()->rowCount() > 0) {
            m_seen = true;
            watched->removeEventFilter(this);
            // Runs once the paint pass that this paint belongs to has finished.
            QTimer::singleShot(0, this, [this] { painted(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void painted() {
        report(QStringLiteral("painted %1 %2").arg(double(m_sinceMain.nsecsElapsed()) / 1e6).arg(peakMb()));
        if (m_workload) {
            workWithList(m_window, m_words);
            report(QStringLiteral("peak %1").arg(peakMb()));
        }
        // Ending the event loop makes QApplication::exec in runStartupChild return, which ends the
        // child.
        QCoreApplication::exit(0);
    }

    Tfrm_Main& m_window;
    // This refers to the timer in runStartupChild's frame, which outlives the probe there.
    const QElapsedTimer& m_sinceMain;
    bool m_workload;
    QStringList m_words;
    bool m_seen = false;
};

} // namespace

int runStartupChild(int argc, char* argv[], const QStringList& typedWords) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    bool workload = false;
    for (int i = 1; i < argc; ++i)
        workload = workload || qstrcmp(argv[i], kWorkloadArgument) == 0;

    // What the registry program's main() does, with the probe on the list.
    QApplication app(argc, argv);
    identifyRegistryProgram();
    appPaths() = AppPaths::locate();
    WheelAsArrows wheel;
    app.installEventFilter(&wheel);

    Tfrm_Main window;
    // If the start is abandoned, the child reports it and returns before any paint, and the parent
    // records a failure.
    if (window.startAbandoned()) {
        report(QStringLiteral("abandoned"));
        return 1;
    }
    FirstPaint probe(window, sinceMain, workload, typedWords);
    window.list()->viewport()->installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}

StartupFigures measureStartup(const QString& program, int runs) {
    StartupFigures figures;
    // Runs runs + 1 starts. Run 0 is the warm-up whose times are not kept, and only the last run
    // gets the workload. For example, runs = 5 keeps times from runs 1 to 5 and CPU figures from
    // runs 1 to 4.
    for (int run = 0; run <= runs; ++run) {
        const bool last = run == runs;
        QStringList arguments{QString::fromLatin1(kStartupChildArgument)};
        if (last)
            arguments.append(QString::fromLatin1(kWorkloadArgument));
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        const double cpuBefore = childrenCpuMs();
        QElapsedTimer clock;
        clock.start();
        child.start(program, arguments);
        double total = -1;
        // Reading continues while the child runs or output is still buffered. The 100 ms wait lets
        // the loop notice an exit.
        while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
            if (!child.canReadLine())
                child.waitForReadyRead(100);
            while (child.canReadLine()) {
                const QString line = QString::fromUtf8(child.readLine()).trimmed();
                const QStringList parts = line.split(QLatin1Char(' '));
                if (parts.value(0) == QLatin1String("painted")) {
                    total = double(clock.nsecsElapsed()) / 1e6;
                    if (run > 0) {
                        figures.totalMs.push_back(total);
                        figures.insideMs.push_back(parts.value(1).toDouble());
                    }
                    // Peak memory at the first paint is the maximum over all runs, the warm-up
                    // included.
                    figures.firstPaintPeakMb = std::max(figures.firstPaintPeakMb, parts.value(2).toDouble());
                } else if (parts.value(0) == QLatin1String("peak")) {
                    figures.workloadPeakMb = parts.value(1).toDouble();
                } else if (parts.value(0) == QLatin1String("abandoned")) {
                    figures.failure = QStringLiteral("the program did not start on the store");
                }
            }
            if (child.state() == QProcess::NotRunning && !child.canReadLine())
                break;
        }
        child.waitForFinished(-1);
        // The last run's processor time is left out because the workload adds to it, and a run
        // that never painted gives no figure.
        if (run > 0 && !last && total >= 0)
            figures.cpuMs.push_back(childrenCpuMs() - cpuBefore);
        // total stays -1 when no "painted" line came; up to 500 characters of the child's error
        // output explain why.
        if (total < 0 && figures.failure.isEmpty())
            figures.failure = QStringLiteral("the child ended without painting the list: ") +
                              QString::fromUtf8(child.readAllStandardError()).trimmed().left(500);
        // The first failure stops any further starts.
        if (!figures.failure.isEmpty())
            break;
    }
    return figures;
}

} // namespace ravaru::bench
