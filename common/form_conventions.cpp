#include "common/form_conventions.h"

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
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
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

FormConventions::FormConventions(QWidget* form, Placement placement)
    : QObject(form), m_form(form), m_placement(placement) {
    applyFontSize();
    form->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

bool FormConventions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_form && !event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            applyFontSize();
            restorePosition();
        } else if (event->type() == QEvent::Hide) {
            savePosition();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FormConventions::applyFontSize() {
    if (beall().betumeret <= 0)
        return;
    QFont font = m_form->font();
    font.setPointSize(beall().betumeret);
    m_form->setFont(font);
}

void FormConventions::restorePosition() {
    if (appPaths().settingsFile.isEmpty() || m_placement == Placement::None)
        return;
    const IniFile ini(appPaths().settingsFile);
    if (m_placement == Placement::Position) {
        m_form->move(ravaru::restorePosition(ini, m_form->objectName()));
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect geometry = restorePositionAndSize(ini, m_form->objectName(), m_form->size(), work);
    m_form->move(geometry.topLeft());
    m_form->resize(geometry.size());
}

void FormConventions::savePosition() {
    if (appPaths().settingsFile.isEmpty() || m_placement == Placement::None)
        return;
    // A closing dialog cannot pass an exception on through Qt's event handling, so a settings
    // file that cannot be written is reported here.
    try {
        const IniFile ini(appPaths().settingsFile);
        if (m_placement == Placement::Position)
            ravaru::savePosition(ini, m_form->objectName(), m_form->pos());
        else
            savePositionAndSize(ini, m_form->objectName(), QRect(m_form->pos(), m_form->size()));
    } catch (const AppError& error) {
        ui().showError(error.message());
    }
}

QWidget* FormConventions::inputControlOf(QWidget* widget) const {
    // The outermost input control, so that a date picker or a calendar is coloured as a whole
    // rather than the inner part that holds the focus.
    QWidget* control = nullptr;
    for (QWidget* w = widget; w && w != m_form; w = w->parentWidget()) {
        if (w->isWindow())
            return nullptr;
        if (isInputControl(w))
            control = w;
    }
    return widget && m_form->isAncestorOf(widget) ? control : nullptr;
}

void FormConventions::uncolour() {
    if (m_coloured)
        m_coloured->setPalette(m_ownPalette);
    m_coloured = nullptr;
}

void FormConventions::focusChanged(QWidget* now) {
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

bool isPlainEnter(const QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace ravaru
