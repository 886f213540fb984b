#include "common/user_interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ravaru {

namespace {

// Shows a modal box with Hungarian button texts; the window that was active before
// is activated again afterwards.
QMessageBox::StandardButton runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                   QMessageBox::StandardButtons buttons, bool reactivate) {
    QPointer<QWidget> previous = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, buttons, previous);
    if (auto* yes = box.button(QMessageBox::Yes))
        yes->setText(QStringLiteral("&Igen"));
    if (auto* no = box.button(QMessageBox::No))
        no->setText(QStringLiteral("&Nem"));
    const auto result = static_cast<QMessageBox::StandardButton>(box.exec());
    if (reactivate && previous)
        previous->activateWindow();
    return result;
}

} // namespace

UiServices& UiServices::instance() {
    static UiServices services;
    return services;
}

void UiServices::setScripted(bool on) {
    m_scripted = on;
    m_answers.clear();
    m_log.clear();
}

void UiServices::pushAnswer(const QVariant& answer) {
    m_answers.push_back(answer);
}

QStringList UiServices::takeLog() {
    QStringList out;
    out.swap(m_log);
    return out;
}

QVariant UiServices::nextAnswer() {
    if (m_answers.empty())
        return {};
    QVariant answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void UiServices::record(const QString& kind, const QString& text) {
    m_log.append(kind + QStringLiteral(": ") + text);
}

bool UiServices::ask(const QString& text, const QString& caption) {
    if (m_scripted) {
        record(QStringLiteral("ask"), text);
        return nextAnswer().toBool();
    }
    return runBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, true) ==
           QMessageBox::Yes;
}

void UiServices::showError(const QString& text) {
    if (m_scripted) {
        record(QStringLiteral("error"), text);
        return;
    }
    runBox(QMessageBox::Critical, QStringLiteral("Hiba"), text, QMessageBox::Ok, true);
}

void UiServices::showMessage(const QString& text) {
    if (m_scripted) {
        record(QStringLiteral("message"), text);
        return;
    }
    runBox(QMessageBox::Information, QStringLiteral("Üzenet"), text, QMessageBox::Ok, false);
}

std::optional<QString> UiServices::inputBox(const QString& title, const QString& prompt,
                                            const QString& value) {
    if (m_scripted) {
        record(QStringLiteral("input"), prompt);
        const QVariant answer = nextAnswer();
        if (answer.isNull())
            return std::nullopt;
        return answer.toString();
    }
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("frm_InputBox"));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(value, &dialog);
    edit->setObjectName(QStringLiteral("edtValue"));
    edit->setMaxLength(255);
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(360);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

QString UiServices::openFileName(const QString& title, const QString& filter, const QString& folder) {
    if (m_scripted) {
        record(QStringLiteral("open"), title);
        return nextAnswer().toString();
    }
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

QString UiServices::saveFileName(const QString& title, const QString& filter, const QString& suggested) {
    if (m_scripted) {
        record(QStringLiteral("save"), title);
        return nextAnswer().toString();
    }
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}

QString UiServices::folderName(const QString& title, const QString& folder) {
    if (m_scripted) {
        record(QStringLiteral("folder"), title);
        return nextAnswer().toString();
    }
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
}

void UiServices::shellOpen(const QString& target) {
    if (m_scripted) {
        record(QStringLiteral("open-url"), target);
        return;
    }
    const bool isAddress =
        target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"));
    QDesktopServices::openUrl(isAddress ? QUrl(target)
                                        : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

} // namespace ravaru
