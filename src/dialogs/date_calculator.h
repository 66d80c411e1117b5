#pragma once

// The sums of the age and date calculator: the age between two dates, a date
// plus or minus an age, and one date shown in eight calendars. The numbers
// are taken as typed (a field that holds no number counts 0); nothing is
// validated except that a month whose length is needed lies in 1..12.

#include "model/gen_date.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrin {

// Leap years of the calculator: after 1581 the Gregorian rule, but never a
// year divisible by 3200; from 1 to 1581 every fourth year; a year of 0 or
// below when its absolute value leaves 1 divided by 4.
bool IsCalcLeapYear(int32_t year);
// Days in month 1..12 of the year; 0 for any other month.
int32_t CalcMonthLength(int32_t month, int32_t year);

// Year, month and day as numbers: a date or an age.
struct CalcParts
{
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;

    friend bool operator==(const CalcParts&, const CalcParts&) = default;
};

// Each of these is empty when the sum would need the length of a month
// outside 1..12 (an empty or too large month field).
// The age from start to end; its parts can be 0 or negative.
std::optional<CalcParts> DateDifference(const CalcParts& start, const CalcParts& end);
// The end date of an age begun at start.
std::optional<CalcParts> AddAge(const CalcParts& start, const CalcParts& age);
// The start date of an age that ended at end.
std::optional<CalcParts> SubtractAge(const CalcParts& end, const CalcParts& age);

// What the three fields of a group show.
struct CalcFieldTexts
{
    std::string Year;
    std::string Month;
    std::string Day;

    friend bool operator==(const CalcFieldTexts&, const CalcFieldTexts&) = default;
};
// An age: each part only when above 0.
CalcFieldTexts AgeFieldTexts(const CalcParts& age);
// A date: nothing when the year is 0 or below, else the year and each of
// month and day when above 0.
CalcFieldTexts DateFieldTexts(const CalcParts& date);
// The three fields read as numbers.
CalcParts ReadCalcFields(const CalcFieldTexts& fields);

// The message for a sum refused by its month.
std::string CalcMonthOutOfRangeText();

// A date entered for conversion: the information message to show first
// (a message key, empty for none) and whether to go on to the conversions.
// A missing day (and month) becomes 1 in the date.
struct ConvertDateFollowUp
{
    std::string MessageKey;
    bool Show = false;
};
ConvertDateFollowUp PrepareConvertDate(GenDate& date);

// The calendars of the conversion fields, in the order the window lists them:
// Gregorian, Julian, Hebrew, Indian National, Coptic, Islamic, Persian,
// French Republican.
inline constexpr std::array<int32_t, 8> ConversionCalendars = {0, 1, 2, 6, 7, 4, 5, 3};

struct DateConversions
{
    // "2415021 (Monday)"; empty when the date has no year or no day number.
    std::string JulianDay;
    // By ConversionCalendars: day, full month name, year.
    std::array<std::string, 8> Calendars;
    // The Gregorian month and day, for the on-this-day pane; 0 without a
    // day number.
    int32_t GregorianMonth = 0;
    int32_t GregorianDay = 0;
};
DateConversions ComputeConversions(const GenDate& date);

} // namespace kestrin
