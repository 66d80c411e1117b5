/*
 * Does date sums on plain year, month and day numbers by borrowing and carrying, and converts a
 * date to other calendars by way of a day number. For a sum, ReadCalcFields turns the texts into
 * CalcParts, and AgeFieldTexts or DateFieldTexts turns the result back into texts. For a
 * conversion, PrepareConvertDate comes first, because it fills in the missing parts of the date
 * that ComputeConversions then reads.
 */
#include "dialogs/date_calculator.h"

#include "model/calendar.h"

#include <cstdlib>

#include "model/date_checks.h"

namespace kestrin {

namespace {

std::string PositiveText(int32_t value)
{
    return value > 0 ? std::to_string(value) : std::string();
}

// Carries a day beyond its month into the following months. False when a
// month length outside 1..12 would be needed.
bool CarryDaysForward(CalcParts& date)
{
    for (;;) {
        const int32_t length = CalcMonthLength(date.Month, date.Year);
        // Tested before the day is compared; otherwise month 0 with day 0 would pass as a finished
        // date.
        if (length == 0)
            return false;
        if (date.Day <= length)
            return true;
        // The length belongs to the month being left, so it is taken off before the month
        // advances. Day 61 of January 2023 becomes 30 February, then 2 March.
        date.Day -= length;
        if (++date.Month > 12) {
            date.Month = 1;
            ++date.Year;
        }
    }
}

} // namespace

bool IsCalcLeapYear(int32_t year)
{
    // So 1500 is a leap year by the simpler rule below, 1900 is not, and 2000 is.
    if (year > 1581)
        return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) && year % 3200 != 0;
    if (year >= 1)
        return year % 4 == 0;
    // Years -1 and -5 are leap years, 0 and -4 are not. The value is widened first because the
    // absolute value of the lowest int32_t does not fit in 32 bits.
    return std::abs(static_cast<int64_t>(year)) % 4 == 1;
}

int32_t CalcMonthLength(int32_t month, int32_t year)
{
    static constexpr std::array<int32_t, 12> Lengths = {31, 28, 31, 30, 31, 30,
                                                        31, 31, 30, 31, 30, 31};
    // Also guards the array index below.
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsCalcLeapYear(year))
        return 29;
    return Lengths[static_cast<size_t>(month - 1)];
}

std::optional<CalcParts> DateDifference(const CalcParts& start, const CalcParts& end)
{
    CalcParts age;
    age.Day = end.Day - start.Day;
    age.Month = end.Month - start.Month;
    if (age.Day < 0) {
        // Borrow the month before the end month, once.
        if (end.Month < 1 || end.Month > 12)
            return std::nullopt;
        // From 25 January to 10 March 2020 the day is -15; February lends 29, giving 1 month and
        // 14 days. January borrows December's 31 directly, as month 0 has no length.
        age.Day += end.Month == 1 ? 31 : CalcMonthLength(end.Month - 1, end.Year);
        --age.Month;
    }
    age.Year = end.Year - start.Year;
    // Must follow the day step, whose borrow can push the month below 0.
    if (age.Month < 0) {
        --age.Year;
        age.Month += 12;
    }
    return age;
}

std::optional<CalcParts> AddAge(const CalcParts& start, const CalcParts& age)
{
    CalcParts date{start.Year + age.Year, start.Month + age.Month, start.Day + age.Day};
    // Months are brought into range before days, since the carry needs a real month. 31 January
    // 2023 plus one month is 31 February, which the carry turns into 3 March.
    while (date.Month > 12) {
        date.Month -= 12;
        ++date.Year;
    }
    if (!CarryDaysForward(date))
        return std::nullopt;
    return date;
}

std::optional<CalcParts> SubtractAge(const CalcParts& end, const CalcParts& age)
{
    CalcParts date{end.Year - age.Year, end.Month - age.Month, end.Day - age.Day};
    while (date.Month < 1) {
        date.Month += 12;
        --date.Year;
    }
    // An end month typed too large can survive a small age; the loop below relies on 1 to 12.
    if (date.Month > 12)
        return std::nullopt;
    // The day borrows the length of the month stepped back into: 10 March 2023 minus 15 days is
    // -5, and February's 28 make it 23 February.
    while (date.Day < 1) {
        if (--date.Month < 1) {
            date.Month = 12;
            --date.Year;
        }
        date.Day += CalcMonthLength(date.Month, date.Year);
    }
    // The day can still be too large for the new month: 31 March 2023 minus one month is 31
    // February, so 3 March.
    if (!CarryDaysForward(date))
        return std::nullopt;
    return date;
}

CalcFieldTexts AgeFieldTexts(const CalcParts& age)
{
    return {PositiveText(age.Year), PositiveText(age.Month), PositiveText(age.Day)};
}

CalcFieldTexts DateFieldTexts(const CalcParts& date)
{
    if (date.Year <= 0)
        return {};
    return {std::to_string(date.Year), PositiveText(date.Month), PositiveText(date.Day)};
}

CalcParts ReadCalcFields(const CalcFieldTexts& fields)
{
    return {ReadDatePartNumber(fields.Year), ReadDatePartNumber(fields.Month),
            ReadDatePartNumber(fields.Day)};
}

std::string CalcMonthOutOfRangeText()
{
    return "The month must be a number from 1 to 12.";
}

ConvertDateFollowUp PrepareConvertDate(GenDate& date)
{
    ConvertDateFollowUp result;
    DateVal& part = date.StartDate;
    if (part.Year == 0)
        return result;
    if (part.Day == 0 && part.Month == 0) {
        result.MessageKey = "MSG_NODAY_NOMONTH";
        part.Day = 1;
        part.Month = 1;
    } else if (part.Day == 0) {
        result.MessageKey = "MSG_NODAYNUM";
        part.Day = 1;
    }
    // A message key is set just where a part was filled in, so it also tells that the sort value
    // is out of date.
    if (!result.MessageKey.empty())
        date.UpdateSortValue();
    result.Show = true;
    return result;
}

DateConversions ComputeConversions(const GenDate& date)
{
    DateConversions result;
    if (date.StartDate.Year == 0)
        return result;
    const int32_t dayNumber = DateValToDayNumber(date.StartDate);
    if (dayNumber == 0)
        return result;
    result.JulianDay = std::to_string(dayNumber) + " (" + GetWeekdayName(dayNumber) + ")";
    for (size_t i = 0; i < ConversionCalendars.size(); ++i) {
        DateVal part;
        part.Calendar = ConversionCalendars[i];
        // A calendar that cannot hold the day leaves its own text empty; the others are still
        // filled.
        if (DayNumberToDate(dayNumber, part))
            result.Calendars[i] = part.FormatText(true);
    }
    int32_t year = 0;
    DayNumberToDate(dayNumber, year, result.GregorianMonth, result.GregorianDay, 0);
    return result;
}

} // namespace kestrin
