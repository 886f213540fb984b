/*
 * Computes the quick spans from a given day; monthOf() turns any day into its whole month.
 */
#include "entry/quick_period.h"

namespace ravaru {

namespace {

Period monthOf(const QDate& day) {
    const QDate first(day.year(), day.month(), 1);
    // The first of the next month minus one day gives the last day, whether that is the 28th,
    // 29th, 30th or 31st.
    return {first, first.addMonths(1).addDays(-1)};
}

} // namespace

Period quickPeriod(QuickPeriod kind, const QDate& today) {
    switch (kind) {
    case QuickPeriod::ThisWeek: {
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Thursday (4) steps back 3 days
        // and a Sunday (7) steps back 6.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    case QuickPeriod::ThisMonth:
        return monthOf(today);
    case QuickPeriod::LastMonth:
        return monthOf(QDate(today.year(), today.month(), 1).addMonths(-1));
    case QuickPeriod::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    }
    return {};
}

} // namespace ravaru
