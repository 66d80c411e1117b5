/*
 * Checks the rules behind a date entered as day, month and year texts. ValidateDateEdit judges the
 * texts and names the box to return to, EntryOfPart and PartOfEntry convert between stored parts
 * and texts, and BuildEditedDate makes the new date out of the shown date and the texts. Because
 * it starts from the shown date, flags and a dual type can survive an edit. The remaining tests
 * cover the order of the boxes, the month menus and the conversion of a picked Gregorian day into
 * the calendar of the part.
 */
#include "dialogs/date_edit_logic.h"

#include "model/calendar.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "text/text_tables.h"

#include "support/test_helpers.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

constexpr int32_t Gregorian = 0, Julian = 1, Hebrew = 2, French = 3, Islamic = 4;

// Takes day, month, year, the reverse of Part(), which takes year, month, day: Entry("2", "3",
// "1900") stands for Part(1900, 3, 2). The modifier keeps its default.
DatePartEntry Entry(std::string day, std::string month, std::string year, int32_t calendar = 0)
{
    DatePartEntry entry;
    entry.Day = std::move(day);
    entry.Month = std::move(month);
    entry.Year = std::move(year);
    entry.Calendar = calendar;
    return entry;
}

struct ValidateCase
{
    const char* Name;
    DatePartEntry Start;
    DatePartEntry End;
    // Decides whether End is looked at, and whether an error in Start is headed as a single date
    // or as the start of a range.
    bool Range;
    int32_t Code;
    const char* Heading; // error text key of the heading; null when valid
    const char* Reason;  // error text key of the reason
    DateField Focus;
};

