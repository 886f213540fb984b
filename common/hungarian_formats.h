#pragma once

#include <QLocale>

namespace ravaru {

// The locale whose formats the programs show: the interface is Hungarian, so dates, numbers
// and the decimal separator are Hungarian too ("2026. 12. 12.", "21,2") on a machine left in
// the C/POSIX locale or in another language's; a Hungarian user's own locale (whatever it
// changes) is followed as it is.
QLocale formatsLocale(const QLocale& machineLocale);

// Makes formatsLocale(QLocale::system()) the default locale of the process, so that every
// widget, report and settings value created afterwards uses it. Called at program start.
void useHungarianFormats();

} // namespace ravaru
