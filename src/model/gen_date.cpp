#include "model/gen_date.h"
#include "text/markup.h"

#include "model/calendar.h"
#include "model/clock.h"
#include "model/code_tables.h"

#include <array>

namespace kestrin {

namespace {

enum class DateLevel { Day = 0, Month = 1, Year = 2 };

// Offsets below the day's multiple of 16, by modifier and level. Within one
// day "after" dates come first, then year, month and day level dates, each
// ordered before, about, estimated, exact.
int32_t ModifierOffset(int32_t modifier, DateLevel level)
{
    static constexpr std::array<std::array<int32_t, 3>, 5> offsets = {{
        {0, -4, -8},     // exact
        {-2, -6, -10},   // about
        {-3, -7, -11},   // before
        {-14, -13, -12}, // after
        {-1, -5, -9},    // estimated
    }};
    if (modifier < 0 || modifier >= static_cast<int32_t>(offsets.size()))
        return 0;
    return offsets[static_cast<size_t>(modifier)][static_cast<size_t>(level)];
}

bool IsHebrew(const DateVal& part)
{
    return part.Calendar == codes::CalendarHebrew;
}

// The year that follows, or 0 when there is none. Gregorian and Julian years
// have no year 0: the year after 1 BC (-1) is 1.
int32_t NextYear(const DateVal& part)
{
    if (part.Year == INT32_MAX)
        return 0;
    const bool noYearZero =
        part.Calendar == codes::CalendarGregorian || part.Calendar == codes::CalendarJulian ||
        part.Calendar == codes::CalendarUser || part.Calendar == codes::CalendarUnknown;
    if (noYearZero && part.Year == -1)
        return 1;
    return part.Year + 1;
}

// Day number of the first day of the part's year. A Hebrew year begins with
// Tishri (month 7), not with its month 1.
int32_t YearStartDay(const DateVal& part, int32_t year)
{
    DateVal start = part;
    start.Year = year;
    start.Month = IsHebrew(part) ? 7 : 1;
    start.Day = 1;
    return year == 0 ? 0 : DateValToDayNumber(start);
}

// Day number of the first day after the period an "after" part names.
int32_t AfterSortDay(const DateVal& part)
{
    if (part.Month == 0)
        return YearStartDay(part, NextYear(part));

    if (part.Day == 0) {
        DateVal next = part;
        next.Day = 1;
        if (IsHebrew(part)) {
            // The Hebrew year turns between Elul (6) and Tishri (7); its last
            // month (Adar or Adar II) is followed by Nisan (1) of the same year.
            if (part.Month == 6) {
                next.Year = NextYear(part);
                next.Month = 7;
            } else if (part.Month >= GetMonthsInYear(part.Year, part.Calendar)) {
                next.Month = 1;
            } else {
                next.Month = part.Month + 1;
            }
        } else if (part.Month >= GetMonthsInYear(part.Year, part.Calendar)) {
            next.Year = NextYear(part);
            next.Month = 1;
        } else {
            next.Month = part.Month + 1;
        }
        return next.Year == 0 ? 0 : DateValToDayNumber(next);
    }

    const int32_t day = DateValToDayNumber(part);
    if (day == 0 || day >= MaxDayNumber)
        return 0;
    DateVal next = part;
    if (!DayNumberToDate(day + 1, next))
        return 0;
    return next.Year == 0 ? 0 : DateValToDayNumber(next);
}

} // namespace

DateSortPoint GetDateSortPoint(const DateVal& part)
{
    if (part.Year == 0)
        return {};

    if (part.Modifier == codes::ModifierAfter) {
        const DateLevel level =
            part.Month == 0 ? DateLevel::Year : (part.Day == 0 ? DateLevel::Month : DateLevel::Day);
        const int32_t day = AfterSortDay(part);
        return day == 0 ? DateSortPoint{}
                        : DateSortPoint{day, ModifierOffset(part.Modifier, level)};
    }

    DateVal sorted = part;
    DateLevel level = DateLevel::Day;
    if (part.Day == 0) {
        sorted.Day = 1;
        if (part.Month != 0) {
            level = DateLevel::Month;
        } else {
            level = DateLevel::Year;
            sorted.Month = IsHebrew(part) ? 7 : 1;
        }
    }
    const int32_t day = DateValToDayNumber(sorted);
    return day == 0 ? DateSortPoint{} : DateSortPoint{day, ModifierOffset(part.Modifier, level)};
}

void DateVal::SetToday(const Clock& clock)
{
    *this = clock.Today();
}

int32_t DateVal::GetSortValue() const
{
    const DateSortPoint point = GetDateSortPoint(*this);
    if (point.DayNumber == 0)
        return 0;
    // DateValToDayNumber keeps day numbers within MaxDayNumber, so this fits.
    return point.DayNumber * 16 + point.Offset;
}

std::string DateVal::FormatText(bool longMonthNames) const
{
    if (Year == 0)
        return {};
    std::string text;
    const std::string& abbreviation = DateModifiers().Abbreviation(Modifier);
    if (!abbreviation.empty()) {
        text += abbreviation;
        text += ' ';
    }
    if (Day != 0) {
        text += std::to_string(Day);
        text += ' ';
    }
    if (Month != 0) {
        text += longMonthNames ? GetMonthName(Year, Month, Calendar)
                               : GetMonthAbbrev(Year, Month, Calendar);
        text += ' ';
    }
    text += std::to_string(Year);
    return text;
}

void GenDate::SetToday(const Clock& clock)
{
    Type = Single;
    StartDate.SetToday(clock);
    EndDate.Clear();
    UpdateSortValue();
}

void GenDate::UpdateSortValue()
{
    const int32_t start = StartDate.GetSortValue();
    const bool hasEnd = (Type == Range || Type == Dual) && EndDate.Year != 0;
    if (!hasEnd) {
        SortValue = start;
        return;
    }
    const int32_t end = EndDate.GetSortValue();
    if (start == 0) {
        // A date that gives only its second part sorts there, not half-way
        // to the beginning of time.
        SortValue = end;
    } else if (Type == Range && end != 0) {
        SortValue = static_cast<int32_t>((static_cast<int64_t>(start) + end) / 2);
    } else {
        SortValue = start;
    }
}

int32_t GenDate::GetDayNumber() const
{
    const int64_t value = SortValue;
    int64_t day = value / 16;
    if ((value & 0xF) != 0 && value > 0)
        day += 1;
    return static_cast<int32_t>(day);
}

DateParts GenDate::Parts(bool longMonthNames) const
{
    const bool hasEnd = (Type == Range || Type == Dual) && EndDate.Year != 0;
    DateParts parts;
    if (StartDate.Year == 0 && !hasEnd)
        return parts;
    parts.Substitute = (Flags & SubstituteFlag) != 0;
    parts.Start = StartDate.FormatText(longMonthNames);
    if (hasEnd) {
        if (StartDate.Year != 0)
            parts.Join = Type == Range ? '-' : '&';
        parts.End = EndDate.FormatText(longMonthNames);
    }
    return parts;
}

std::string GenDate::FormatText(bool longMonthNames) const
{
    return NameMarkupOf(MarkupPlain).Date(Parts(longMonthNames));
}

} // namespace kestrin
