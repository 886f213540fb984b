#pragma once

#include "common/mail_handoff.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace ravaru {

// Every modal box, file dialog and hand-off to the desktop goes through this object,
// so that tests can preset the next answer and read back what the program showed.
//
// In scripted mode nothing is shown: each call takes the next preset answer (or a
// "cancel" answer when none is left) and is recorded in the log as "kind: text".
class UiServices {
public:
    static UiServices& instance();

    bool ask(const QString& text, const QString& caption);
    void showError(const QString& text);
    void showMessage(const QString& text);
    // One-line input; returns the edited text, or nothing when cancelled.
    std::optional<QString> inputBox(const QString& title, const QString& prompt, const QString& value);

    QString openFileName(const QString& title, const QString& filter, const QString& folder = {});
    QString saveFileName(const QString& title, const QString& filter, const QString& suggested = {});
    QString folderName(const QString& title, const QString& folder = {});

    // Opens a file, folder or address with the desktop's default handler; reports nothing.
    void shellOpen(const QString& target);

    // The current printer, which a report printed without a dialog goes to: the queue the user
    // last printed to from a preview window in this run, otherwise the system's default queue.
    // False, with the reason shown, when no printer is set up.
    bool currentPrinter(QPrinter& printer);
    // A preview window: `showWindow` runs it modally on the printer and returns true when the
    // user printed from it; the queue printed to becomes the current printer. Scripted, no
    // window opens: the pages that `paint` draws go only into a printer writing a PDF file.
    bool preview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, const QString& title,
                 const std::function<bool()>& showWindow);
    // Opens the user's mail program with the message filled in (xdg-email). Returns the tool's
    // exit code, 0 when it is still busy handing the message over after a while, and -1 when
    // it is missing or cannot start.
    int sendMail(const MailMessage& message);

    // Test seam.
    void setScripted(bool on);
    bool scripted() const { return m_scripted; }
    // bool for ask and preview, QString for names, input and printers (a queue name, or a path
    // ending in ".pdf" for PDF output), int for mail; null = cancel
    void pushAnswer(const QVariant& answer);
    QStringList takeLog();
    const QStringList& log() const { return m_log; }

private:
    QVariant nextAnswer();
    void record(const QString& kind, const QString& text);

    bool m_scripted = false;
    QString m_lastPrinter; // chosen in a preview window's printer setup
    std::deque<QVariant> m_answers;
    QStringList m_log;
};

inline UiServices& ui() {
    return UiServices::instance();
}

} // namespace ravaru
