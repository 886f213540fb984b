#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStyle>

namespace ravaru::pictures {

// 16 x 16 pictures of the registry list and the detail panel.
QPixmap reminder();  // yellow warning triangle with an exclamation mark
QPixmap printMark(); // a printer
QPixmap neutral();   // empty but for a small grey dot in the middle
QPixmap attach();    // a paper clip: no attachment yet
QPixmap open();      // a document: the attachment can be opened
// Pictures above at the screens' scale (QGuiApplication::devicePixelRatio), and as icons
// drawn afresh at the size and scale of each tool bar or menu.
QIcon reminderIcon();
QIcon printMarkIcon();

// A picture of the desktop style.
QIcon standard(QStyle::StandardPixmap which);
// White letters on a rounded square of the colour, drawn at the size asked for.
QIcon letters(const QString& text, const QColor& colour);
// Pictures of the direction tabs 0 to 3.
QIcon directionIcon(int tab);

// The logo shown by the splash window and the about window.
QPixmap logo();

} // namespace ravaru::pictures
