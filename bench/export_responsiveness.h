#pragma once

#include <QString>

namespace ravaru::bench {

// How long the export dialog takes to come back after "Megállít" is pressed: the export of
// the statement's rows to the file (its name chooses the format) is started, the button is
// pressed `after` milliseconds later (while the records are counted, or written) or, when
// `atRow` is positive, once the progress bar reaches that record; the time from the press to
// the export's end is returned in milliseconds. `stopped` is false when the export ended
// before the press.
struct StopTiming {
    double milliseconds = 0;
    bool stopped = false;
};
StopTiming timeStop(const QString& statement, const QString& fileName, int after, int atRow = 0);

// Seconds from "Futtat" in the SQL window to the first rows of the statement's result painted
// in its grid; `rowsShown` gets the rows the grid holds then.
double timeSqlWindowSelect(const QString& statement, int* rowsShown);

} // namespace ravaru::bench