// Each row expects a code, a message and a field together. A missing year is reported ahead of a
// missing month: day 7 with the year text "abc" gives NoYear, while day 5 with year 1900 gives
// NoMonth.
TEST(DateEditLogic, ValidateDateEditGivesCodeMessageAndField)
{
    const DatePartEntry empty;
    // The day is not held against the length of its month, so 31 February passes and 32 January
    // does not. The month limit does follow the calendar and, for Hebrew, the year: month 13
    // passes in the leap year 5784 and fails in the common year 5785. The long numbers guard
    // against cutting to 32 bits: 4294967296 would become year 0 and be reported as a missing
    // year, and day 4294967297 would become day 1 and pass.
    const std::vector<ValidateCase> cases = {
        {"all empty single", empty, empty, false, 0, nullptr, nullptr, DateField::None},
        {"all empty range", empty, empty, true, 0, nullptr, nullptr, DateField::None},
        {"year only", Entry("", "", "1900"), empty, false, 0, nullptr, nullptr, DateField::None},
        {"year and month", Entry("", "2", "1900"), empty, false, 0, nullptr, nullptr,
         DateField::None},
        {"31 February", Entry("31", "2", "1900"), empty, false, 0, nullptr, nullptr,
         DateField::None},
        {"negative year", Entry("", "", "-5"), empty, false, datecheck::YearNegative,
         "ERR_SINGLE_DATE_STR", "ERR_YEAR_NEGATIVE_STR", DateField::StartYear},
        {"year too big", Entry("", "", "6001"), empty, false, datecheck::YearTooBig,
         "ERR_SINGLE_DATE_STR", "ERR_YEAR_TOO_BIG_STR", DateField::StartYear},
        {"day without month", Entry("5", "", "1900"), empty, false, datecheck::NoMonth,
         "ERR_SINGLE_DATE_STR", "ERR_NO_MONTH_STR", DateField::StartMonth},
        {"no year", Entry("5", "3", ""), empty, false, datecheck::NoYear, "ERR_SINGLE_DATE_STR",
         "ERR_NO_YEAR_STR", DateField::StartYear},
        {"month 13 Gregorian", Entry("", "13", "1900"), empty, false, datecheck::MonthTooBig,
         "ERR_SINGLE_DATE_STR", "ERR_MONTH_TOO_BIG_STR", DateField::StartMonth},
        {"negative month", Entry("", "-1", "1900"), empty, false, datecheck::MonthNegative,
         "ERR_SINGLE_DATE_STR", "ERR_MONTH_NEGATIVE_STR", DateField::StartMonth},
        {"day 32", Entry("32", "1", "1900"), empty, false, datecheck::DaysTooBig,
         "ERR_SINGLE_DATE_STR", "ERR_DAYS_TOO_BIG_STR", DateField::StartDay},
        {"negative day", Entry("-3", "1", "1900"), empty, false, datecheck::DaysNegative,
         "ERR_SINGLE_DATE_STR", "ERR_DAYS_NEGATIVE_STR", DateField::StartDay},
        {"start of a range", Entry("32", "1", "1900"), empty, true, datecheck::DaysTooBig,
         "ERR_START_DATE_STR", "ERR_DAYS_TOO_BIG_STR", DateField::StartDay},
        {"end of a range", Entry("", "", "1900"), Entry("", "14", "1901"), true,
         datecheck::MonthTooBig, "ERR_END_DATE_STR", "ERR_MONTH_TOO_BIG_STR", DateField::EndMonth},
        {"end year of a range", Entry("", "", "1900"), Entry("", "", "7000"), true,
         datecheck::YearTooBig, "ERR_END_DATE_STR", "ERR_YEAR_TOO_BIG_STR", DateField::EndYear},
        {"end day of a range", Entry("", "", "1900"), Entry("40", "1", "1901"), true,
         datecheck::DaysTooBig, "ERR_END_DATE_STR", "ERR_DAYS_TOO_BIG_STR", DateField::EndDay},
        {"range end without start", empty, Entry("", "", "1900"), true, datecheck::NoStartDate,
         "ERR_START_DATE_STR", "ERR_NO_STARTDATE_STR", DateField::StartYear},
        {"end ignored without range", Entry("", "", "1900"), Entry("", "99", "1901"), false, 0,
         nullptr, nullptr, DateField::None},
        {"Hebrew month 13 leap year", Entry("", "13", "5784", Hebrew), empty, false, 0, nullptr,
         nullptr, DateField::None},
        {"Hebrew month 13 common year", Entry("", "13", "5785", Hebrew), empty, false,
         datecheck::MonthTooBig, "ERR_SINGLE_DATE_STR", "ERR_MONTH_TOO_BIG_STR",
         DateField::StartMonth},
        {"French month 13 any year", Entry("", "13", "2", French), empty, false, 0, nullptr,
         nullptr, DateField::None},
        {"French month 13 another year", Entry("", "13", "3", French), empty, false, 0, nullptr,
         nullptr, DateField::None},
        {"French month 14", Entry("", "14", "3", French), empty, false, datecheck::MonthTooBig,
         "ERR_SINGLE_DATE_STR", "ERR_MONTH_TOO_BIG_STR", DateField::StartMonth},
        {"text that is no number counts 0", Entry("x", "", "1900"), empty, false, 0, nullptr,
         nullptr, DateField::None},
        {"day as text without a year", Entry("7", "", "abc"), empty, false, datecheck::NoYear,
         "ERR_SINGLE_DATE_STR", "ERR_NO_YEAR_STR", DateField::StartYear},
        {"year beyond 32 bits", Entry("", "", "99999999999"), empty, false, datecheck::YearTooBig,
         "ERR_SINGLE_DATE_STR", "ERR_YEAR_TOO_BIG_STR", DateField::StartYear},
        {"year 2^32 does not wrap to 0", Entry("1", "1", "4294967296"), empty, false,
         datecheck::YearTooBig, "ERR_SINGLE_DATE_STR", "ERR_YEAR_TOO_BIG_STR",
         DateField::StartYear},
        {"day beyond 32 bits", Entry("4294967297", "1", "1900"), empty, false,
         datecheck::DaysTooBig, "ERR_SINGLE_DATE_STR", "ERR_DAYS_TOO_BIG_STR", DateField::StartDay},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const DateEditCheck check = ValidateDateEdit(c.Start, c.End, c.Range);
        EXPECT_EQ(check.Code, c.Code);
        EXPECT_EQ(check.Focus, c.Focus);
        // A null heading marks a valid row. Its reason is null as well, so no expected text can be
        // built and the row ends here.
        if (c.Heading == nullptr) {
            EXPECT_TRUE(check.Message.empty());
            continue;
        }
        // The expected text is put together from the same tables, so a reworded error text does
        // not break the test.
        EXPECT_EQ(check.Message, GetErrStr(c.Heading) + ":\n" + GetErrStr(c.Reason));
    }
}

