#pragma once

#include <QColor>

class QKeyEvent;
class QWidget;

namespace ravaru {

// The background of the input field that has the keyboard focus.
inline const QColor kFocusColor{166, 202, 240};

// Gives the form the font size chosen by the user, its edit boxes the focus colour and its
// password boxes the "*" mask.
void prepareForm(QWidget* form);

// Position (dialogs) or position and size (resizable lists) kept in the settings file under the
// form's object name. Nothing is read or written while the program has no settings file; a
// settings file that cannot be written is reported and the form closes all the same.
void restoreFormPosition(QWidget* form);
void restoreFormGeometry(QWidget* form);
void saveFormPosition(const QWidget* form);
void saveFormGeometry(const QWidget* form);

// Enter or Return, from either keyboard block, without Ctrl, Shift or Alt.
bool isPlainEnter(const QKeyEvent* event);

} // namespace ravaru
