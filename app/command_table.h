#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

namespace ravaru {

// One command of the main window: its action name, caption, category, shortcuts, hint and
// picture. What it does is added by the library that owns it (CommandHost::addCommand); a
// command nobody has added stays disabled.
struct Command {
    const char* name;
    QString caption;
    QString category;
    QList<QKeySequence> shortcuts;
    QString hint; // the caption when empty
    QIcon icon;   // none when null
};

// Every command of the main window, the eleven print-marking commands included. Built when
// first asked for, which needs the application object for the pictures.
const QList<Command>& commandTable();

} // namespace ravaru