TEST(DateEditLogic, PartsShowAsTextsAndComeBack)
{
    // Month 0 becomes an empty text and is read back as 0, so a part with gaps survives the round
    // trip, modifier and calendar included.
    const DatePartEntry shown = EntryOfPart(Part(1900, 0, 5, 1, Julian));
    EXPECT_EQ(shown, (DatePartEntry{"5", "", "1900", 1, Julian}));
    EXPECT_EQ(PartOfEntry(shown), Part(1900, 0, 5, 1, Julian));
    // A part without a year shows modifier and calendar 0.
    EXPECT_EQ(EntryOfPart(Part(0, 0, 0, 3, Hebrew)), DatePartEntry{});
}

TEST(DateEditLogic, OkBuildsTypePartsAndSortValue)
{
    const GenDate single = MakeDate(Part(1900, 3, 1));
    // The last two arguments are the state of the range box and whether the user changed it. The
    // sort value has to be worked out anew, as the one copied from the shown date would still
    // place the result on 1 March.
    GenDate built = BuildEditedDate(single, Entry("2", "3", "1900"), {}, false, false);
    EXPECT_EQ(built.Type, GenDate::Single);
    EXPECT_EQ(built.StartDate, Part(1900, 3, 2));
    EXPECT_EQ(built.SortValue, MakeDate(Part(1900, 3, 2)).SortValue);
    EXPECT_NE(built.SortValue, single.SortValue);

    // A range keeps its end; unticking drops it and the end becomes empty.
    const GenDate range = MakeDate(Part(1900), Part(1910, 0, 0, 2), GenDate::Range);
    // The end's modifier 2 travels through its entry, so losing it in either conversion would show
    // here.
    built = BuildEditedDate(range, EntryOfPart(range.StartDate), EntryOfPart(range.EndDate), true,
                            false);
    EXPECT_EQ(built.Type, GenDate::Range);
    EXPECT_EQ(built.EndDate, Part(1910, 0, 0, 2));
    // The end texts are still filled in, yet the unticked box wins over them.
    built = BuildEditedDate(range, EntryOfPart(range.StartDate), EntryOfPart(range.EndDate), false,
                            true);
    EXPECT_EQ(built.Type, GenDate::Single);
    EXPECT_EQ(built.EndDate, DateVal{});

    // The flags of the shown date stay.
    GenDate flagged = single;
    flagged.Flags = GenDate::SubstituteFlag;
    EXPECT_EQ(BuildEditedDate(flagged, Entry("", "", "1901"), {}, false, false).Flags,
              GenDate::SubstituteFlag);

    // All empty single: an empty date.
    EXPECT_FALSE(BuildEditedDate(single, {}, {}, false, false).IsSet());
    // All empty range: a range with both parts zero.
    built = BuildEditedDate(single, {}, {}, true, true);
    EXPECT_EQ(built.Type, GenDate::Range);
    EXPECT_EQ(built.StartDate, DateVal{});
}

TEST(DateEditLogic, DualDateSurvivesUntouchedRangeBox)
{
    const GenDate dual = MakeDate(Part(1700, 2, 10), Part(1701, 2, 21), GenDate::Dual);
    const DatePartEntry start = EntryOfPart(dual.StartDate);
    const DatePartEntry end = EntryOfPart(dual.EndDate);

    // A dual date has two parts just as a range has, so the box is ticked for it too. Only the
    // last argument tells an untouched box from a chosen range: false keeps Dual, true turns the
    // date into a Range.
    GenDate built = BuildEditedDate(dual, start, end, true, false);
    EXPECT_EQ(built.Type, GenDate::Dual);
    EXPECT_EQ(built.EndDate, dual.EndDate);
    EXPECT_EQ(built.SortValue, dual.SortValue);

    // The user's own choice converts it.
    EXPECT_EQ(BuildEditedDate(dual, start, end, true, true).Type, GenDate::Range);
    built = BuildEditedDate(dual, start, end, false, true);
    EXPECT_EQ(built.Type, GenDate::Single);
    EXPECT_EQ(built.EndDate, DateVal{});
}

