#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QDialog;
class QWidget;

namespace ravaru {

// Background of the input control that has the keyboard focus.
inline const QColor kFocusColor{166, 202, 240};

// What every dialog of the program has in common, attached as a child object of the dialog:
// - each time it is shown it takes the font size of the settings record and the position
//   kept in the settings file under its object name; each time it is closed the position is
//   written back (nothing is kept while the settings file is unknown);
// - the input control with the focus has the focus colour, and its own palette again when it
//   loses the focus.
class DialogConventions : public QObject {
    Q_OBJECT

public:
    explicit DialogConventions(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFontSize();
    void restorePosition();
    void savePosition();
    void focusChanged(QWidget* now);
    QWidget* inputControlOf(QWidget* widget) const;
    void uncolour();

    QDialog* m_dialog;
    QPointer<QWidget> m_coloured;
    QPalette m_ownPalette;
};

} // namespace ravaru
