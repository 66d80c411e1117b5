#pragma once

#include "text/name_markup.h"

#include <cstdint>
#include <limits>
#include <string>

namespace kestrin {

class Clock;

// A whole number as a date part's month or day. One beyond what the field
// holds becomes the nearest value it does hold, which no calendar has
// either, so a date that was out of range stays out of range.
constexpr int16_t FitDateField(int64_t value)
{
    constexpr int64_t lowest = std::numeric_limits<int16_t>::min();
    constexpr int64_t highest = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(value < lowest ? lowest : value > highest ? highest : value);
}

// One part of a date: modifier, calendar, year, month, day. A part is present
// exactly when Year is not 0 (there is no year 0; years before the era are
// negative). Month and Day 0 mean unknown. The codes, month and day are
// 16 bits wide: a million people carry three to four million dates.
struct DateVal
{
    int16_t Modifier = 0; // DateModifiers code: 0 exact, 1 about, 2 before, 3 after, 4 estimated
    int16_t Calendar = 0; // Calendars code, 0 to 9
    int32_t Year = 0;
    int16_t Month = 0;
    int16_t Day = 0;

    DateVal() = default;
    // From whole numbers, as dates are worked out (FitDateField for the month
    // and day).
    constexpr DateVal(int32_t modifier, int32_t calendar, int32_t year, int32_t month = 0,
                      int32_t day = 0)
        : Modifier(static_cast<int16_t>(modifier)), Calendar(static_cast<int16_t>(calendar)),
          Year(year), Month(FitDateField(month)), Day(FitDateField(day))
    {
    }

    bool IsPresent() const { return Year != 0; }
    void Clear() { *this = DateVal{}; }
    // Today by the clock, as an exact Gregorian date.
    void SetToday(const Clock& clock);
    int32_t GetSortValue() const;
    std::string FormatText(bool longMonthNames) const;
    std::string GetText() const { return FormatText(false); }

    friend bool operator==(const DateVal&, const DateVal&) = default;
};

// Day number and modifier offset at which a date part is sorted.
struct DateSortPoint
{
    int32_t DayNumber = 0;
    int32_t Offset = 0;
};
DateSortPoint GetDateSortPoint(const DateVal& part);

// A whole date: single, range or dual. Every comparison works on SortValue
// alone, which UpdateSortValue derives from the parts.
struct GenDate
{
    enum : int32_t { Single = 0, Range = 1, Dual = 2 };

    // Run-time marks in Flags, never saved.
    static constexpr uint16_t SubstituteFlag = 0x0001;
    static constexpr uint16_t FromBirthFlag = 0x0002;
    static constexpr uint16_t FromDeathFlag = 0x0004;
    static constexpr uint16_t FromMarriageFlag = 0x0008;
    static constexpr uint16_t FromDivorceFlag = 0x0010;

    int32_t SortValue = 0;
    DateVal StartDate;
    DateVal EndDate;
    int16_t Type = Single;
    uint16_t Flags = 0;

    void SetToday(const Clock& clock);
    bool IsSet() const { return SortValue != 0; }
    int32_t GetSortValue() const { return SortValue; }
    void UpdateSortValue();
    int32_t GetDayNumber() const;
    static int32_t CompareKeys(int32_t key1, int32_t key2) { return key1 - key2; }

    // The parts of the date's text (NameMarkup::Date) and its plain text.
    DateParts Parts(bool longMonthNames) const;
    std::string FormatText(bool longMonthNames) const;
    std::string GetText() const { return FormatText(false); }

    friend bool operator<(const GenDate& a, const GenDate& b) { return a.SortValue < b.SortValue; }
    friend bool operator<=(const GenDate& a, const GenDate& b)
    {
        return a.SortValue <= b.SortValue;
    }
    friend bool operator>(const GenDate& a, const GenDate& b) { return a.SortValue > b.SortValue; }
    friend bool operator>=(const GenDate& a, const GenDate& b)
    {
        return a.SortValue >= b.SortValue;
    }
    friend bool operator==(const GenDate& a, const GenDate& b)
    {
        return a.SortValue == b.SortValue;
    }
};
// Kept to 32 bytes: names and facts hold one each.
static_assert(sizeof(GenDate) == 32);

} // namespace kestrin
