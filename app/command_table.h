#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace ravaru {

// One command of the main window: its action name, caption, category, shortcuts and hint.
struct Command {
    const char* name;
    QString caption;
    QString category;
    QList<QKeySequence> shortcuts;
    QString hint; // the caption when empty
};

// Every command of the main window, the eleven print-marking commands included.
const QList<Command>& commandTable();

} // namespace ravaru
