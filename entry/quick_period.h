#pragma once

#include <QDate>

namespace ravaru {

// A span of whole days, both ends included.
struct Period {
    QDate from;
    QDate to;
    friend bool operator==(const Period&, const Period&) = default;
};

// The spans that the period dialog's buttons fill in, counted from today.
enum class QuickPeriod {
    ThisWeek,  // Monday to Sunday of the ISO 8601 week holding today
    ThisMonth, // first to last day of today's month
    LastMonth, // first to last day of the month before (December of the year before in January)
    ThisYear   // 1 January to 31 December of today's year
};

Period quickPeriod(QuickPeriod kind, const QDate& today);

} // namespace ravaru
