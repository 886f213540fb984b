/*
 * Serves the date pickers of the forms: a subclass that lets Tab leave the field, a routine that
 * bounds, formats and presets a picker, and the calendar picture shown beside pickers.
 */
#include "entry/date_pickers.h"

#include "common/clock.h"

#include <QDateEdit>
#include <QIcon>
#include <QLocale>
#include <QStyle>

namespace ravaru {

bool DatePicker::focusNextPrevChild(bool next) {
    // Skipping QDateEdit's own handling moves focus straight to the next widget.
    return QWidget::focusNextPrevChild(next);
}

void preparePicker(QDateEdit* picker, const QDate& date) {
    picker->setMinimumDate(QDate(100, 1, 1));
    picker->setMaximumDate(QDate(9999, 12, 31));
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // For example a short format "yy. MM. dd." becomes "yyyy. MM. dd."; a format that already has
    // "yyyy" is kept.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    picker->setDisplayFormat(format);
    picker->setDate(date.isValid() ? date : Clock::today());
}

QPixmap calendarPicture(const QWidget* widget) {
    // Falls back to the style's standard icon when the theme has none by that name.
    return QIcon::fromTheme(QStringLiteral("x-office-calendar"),
                            widget->style()->standardIcon(QStyle::SP_FileDialogDetailedView))
        .pixmap(32, 32);
}

} // namespace ravaru
