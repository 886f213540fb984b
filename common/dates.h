#pragma once

#include <QDate>
#include <QString>

namespace ravaru {

int yearOf(const QDate& date);
int monthOf(const QDate& date);
// The ISO 8601 week number (1 to 53); the week of 1 January may belong to the year before.
int weekOf(const QDate& date);

// The date as the SQL date literal: 'MM/DD/YYYY' in single quotes, e.g. '03/15/2024',
// whatever the regional settings. An invalid date gives NULL.
QString sqlDateLiteral(const QDate& date);

} // namespace ravaru
