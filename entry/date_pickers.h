#pragma once

#include <QDate>
#include <QDateEdit>
#include <QPixmap>

class QWidget;

namespace ravaru {

// The date picker of the forms: one stop of the tab order. Tab and Shift+Tab leave it at once;
// typing and the arrow keys edit its year, month and day.
class DatePicker : public QDateEdit {
    Q_OBJECT

public:
    using QDateEdit::QDateEdit;

protected:
    // QDateEdit would step through its sections first.
    bool focusNextPrevChild(bool next) override;
};

// A date picker of the input dialogs: the whole range of calendar years, the locale's short date
// format with a four-digit year, preset with `date` (today when it is not valid).
void preparePicker(QDateEdit* picker, const QDate& date);

// The picture beside the date and period dialogs' pickers.
QPixmap calendarPicture(const QWidget* widget);

} // namespace ravaru
