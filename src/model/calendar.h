#pragma once

// Day numbers and the ten calendar codes. A day number is the Julian Day
// Number: day 2451545 is 1 January 2000 (Gregorian). Day number 0 stands for
// "no day" everywhere, and so does every number outside 1..MaxDayNumber.

#include "model/gen_date.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

// The largest day number whose sort value (day number x 16) still fits a
// signed 32-bit integer; it lies some 360,000 years in the future.
inline constexpr int32_t MaxDayNumber = 134217727;

// The month name shown for a month the calendar does not have.
inline constexpr std::string_view BadMonthText = "???";

// Day number of the part's year, month and day in its calendar. A day beyond
// the end of its month counts on into the next month and day 0 is the last
// day of the month before. 0 for a calendar code outside 0..9, a Persian
// year outside the Persian table, a Hebrew or Persian month the year does
// not have, and any result outside 1..MaxDayNumber.
int32_t DateValToDayNumber(const DateVal& part);

// Year, month and day of a day number in a calendar (codes 0, 8 and 9 are
// Gregorian). Gregorian and Julian years before 1 come out negative without
// a year 0. Returns false when the calendar has no such day: for a code
// outside 0..9 the outputs are left untouched; for a day outside the
// Persian table all three become 0 (no date).
bool DayNumberToDate(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day,
                     int32_t calendar);
// The same into a date part, in the part's own calendar.
bool DayNumberToDate(int32_t dayNumber, DateVal& part);

// 13 or 12 for the Hebrew calendar by its leap rule, 13 for the French
// Revolutionary calendar, 12 for every other code.
int32_t GetMonthsInYear(int32_t year, int32_t calendar);

// Full and short month names; BadMonthText for a month outside
// 1..GetMonthsInYear(year, calendar).
std::string GetMonthName(int32_t year, int32_t month, int32_t calendar);
std::string GetMonthAbbrev(int32_t year, int32_t month, int32_t calendar);

// Name of the day of the week of a day number.
std::string GetWeekdayName(int32_t dayNumber);

// Language files replace month names (per calendar code; codes 8, 9 and
// unknown codes share one list, while Gregorian and Julian keep one list each,
// so a translation sets both) and weekday names (0 Sunday .. 6 Saturday).
// False when the calendar, month or weekday does not exist.
bool SetMonthName(int32_t calendar, int32_t month, bool longName, std::string_view text);
bool SetWeekdayName(int32_t weekday, std::string_view text);
// Every month and weekday name back to English.
void ResetCalendarNames();

} // namespace kestrin
