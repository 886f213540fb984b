/*
 * Routes every message box, file dialog and desktop hand-off through the UiServices singleton.
 * That object either shows the real Qt widget or, in scripted mode, logs the call as 'kind: text'
 * and takes the next queued answer. setScripted clears both the answer queue and the log, so a
 * test sets the mode first and pushes its answers afterwards. Two calls share printing state:
 * preview remembers the native queue the user printed to, and currentPrinter then prefers it over
 * the system default. sendMail starts xdg-email and waits a bounded time for it.
 */
#include "common/user_interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace ravaru {

namespace {

// How long the window waits for xdg-email to hand the message over, repainting but taking no
// input; a mail program that keeps it longer is left to finish on its own.
constexpr int kMailHandOffMs = 20000;

// Shows a modal box with Hungarian button texts; the window that was active before
// is activated again afterwards.
QMessageBox::StandardButton runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                   QMessageBox::StandardButtons buttons, bool reactivate) {
    // QPointer becomes null if the previous window is destroyed while the box runs, so
    // reactivation skips a window that no longer exists.
    QPointer<QWidget> previous = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, buttons, previous);
    // button() gives null for buttons that are not in the set, so only the Yes and No buttons
    // present are relabelled.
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
    // A function-local static, built on first use and shared by every caller through ui().
    static UiServices services;
    return services;
}

void UiServices::setScripted(bool on) {
    m_scripted = on;
    // Leftover answers and log lines from an earlier test never carry into the next one.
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
    // Plain messages pass false, so focus is not pushed back to the earlier window.
    runBox(QMessageBox::Information, QStringLiteral("Üzenet"), text, QMessageBox::Ok, false);
}

std::optional<QString> UiServices::inputBox(const QString& title, const QString& prompt,
                                            const QString& value) {
    if (m_scripted) {
        record(QStringLiteral("input"), prompt);
        const QVariant answer = nextAnswer();
        // A null answer means cancel, while an empty string is an accepted empty input.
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
    // Caps typed input at 255 characters; QLineEdit truncates a longer preset value to that limit.
    edit->setMaxLength(255);
    // The preset value starts selected, so typing replaces it.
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
    // Anything with a scheme separator or a mailto: prefix is treated as an address. Everything
    // else is a path, made absolute so that a relative name still opens.
    const bool isAddress =
        target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"));
    QDesktopServices::openUrl(isAddress ? QUrl(target)
                                        : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

bool UiServices::currentPrinter(QPrinter& printer) {
    if (m_scripted) {
        // In scripted mode the log holds the chosen printer rather than a prompt text.
        const QString answer = nextAnswer().toString();
        record(QStringLiteral("printer"), answer);
        if (answer.isEmpty())
            return false;
        // A path ending in .pdf is printed to that file. Any other non-empty answer names a queue,
        // and an earlier output file name is cleared.
        if (answer.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(answer);
        } else {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setOutputFileName({});
            printer.setPrinterName(answer);
        }
        return true;
    }
    // Only preview sets m_lastPrinter, so until the user first prints from a preview window the
    // system default is used.
    const QString name = m_lastPrinter.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_lastPrinter;
    if (name.isEmpty()) {
        showError(QStringLiteral("Nincs beállított nyomtató. Állítson be egy alapértelmezett nyomtatót, "
                                 "vagy nyomtasson a nyomtatási kép ablakából."));
        return false;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setOutputFileName({});
    printer.setPrinterName(name);
    return true;
}

bool UiServices::preview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, const QString& title,
                         const std::function<bool()>& showWindow) {
    if (m_scripted) {
        record(QStringLiteral("preview"), title);
        // Only PDF output with a file name is painted, so a scripted test produces a file it can
        // inspect and never sends pages to a real queue.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            paint(&printer);
        return nextAnswer().toBool();
    }
    const bool printed = showWindow();
    // A PDF printer or one with no name does not replace the remembered queue.
    if (printed && printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        m_lastPrinter = printer.printerName();
    return printed;
}

int UiServices::sendMail(const MailMessage& message) {
    if (m_scripted) {
        record(QStringLiteral("mail"),
               message.subject + QStringLiteral(" | ") + message.attachments.join(QLatin1Char(';')));
        const QVariant answer = nextAnswer();
        return answer.isNull() ? 0 : answer.toInt();
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return -1;
    // Not owned by anything: should the mail program keep xdg-email waiting past the bounded
    // wait, the object frees itself when it ends instead of killing it.
    auto* process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    // Connected before start so a quick exit is not missed; the loop then returns early instead of
    // running the full wait.
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    process->start(program, xdgEmailArguments(message));
    if (!process->waitForStarted()) {
        delete process;
        return -1;
    }
    // A process that has already ended by this point skips the wait entirely.
    if (process->state() != QProcess::NotRunning) {
        QTimer::singleShot(kMailHandOffMs, &loop, &QEventLoop::quit);
        // User input is held back during the wait, so no click can reach the window that is
        // sending the mail.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (process->state() != QProcess::NotRunning) {
        // If it is still running after the wait, it deletes itself when it finishes, and the
        // caller is told 0.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return 0;
    }
    // A crash gives -1, the same as a tool that would not start.
    const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    delete process;
    return code;
}

} // namespace ravaru
