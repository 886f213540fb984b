#pragma once

#include <QByteArray>
#include <QString>

namespace ravaru {

// The command line of the DYMO label printing tool for one record: printer, one copy from
// tray 0, the display identifier (in code page 852 letters) and the sequence number as the
// label's objects, and the label layout file; with its line break.
QByteArray dymoCommandLine(const QString& printer, const QString& identifier, int sequenceNumber,
                           const QString& labelFile);

// Writes the line as "DymoUgyf.bat" into the folder, replacing an earlier one, and starts it
// with the shell in that folder without waiting; the file's path. Throws AppError when it
// cannot be written.
QString startDymoBatch(const QString& folder, const QByteArray& commandLine);

// Whether the DYMO printing tool is installed (on the PATH).
bool dymoToolInstalled();

// Without the DYMO tool: the same label, barcode and identifier, printed with the report
// engine straight to the named printer at that printer's own page (label) size.
void printDymoLabelDirectly(const QString& printer, const QString& identifier, int sequenceNumber);

} // namespace ravaru
