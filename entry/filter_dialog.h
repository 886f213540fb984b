#pragma once

#include "common/connection.h"
#include "entry/filter_condition.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class Tfrm_Szur;
}

namespace ravaru {

// The filter dialog of the registry list. It is created once, after the main window, and lives
// as long as it; its controls keep their values between uses. The group list is read from the
// store once, at creation, and the calendar starts at that day.
class Tfrm_Szur : public QDialog {
    Q_OBJECT

public:
    // Throws DbError when the store rejects the query of the group list.
    explicit Tfrm_Szur(QWidget* parent = nullptr, const QString& connection = kRavaruConnection);
    ~Tfrm_Szur() override;

    // Shows the dialog modally; the condition text of the ticked boxes on "OK" (see
    // filterCondition()), the empty text when cancelled.
    QString run();

    // Unticks the four boxes; the main window does this when the user switches the filter off.
    void clearChecks();

    // Whether "Nyomtatásra jelöltek szűrése" is ticked now (the recipient book asks this).
    bool markedOnly() const;

    // What the controls hold now.
    FilterChoices choices() const;

    void done(int result) override;

private:
    std::unique_ptr<Ui::Tfrm_Szur> m_ui;
};

} // namespace ravaru
