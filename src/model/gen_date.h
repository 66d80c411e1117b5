#pragma once

#include <cstdint>
#include <string>

namespace kestrin {

// One part of a date: modifier, calendar, year, month, day. A part is present
// exactly when Year is not 0 (there is no year 0; years before the era are
// negative). Month and Day 0 mean unknown.
struct DateVal
{
    int32_t Modifier = 0; // DateModifiers code: 0 exact, 1 about, 2 before, 3 after, 4 estimated
    int32_t Calendar = 0; // Calendars code, 0 to 9
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;

    bool IsPresent() const { return Year != 0; }
    void Clear() { *this = DateVal{}; }
    void SetToday();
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
    int32_t Type = Single;
    DateVal StartDate;
    DateVal EndDate;
    uint16_t Flags = 0;

    void SetToday();
    bool IsSet() const { return SortValue != 0; }
    int32_t GetSortValue() const { return SortValue; }
    void UpdateSortValue();
    int32_t GetDayNumber() const;
    static int32_t CompareKeys(int32_t key1, int32_t key2) { return key1 - key2; }

    // markup 2 is HTML, any other value plain text.
    std::string FormatText(bool longMonthNames, int markup) const;
    std::string GetText() const { return FormatText(false, 0); }
    std::string GetMarkupText(int markup) const { return FormatText(false, markup); }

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

} // namespace kestrin
