#pragma once

#include <QString>

namespace ravaru {

// Where a maintenance operation shows its progress and its messages: the tool's window, or
// a test or a benchmark that records them. The message calls return once the user has
// closed the box.
class OperationReport {
public:
    virtual ~OperationReport() = default;

    virtual void setStatus(const QString& text) = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void stepProgress() = 0;
    // Back to idle: empty status line, progress bar at its start.
    virtual void resetProgress() = 0;

    virtual void showError(const QString& text) = 0;
    virtual void showMessage(const QString& text) = 0;
    // The folder the user chooses in a folder dialog, or empty when cancelled. A report
    // without a user chooses none.
    virtual QString chooseFolder(const QString& title) {
        Q_UNUSED(title);
        return {};
    }
};

} // namespace ravaru
