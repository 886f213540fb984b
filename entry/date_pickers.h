#pragma once

#include <QDate>
#include <QPixmap>

class QDateEdit;
class QWidget;

namespace ravaru {

// A date picker of the input dialogs: the whole range of calendar years, the locale's short date
// format with a four-digit year, preset with `date` (today when it is not valid).
void preparePicker(QDateEdit* picker, const QDate& date);

// The picture beside the date and period dialogs' pickers.
QPixmap calendarPicture(const QWidget* widget);

} // namespace ravaru
