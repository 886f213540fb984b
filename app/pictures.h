#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ravaru::pictures {

// 16 x 16 pictures of the registry list and the detail panel.
QPixmap reminder();  // yellow warning triangle with an exclamation mark
QPixmap printMark(); // a printer
QPixmap neutral();   // empty but for a small grey dot in the middle
QPixmap attach();    // a paper clip: no attachment yet
QPixmap open();      // a document: the attachment can be opened

// Toolbar and menu picture of a command; a null icon for commands without one.
QIcon commandIcon(const QString& actionName);
// Pictures of the direction tabs 0 to 3.
QIcon directionIcon(int tab);

// The logo shown by the splash window and the about window.
QPixmap logo();

} // namespace ravaru::pictures
