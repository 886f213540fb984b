#include "users/form_support.h"

#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/form_geometry.h"
#include "common/ini_file.h"
#include "common/user_interaction.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <optional>

namespace ravaru {

namespace {

std::optional<IniFile> settingsFile() {
    const QString path = appPaths().settingsFile;
    if (path.isEmpty())
        return std::nullopt;
    return IniFile(path);
}

QRect workArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

template <typename Write> void saveReported(Write write) {
    const std::optional<IniFile> ini = settingsFile();
    if (!ini)
        return;
    try {
        write(*ini);
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
}

} // namespace

void prepareForm(QWidget* form) {
    if (beall().betumeret > 0) {
        QFont font = form->font();
        font.setPointSize(beall().betumeret);
        form->setFont(font);
    }
    // Password boxes show "*" for every typed character.
    form->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }\n"
                                       "QLineEdit:focus { background-color: %1; }")
                            .arg(kFocusColor.name()));
}

void restoreFormPosition(QWidget* form) {
    if (const std::optional<IniFile> ini = settingsFile())
        form->move(restorePosition(*ini, form->objectName()));
}

void restoreFormGeometry(QWidget* form) {
    if (const std::optional<IniFile> ini = settingsFile()) {
        const QRect geometry = restorePositionAndSize(*ini, form->objectName(), form->size(), workArea());
        form->move(geometry.topLeft());
        form->resize(geometry.size());
    }
}

void saveFormPosition(const QWidget* form) {
    saveReported([form](const IniFile& ini) { savePosition(ini, form->objectName(), form->pos()); });
}

void saveFormGeometry(const QWidget* form) {
    saveReported([form](const IniFile& ini) {
        savePositionAndSize(ini, form->objectName(), QRect(form->pos(), form->size()));
    });
}

bool isPlainEnter(const QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace ravaru
