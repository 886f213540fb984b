#pragma once

#include "bench/bench_options.h"
#include "common/db_location.h"

#include <QMap>
#include <QString>
#include <vector>

namespace ravaru::bench {

// What the real main window costs on the store that the active program folder names: list
// opens, quick-search keystrokes (wall-clock and processor time), rows found, and whether
// the program ran the statements that the bare engine is given.
struct WindowFigures {
    std::vector<double> openIncoming;
    std::vector<double> openIncomingCpu;
    std::vector<double> keysCpu;
    std::vector<double> openAll;
    std::vector<double> keys;        // runs x keystrokes, in keystroke order: until the first page shows
    std::vector<double> keysCounted; // the same keystrokes until the record counter has its count
    std::vector<double> sortedKeys;
    std::vector<double> typingStall; // longest event-loop stall typing the last word at 10/s
    int typingRows = 0;
    std::vector<double> detailedSearch; // the detailed search's first page of hits, every word
    QMap<QString, int> wordRows;
    QMap<QString, int> upperRows;
    int incomingRows = 0;
    int allRows = 0;
    QString statementCheck;
    int paintedByEvents = 0;
    int paintedByRepaint = 0;
    double processPeakMb = 0;
};

// Starts the main window and drives it; throws std::runtime_error when it cannot start.
WindowFigures measureWindow(const Options& o, Backend backend);

} // namespace ravaru::bench
