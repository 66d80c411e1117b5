#pragma once

// The decisions of the date editor, without a screen: what the six number
// boxes show for a date, in which order they stand, what the month menus
// list, whether the typed parts are valid (and which box to send the user
// back to), the date that OK builds from them, and how a day picked on the
// Gregorian month calendar lands in a part of another calendar.

#include "model/gen_date.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

// The number boxes of the two parts.
enum class DateField { None, StartDay, StartMonth, StartYear, EndDay, EndMonth, EndYear };

// What one part's controls hold: the texts of its three boxes as typed, the
// modifier group's index and the calendar list's index.
struct DatePartEntry
{
    std::string Day;
    std::string Month;
    std::string Year;
    int32_t Modifier = 0;
    int32_t Calendar = 0;

    friend bool operator==(const DatePartEntry&, const DatePartEntry&) = default;
};

// The controls of a stored part: each number in decimal, an empty box for 0;
// a part without a year shows modifier and calendar 0.
DatePartEntry EntryOfPart(const DateVal& part);

// The part the controls describe (a box that holds no number counts 0).
DateVal PartOfEntry(const DatePartEntry& entry);

// The outcome of the OK checks: Code 0 when the parts may be stored;
// otherwise the code of ValidateDateParts (or datecheck::NoStartDate), the
// message to show and the box that receives the focus.
struct DateEditCheck
{
    int32_t Code = 0;
    std::string Message;
    DateField Focus = DateField::None;
};

// The checks of OK in their order: the start part, then (for a range) the
// end part, then the range's need of a start when it has an end.
DateEditCheck ValidateDateEdit(const DatePartEntry& start, const DatePartEntry& end,
                               bool rangeTicked);

// The date OK stores: the parts from the controls, the type (range when the
// range box is ticked, single otherwise, with an exact Gregorian empty end),
// a fresh sort value and the flags of the date shown. A dual date keeps its
// type when the user left the range box as it was shown.
GenDate BuildEditedDate(const GenDate& shown, const DatePartEntry& start, const DatePartEntry& end,
                        bool rangeTicked, bool rangeBoxTouched);

// The three boxes of a part in the order of the date entry option (0 day,
// month, year; 1 month, day, year; 2 year, month, day; any other value as
// 0), with the left edge of each at 96 dpi.
enum class DateBox { Day, Month, Year };
struct DateBoxLayout
{
    std::array<DateBox, 3> Order;
    std::array<int, 3> Left;
};
DateBoxLayout DateBoxOrder(int dateOption);

// The items of a part's month menu for a calendar: "-- Clear Month --", then
// the calendar's month names of year 3 (13 months for the Hebrew and French
// Revolutionary calendars).
std::vector<std::string> MonthMenuItems(int32_t calendar);

// A day picked on the Gregorian month calendar as year, month and day of the
// given calendar. False when that calendar cannot hold the day (the outputs
// are then left alone).
bool ConvertPickedDay(int32_t gregorianYear, int32_t gregorianMonth, int32_t gregorianDay,
                      int32_t calendar, DatePartEntry& entry);

} // namespace kestrin
