#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ravaru::bench {

// Program start to the main window's first paint of the list. The benchmark starts itself
// again as a child process (`kStartupChildArgument`) that runs exactly what the registry
// program's main() runs, and writes a line the moment the list's first paint has finished;
// the parent times from just before it starts the process to that line. So the figure
// covers process creation, loading the libraries, QApplication, the start-up sequence of
// the main window (settings, database choice, connection, list open) and the first paint.
inline const char* const kStartupChildArgument = "--startup-child";
// The child then also works with the open list (pages through it, types quick-search texts)
// and reports its peak resident memory.
inline const char* const kWorkloadArgument = "--workload";

// The child's part; the process environment names the program folder.
int runStartupChild(int argc, char* argv[], const QStringList& typedWords);

struct StartupFigures {
    std::vector<double> totalMs;  // process start to first paint, as the parent saw it
    std::vector<double> insideMs; // main() entry to first paint, as the child saw it
    std::vector<double> cpuMs;    // processor time of the child's whole run (not the last run)
    double firstPaintPeakMb = 0;  // child's peak resident memory at the first paint
    double workloadPeakMb = 0;    // after paging through the list and typing
    QString failure;              // empty when every start worked
};

// Starts the child `runs` times (plus one warm-up start that is not counted); the last run
// also does the work with the open list.
StartupFigures measureStartup(const QString& program, int runs);

} // namespace ravaru::bench
