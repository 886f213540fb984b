#pragma once

class QWidget;

namespace ravaru {

// The window a dialog belongs to: the caller's, else the active window, so that a modal dialog
// stays above the window it was called from.
QWidget* dialogParent(QWidget* parent);

} // namespace ravaru