TEST(DateEditLogic, BoxOrderFollowsTheDateOption)
{
    using enum DateBox;
    EXPECT_EQ(DateBoxOrder(0).Order, (std::array{Day, Month, Year}));
    // Left[i] belongs to the box in Order[i]. The next box starts 31 further on after Day and 36
    // after Month or Year: 9 + 31 = 40, then 40 + 36 = 76. A change to one width therefore shifts
    // the numbers of more than one order.
    EXPECT_EQ(DateBoxOrder(0).Left, (std::array{9, 40, 76}));
    EXPECT_EQ(DateBoxOrder(1).Order, (std::array{Month, Day, Year}));
    EXPECT_EQ(DateBoxOrder(1).Left, (std::array{9, 45, 76}));
    EXPECT_EQ(DateBoxOrder(2).Order, (std::array{Year, Month, Day}));
    EXPECT_EQ(DateBoxOrder(2).Left, (std::array{9, 45, 81}));
    // An option outside 0 to 2 falls back to day, month, year.
    EXPECT_EQ(DateBoxOrder(7).Order, DateBoxOrder(0).Order);
}

TEST(DateEditLogic, MonthMenusListTheCalendarsMonths)
{
    const struct
    {
        int32_t Calendar;
        size_t Months;
    } cases[] = {{Gregorian, 12}, {Julian, 12}, {Hebrew, 13}, {French, 13}, {Islamic, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Calendar);
        const std::vector<std::string> items = MonthMenuItems(c.Calendar);
        // The clearing item takes index 0, so an item's index is its month number. The assertion
        // stops the test before the loop could read past a shorter list.
        ASSERT_EQ(items.size(), c.Months + 1);
        EXPECT_EQ(items.front(), "-- Clear Month --");
        for (size_t month = 1; month <= c.Months; ++month)
            EXPECT_EQ(items[month], GetMonthName(3, static_cast<int32_t>(month), c.Calendar));
    }
}

TEST(DateEditLogic, PickedGregorianDayLandsInThePartsCalendar)
{
    struct PickCase
    {
        int32_t Calendar;
        DatePartEntry Expected;
    };
    // 14 July 1789 (Gregorian) is 3 July 1789 in the Julian calendar.
    const PickCase cases[] = {
        {Gregorian, Entry("14", "7", "1789")},
        {Julian, Entry("3", "7", "1789")},
        {8, Entry("14", "7", "1789")},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.Calendar);
        DatePartEntry entry;
        // Success is required before the texts are compared, since a refused day leaves the entry
        // as it was.
        ASSERT_TRUE(ConvertPickedDay(1789, 7, 14, c.Calendar, entry));
        EXPECT_EQ(entry.Day, c.Expected.Day);
        EXPECT_EQ(entry.Month, c.Expected.Month);
        EXPECT_EQ(entry.Year, c.Expected.Year);
    }

    // Hebrew and French parts: the converted part is the same day.
    for (int32_t calendar : {Hebrew, French}) {
        SCOPED_TRACE(calendar);
        DatePartEntry entry;
        // PartOfEntry takes the calendar from the entry, so it has to be set before the converted
        // texts are read as a part.
        entry.Calendar = calendar;
        ASSERT_TRUE(ConvertPickedDay(1795, 9, 22, calendar, entry));
        // Comparing day numbers proves that both parts name the same day without writing out the
        // Hebrew or French date.
        EXPECT_EQ(DateValToDayNumber(PartOfEntry(entry)), DateValToDayNumber(Part(1795, 9, 22)));
    }
    // 22 September 1793 began year 2 of the French Revolutionary calendar.
    DatePartEntry french;
    ASSERT_TRUE(ConvertPickedDay(1793, 9, 22, French, french));
    EXPECT_EQ(french, Entry("1", "1", "2"));

    // A day the calendar cannot hold (beyond the Persian table, or a code
    // outside the table) leaves the entry alone.
    constexpr int32_t Persian = 5;
    for (int32_t calendar : {Persian, 42}) {
        SCOPED_TRACE(calendar);
        // Filled beforehand so that even a partly written result would show.
        DatePartEntry untouched = Entry("1", "2", "3");
        EXPECT_FALSE(ConvertPickedDay(3500, 1, 1, calendar, untouched));
        EXPECT_EQ(untouched, Entry("1", "2", "3"));
    }
}

} // namespace
} // namespace kestrin
