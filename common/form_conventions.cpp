#include "entry/dialog_conventions.h"

#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/form_geometry.h"
#include "common/ini_file.h"
#include "common/user_interaction.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ravaru {

namespace {

bool isInputControl(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QCalendarWidget*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

DialogConventions::DialogConventions(QDialog* dialog) : QObject(dialog), m_dialog(dialog) {
    applyFontSize();
    dialog->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

bool DialogConventions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dialog && !event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            applyFontSize();
            restorePosition();
        } else if (event->type() == QEvent::Hide) {
            savePosition();
        }
    }
    return QObject::eventFilter(watched, event);
}

void DialogConventions::applyFontSize() {
    if (beall().betumeret <= 0)
        return;
    QFont font = m_dialog->font();
    font.setPointSize(beall().betumeret);
    m_dialog->setFont(font);
}

void DialogConventions::restorePosition() {
    if (appPaths().settingsFile.isEmpty())
        return;
    m_dialog->move(ravaru::restorePosition(IniFile(appPaths().settingsFile), m_dialog->objectName()));
}

void DialogConventions::savePosition() {
    if (appPaths().settingsFile.isEmpty())
        return;
    // A closing dialog cannot pass an exception on through Qt's event handling, so a settings
    // file that cannot be written is reported here.
    try {
        ravaru::savePosition(IniFile(appPaths().settingsFile), m_dialog->objectName(), m_dialog->pos());
    } catch (const AppError& error) {
        ui().showError(error.message());
    }
}

QWidget* DialogConventions::inputControlOf(QWidget* widget) const {
    // The outermost input control, so that a date picker or a calendar is coloured as a whole
    // rather than the inner part that holds the focus.
    QWidget* control = nullptr;
    for (QWidget* w = widget; w && w != m_dialog; w = w->parentWidget()) {
        if (w->isWindow())
            return nullptr;
        if (isInputControl(w))
            control = w;
    }
    return widget && m_dialog->isAncestorOf(widget) ? control : nullptr;
}

void DialogConventions::uncolour() {
    if (m_coloured)
        m_coloured->setPalette(m_ownPalette);
    m_coloured = nullptr;
}

void DialogConventions::focusChanged(QWidget* now) {
    QWidget* control = inputControlOf(now);
    if (control == m_coloured)
        return;
    uncolour();
    if (!control)
        return;
    m_coloured = control;
    m_ownPalette = control->palette();
    QPalette focused = m_ownPalette;
    focused.setColor(QPalette::Base, kFocusColor);
    control->setPalette(focused);
}

} // namespace ravaru
