#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace ravaru {

// Background of the input control that has the keyboard focus.
inline const QColor kFocusColor{166, 202, 240};

// What every form of the program has in common, attached as a child object of the form:
// - each time it is shown it takes the font size of the settings record and the position
//   (a resizable list window also the size) kept in the settings file under its object name;
//   each time it is closed they are written back (nothing is kept while the settings file is
//   unknown);
// - the input control with the focus has the focus colour, and its own palette again when it
//   loses the focus.
class FormConventions : public QObject {
    Q_OBJECT

public:
    // None: a form its caller places, whose position is neither read nor written.
    enum class Placement { Position, PositionAndSize, None };

    explicit FormConventions(QWidget* form, Placement placement = Placement::Position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFontSize();
    void restorePosition();
    void savePosition();
    void focusChanged(QWidget* now);
    QWidget* inputControlOf(QWidget* widget) const;
    void uncolour();

    QWidget* m_form;
    Placement m_placement;
    QPointer<QWidget> m_coloured;
    QPalette m_ownPalette;
};

// Enter or Return, from either keyboard block, without Ctrl, Shift or Alt: the key that moves
// to the next field of a form.
bool isPlainEnter(const QKeyEvent* event);

} // namespace ravaru
