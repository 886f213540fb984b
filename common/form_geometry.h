#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace ravaru {

class IniFile;

// Window positions and sizes kept in the settings file, one section per form named after the
// form's object name (for example "frm_Kiad"), with the keys Left, Top, Width and Height.

// Left and Top, each 10 when missing.
QPoint restorePosition(const IniFile& ini, const QString& section);

// Left, Top (10 when missing), Width and Height (`current` when missing), fitted into the work
// area: a window beyond its right or bottom edge is moved back in, and one larger than the area
// is shrunk to it.
QRect restorePositionAndSize(const IniFile& ini, const QString& section, const QSize& current,
                             const QRect& workArea);

// Where a window of `window` (position and size) can be reached: its own position when its
// title bar (the strip along its top) lies on one of the `screens` (their work areas), far enough
// to be grabbed; otherwise the nearest position on the screen nearest to the title bar, where as
// much of the window shows as fits. The size is not changed. Without screens the position stays.
QPoint reachablePosition(const QRect& window, const QList<QRect>& screens);

// Throw AppError when the settings file cannot be written.
void savePosition(const IniFile& ini, const QString& section, const QPoint& position);
void savePositionAndSize(const IniFile& ini, const QString& section, const QRect& geometry);

} // namespace ravaru
