/*
 * Translates between a stored date and the texts of the editor's boxes, checks those texts, and
 * carries a picked day into another calendar. PartOfEntry reads the boxes for both the check and
 * the build, so both see the same numbers. BuildEditedDate does no checking itself, so
 * ValidateDateEdit should have passed before its result is stored.
 */
#include "dialogs/date_edit_logic.h"

#include "model/calendar.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

// Just 0 stands for a missing part; a negative number is still shown.
std::string NumberText(int32_t value)
{
    return value == 0 ? std::string() : std::to_string(value);
}

// Names the three boxes of one part, so that the same check can serve start and end and still
// point to the right box.
struct PartFields
{
    DateField Day;
    DateField Month;
    DateField Year;
};

constexpr PartFields StartFields{DateField::StartDay, DateField::StartMonth, DateField::StartYear};
constexpr PartFields EndFields{DateField::EndDay, DateField::EndMonth, DateField::EndYear};

// The box a failed check of ValidateDateParts blames.
DateField BlamedField(int32_t code, const PartFields& fields)
{
    // Codes not listed here, those about the year among them, send the focus to the year box.
    switch (code) {
    case datecheck::NoMonth:
    case datecheck::MonthTooBig:
    case datecheck::MonthNegative:
        return fields.Month;
    case datecheck::DaysTooBig:
    case datecheck::DaysNegative:
        return fields.Day;
    default:
        return fields.Year;
    }
}

DateEditCheck CheckPart(const DatePartEntry& entry, DatePartRole role, const PartFields& fields)
{
    // Month and day are checked as they come out of FitDateField, which is also how they would be
    // stored.
    const DateVal part = PartOfEntry(entry);
    const int32_t code = ValidateDateParts(part.Year, part.Month, part.Day, entry.Calendar);
    if (code == datecheck::Valid)
        return {};
    return {code, DatePartsErrorMessage(role, code), BlamedField(code, fields)};
}

} // namespace

DatePartEntry EntryOfPart(const DateVal& part)
{
    DatePartEntry entry;
    entry.Day = NumberText(part.Day);
    entry.Month = NumberText(part.Month);
    entry.Year = NumberText(part.Year);
    // Modifier and calendar are carried over only with a year, though a day or month without one
    // still shows.
    if (part.Year != 0) {
        entry.Modifier = part.Modifier;
        entry.Calendar = part.Calendar;
    }
    return entry;
}

DateVal PartOfEntry(const DatePartEntry& entry)
{
    DateVal part;
    part.Modifier = entry.Modifier;
    part.Calendar = entry.Calendar;
    part.Year = ReadDatePartNumber(entry.Year);
    part.Month = FitDateField(ReadDatePartNumber(entry.Month));
    part.Day = FitDateField(ReadDatePartNumber(entry.Day));
    return part;
}

DateEditCheck ValidateDateEdit(const DatePartEntry& start, const DatePartEntry& end,
                               bool rangeTicked)
{
    // The role does not alter the check, only the message: a lone date is not called a start date.
    DateEditCheck check =
        CheckPart(start, rangeTicked ? DatePartRole::Start : DatePartRole::Single, StartFields);
    // Without a range the end boxes are ignored, whatever they hold, as BuildEditedDate drops them
    // too.
    if (check.Code != datecheck::Valid || !rangeTicked)
        return check;
    check = CheckPart(end, DatePartRole::End, EndFields);
    if (check.Code != datecheck::Valid)
        return check;
    // Each part has passed on its own by now; this catches the pair, such as an empty start year
    // with 1900 as the end.
    if (ReadDatePartNumber(start.Year) == 0 && ReadDatePartNumber(end.Year) != 0) {
        return {datecheck::NoStartDate,
                DatePartsErrorMessage(DatePartRole::Start, datecheck::NoStartDate),
                DateField::StartYear};
    }
    return {};
}

GenDate BuildEditedDate(const GenDate& shown, const DatePartEntry& start, const DatePartEntry& end,
                        bool rangeTicked, bool rangeBoxTouched)
{
    // Starting from a copy keeps whatever is not set below, such as the flags.
    GenDate date = shown;
    date.StartDate = PartOfEntry(start);
    if (rangeTicked) {
        // A dual date shows as a range; only the user's choice makes it one.
        const bool keepDual = shown.Type == GenDate::Dual && !rangeBoxTouched;
        // A dual date with an untouched box stays dual even if its parts were edited; once
        // rangeBoxTouched is set, it becomes a range.
        date.Type = keepDual ? GenDate::Dual : GenDate::Range;
        date.EndDate = PartOfEntry(end);
    } else {
        date.Type = GenDate::Single;
        // Clears the former end, so that a date cut down to a single one keeps no trace of it.
        date.EndDate = DateVal{};
    }
    // Comes last because the sort value has to reflect the new parts and type.
    date.UpdateSortValue();
    return date;
}

DateBoxLayout DateBoxOrder(int dateOption)
{
    // Order and Left run in parallel: each edge belongs to the box at the same index. In case 2
    // the year stands at 9, the month at 45 and the day at 81.
    switch (dateOption) {
    case 1:
        return {{DateBox::Month, DateBox::Day, DateBox::Year}, {9, 45, 76}};
    case 2:
        return {{DateBox::Year, DateBox::Month, DateBox::Day}, {9, 45, 81}};
    default:
        return {{DateBox::Day, DateBox::Month, DateBox::Year}, {9, 40, 76}};
    }
}

std::vector<std::string> MonthMenuItems(int32_t calendar)
{
    // Year 3 is a Hebrew leap year, so every month a calendar has is listed.
    constexpr int32_t menuYear = 3;
    // With the clearing item at index 0, each month's index equals its number.
    std::vector<std::string> items{GetMsgStr("MSG_CLRMONTH_MENUITEM")};
    const int32_t months = GetMonthsInYear(menuYear, calendar);
    for (int32_t month = 1; month <= months; ++month)
        items.push_back(GetMonthName(menuYear, month, calendar));
    return items;
}

bool ConvertPickedDay(int32_t gregorianYear, int32_t gregorianMonth, int32_t gregorianDay,
                      int32_t calendar, DatePartEntry& entry)
{
    DateVal picked;
    picked.Calendar = codes::CalendarGregorian;
    picked.Year = gregorianYear;
    picked.Month = FitDateField(gregorianMonth);
    picked.Day = FitDateField(gregorianDay);
    // The day number is the common ground between calendars: Gregorian parts go in, and the parts
    // of the wanted calendar come out.
    const int32_t dayNumber = DateValToDayNumber(picked);
    if (dayNumber == 0)
        return false;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    // Results stay in locals until this test passes, so a failure leaves entry untouched. Year 0
    // is refused because it means no year here.
    if (!DayNumberToDate(dayNumber, year, month, day, calendar) || year == 0)
        return false;
    // Just the three texts are set; entry.Calendar is left to the caller and should match the
    // calendar passed in.
    entry.Year = std::to_string(year);
    entry.Month = std::to_string(month);
    entry.Day = std::to_string(day);
    return true;
}

} // namespace kestrin
