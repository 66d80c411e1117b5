/*
 * Checks date arithmetic with tables of worked dates, from the leap rule up to conversions between
 * calendars. AddAge, SubtractAge and DateDifference work on year, month and day counts and give an
 * empty result when a month cannot be used, so comparing them with plain CalcParts also proves
 * that a result came back. The field functions turn such counts into box texts and back, and the
 * last two tests work on whole GenDate values.
 */
#include "dialogs/date_calculator.h"

#include "model/code_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {
namespace {

TEST(DateCalculatorTest, LeapRuleAndMonthLengths)
{
    struct Case
    {
        int32_t year;
        bool leap;
    };
    // The plain four-year rule makes 1500 leap while 1900 is not, and 3200 and 6400 are common
    // years here. Negative years are shifted by one, as there is no year 0 between -1 and 1: -1
    // and -5 are leap, -4 is not.
    const std::vector<Case> cases = {
        {3200, false}, {6400, false}, {2000, true}, {1900, false}, {2004, true},
        {2001, false}, {1500, true},  {1580, true}, {1581, false}, {1584, true},
        {4, true},     {0, false},    {-1, true},   {-5, true},    {-4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCalcLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(CalcMonthLength(2, 2000), 29);
    EXPECT_EQ(CalcMonthLength(2, 2001), 28);
    EXPECT_EQ(CalcMonthLength(4, 2001), 30);
    EXPECT_EQ(CalcMonthLength(12, 2001), 31);
    EXPECT_EQ(CalcMonthLength(0, 2001), 0);
    EXPECT_EQ(CalcMonthLength(13, 2001), 0);
}

TEST(DateCalculatorTest, EndDateFromStartAndAge)
{
    struct Case
    {
        CalcParts start, age, end;
    };
    // Days that overrun a month carry into the next: 5 December plus 30 is day 35, less 31 gives 4
    // January. Month 11 plus 14 is 25, which is January two years on, and the age adds one more
    // year.
    const std::vector<Case> cases = {
        {{2000, 1, 10}, {0, 0, 20}, {2000, 1, 30}},
        {{2001, 12, 5}, {0, 0, 0}, {2001, 12, 5}},
        {{2001, 12, 5}, {0, 0, 30}, {2002, 1, 4}},
        {{2000, 1, 31}, {0, 1, 0}, {2000, 3, 2}}, // 31 February carried over
        {{2000, 11, 1}, {1, 14, 0}, {2003, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddAge(c.start, c.age), c.end)
            << c.start.Year << "-" << c.start.Month << "-" << c.start.Day;
}

TEST(DateCalculatorTest, StartDateFromEndAndAge)
{
    struct Case
    {
        CalcParts end, age, start;
    };
    // Days borrow the length of the month before, more than once if needed: 5 March 2001 less 60
    // is -55, plus 28 for February is -27, plus 31 for January is 4.
    const std::vector<Case> cases = {
        {{2000, 3, 10}, {0, 0, 15}, {2000, 2, 24}},
        {{2001, 3, 5}, {0, 0, 60}, {2001, 1, 4}},
        {{2001, 3, 31}, {0, 1, 0}, {2001, 3, 3}}, // 31 February carried over
        {{2001, 1, 5}, {0, 2, 0}, {2000, 11, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubtractAge(c.end, c.age), c.start)
            << c.end.Year << "-" << c.end.Month << "-" << c.end.Day;
}

TEST(DateCalculatorTest, AgeBetweenDates)
{
    // 10 less 15 borrows February's 28 days to give 23, then 3 - 1 - 6 months borrow a year to
    // give 8, leaving 50 years.
    EXPECT_EQ(DateDifference({1950, 6, 15}, {2001, 3, 10}), (CalcParts{50, 8, 23}));
    // Only one month is borrowed: 1 - 31 + 28 stays at -2, which AgeFieldTexts then shows as an
    // empty box.
    EXPECT_EQ(DateDifference({2001, 1, 31}, {2001, 3, 1}), (CalcParts{0, 1, -2}));
    EXPECT_EQ(DateDifference({2000, 12, 20}, {2001, 1, 10}), (CalcParts{0, 0, 21}));

    EXPECT_EQ(AgeFieldTexts({0, 1, -2}), (CalcFieldTexts{"", "1", ""}));
    // An end before the start: the years stay empty.
    const auto backwards = DateDifference({2001, 3, 10}, {2000, 5, 20});
    ASSERT_TRUE(backwards.has_value());
    EXPECT_EQ(AgeFieldTexts(*backwards), (CalcFieldTexts{"", "2", "10"}));

    // A year of 0 or below blanks the whole date, while a missing month blanks just its own box.
    EXPECT_EQ(DateFieldTexts({0, 5, 5}), CalcFieldTexts{});
    EXPECT_EQ(DateFieldTexts({-3, 5, 5}), CalcFieldTexts{});
    EXPECT_EQ(DateFieldTexts({1900, 0, 5}), (CalcFieldTexts{"1900", "", "5"}));
    EXPECT_EQ(ReadCalcFields({"1900", "x", " 7 "}), (CalcParts{1900, 0, 7}));
}

TEST(DateCalculatorTest, MonthOutsideTheYearIsRefused)
{
    // The age needs the month before an empty end month.
    EXPECT_FALSE(DateDifference({2000, 1, 20}, {2001, 0, 10}).has_value());
    EXPECT_TRUE(DateDifference({2000, 1, 5}, {2001, 0, 10}).has_value()); // no borrow needed
    // 5 + 3 and 5 - 3 would fit any ordinary month, so these refusals come from the month itself.
    EXPECT_FALSE(AddAge({2000, 0, 5}, {0, 0, 3}).has_value());
    EXPECT_FALSE(SubtractAge({2000, 14, 5}, {0, 0, 3}).has_value());
    EXPECT_FALSE(SubtractAge({2000, 13, 40}, {0, 0, 0}).has_value());
    EXPECT_FALSE(CalcMonthOutOfRangeText().empty());
}

TEST(DateCalculatorTest, ConvertDateFollowUp)
{
    struct Case
    {
        DateVal part;
        const char* key;
        bool show;
        int32_t month, day;
    };
    // A missing month or day is set to 1 in the date passed in, and the key tells which were
    // missing; an empty date stays as it is.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 0}, "", false, 0, 0},
        {{0, 0, 1900, 0, 0}, "MSG_NODAY_NOMONTH", true, 1, 1},
        {{0, 0, 1900, 5, 0}, "MSG_NODAYNUM", true, 5, 1},
        {{0, 0, 1900, 5, 9}, "", true, 5, 9},
    };
    for (const Case& c : cases) {
        GenDate date;
        date.StartDate = c.part;
        date.UpdateSortValue();
        const ConvertDateFollowUp followUp = PrepareConvertDate(date);
        EXPECT_EQ(followUp.MessageKey, c.key);
        EXPECT_EQ(followUp.Show, c.show);
        EXPECT_EQ(date.StartDate.Month, c.month);
        EXPECT_EQ(date.StartDate.Day, c.day);
    }
}

TEST(DateCalculatorTest, ConversionsIntoTheEightCalendars)
{
    GenDate date;
    date.StartDate = {0, codes::CalendarGregorian, 1900, 1, 1};
    date.UpdateSortValue();
    DateConversions shown = ComputeConversions(date);
    EXPECT_EQ(shown.JulianDay, "2415021 (Monday)");
    EXPECT_EQ(shown.Calendars[0], "1 January 1900");
    EXPECT_EQ(shown.Calendars[1], "20 December 1899");
    EXPECT_EQ(shown.GregorianMonth, 1);
    EXPECT_EQ(shown.GregorianDay, 1);

    // Day numbers whose dates the calendar tests fix.
    struct Anchor
    {
        int32_t calendar, year, month, day;
    };
    const std::vector<Anchor> sameDay = {// 30 September 2000
                                         {codes::CalendarGregorian, 2000, 9, 30},
                                         {codes::CalendarHebrew, 5761, 7, 1}};
    const std::vector<Anchor> otherDays = {
        {codes::CalendarCoptic, 1717, 1, 1},  {codes::CalendarIslamic, 1421, 1, 1},
        {codes::CalendarPersian, 1379, 1, 1}, {codes::CalendarIndian, 1922, 1, 1},
        {codes::CalendarFrench, 1, 1, 1},     {codes::CalendarJulian, 1582, 10, 4},
    };
    const auto slot = [](int32_t calendar) {
        for (size_t i = 0; i < ConversionCalendars.size(); ++i)
            if (ConversionCalendars[i] == calendar)
                return i;
        return ConversionCalendars.size();
    };
    date.StartDate = {0, codes::CalendarGregorian, 2000, 9, 30};
    shown = ComputeConversions(date);
    for (const Anchor& a : sameDay)
        EXPECT_EQ(shown.Calendars[slot(a.calendar)],
                  (DateVal{0, a.calendar, a.year, a.month, a.day}.FormatText(true)));
    // Each date is entered in its own calendar and must come back unchanged in that calendar's
    // slot, which tests the way in and the way out together.
    for (const Anchor& a : otherDays) {
        date.StartDate = {0, a.calendar, a.year, a.month, a.day};
        shown = ComputeConversions(date);
        EXPECT_EQ(shown.Calendars[slot(a.calendar)], date.StartDate.FormatText(true)) << a.calendar;
        EXPECT_FALSE(shown.Calendars[0].empty());
    }
    EXPECT_EQ(ComputeConversions(GenDate{}).JulianDay, "");
}

} // namespace
} // namespace kestrin
