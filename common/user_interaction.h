#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <optional>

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

    // Test seam.
    void setScripted(bool on);
    bool scripted() const { return m_scripted; }
    void pushAnswer(const QVariant& answer); // bool for ask, QString for names and input; null = cancel
    QStringList takeLog();
    const QStringList& log() const { return m_log; }

private:
    QVariant nextAnswer();
    void record(const QString& kind, const QString& text);

    bool m_scripted = false;
    std::deque<QVariant> m_answers;
    QStringList m_log;
};

inline UiServices& ui() {
    return UiServices::instance();
}

} // namespace ravaru
