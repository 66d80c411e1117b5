/*
 * Checks the conversion between dates of several calendars and a running day number, along with
 * the names of months and weekdays. Anchor dates tie each calendar to known days; a sweep over
 * long ranges of years then shows that both directions agree and that no day is lost or doubled
 * between months. The remaining tests take the places where calendars differ: short closing
 * months, leap years, the ends of the Persian table, unknown codes and extreme numbers. A date
 * without a day number gives 0, and a day number without a date gives false. Replaced names last
 * for the whole process until they are reset.
 */
#include "model/calendar.h"
#include "model/code_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace kestrin {
namespace {

DateVal InCalendar(int32_t calendar, int32_t year, int32_t month, int32_t day)
{
    DateVal part;
    part.Calendar = calendar;
    part.Year = year;
    part.Month = month;
    part.Day = day;
    return part;
}

// Holds a converted date as one value, so that a single comparison covers year, month and day.
struct Ymd
{
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;
    friend bool operator==(const Ymd&, const Ymd&) = default;
};

// Lets a failed comparison print a readable date where the test library would otherwise show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Ymd& d)
{
    return out << d.Year << "-" << d.Month << "-" << d.Day;
}

// Meant for days that have a date: a failed conversion is recorded as a test failure, but the
// caller carries on with whatever was written. Tests that expect no date call DayNumberToDate
// themselves.
Ymd ToDate(int32_t dayNumber, int32_t calendar)
{
    Ymd date;
    EXPECT_TRUE(DayNumberToDate(dayNumber, date.Year, date.Month, date.Day, calendar));
    return date;
}

struct Anchor
{
    int32_t Calendar;
    int32_t Year;
    int32_t Month;
    int32_t Day;
    int32_t DayNumber;
};

TEST(Calendar, AnchorDatesHoldBothWays)
{
    // Many days appear in two calendars under one number, which ties the calendars to each other.
    // 4 October 1582 Julian and 15 October 1582 Gregorian are neighbours, 2299160 and 2299161. The
    // last day of year -1 is 1721425 and the first of year 1 is 1721426, so there is no year 0
    // between them. The Hebrew year begins with month 7.
    const Anchor anchors[] = {
        {codes::CalendarGregorian, 2000, 1, 1, 2451545},
        {codes::CalendarJulian, 1582, 10, 4, 2299160},
        {codes::CalendarGregorian, 1582, 10, 15, 2299161},
        {codes::CalendarGregorian, 1, 1, 1, 1721426},
        {codes::CalendarGregorian, -1, 12, 31, 1721425},
        {codes::CalendarJulian, 1, 1, 1, 1721424},
        {codes::CalendarGregorian, 2000, 9, 30, 2451818},
        {codes::CalendarHebrew, 5761, 7, 1, 2451818},
        {codes::CalendarHebrew, 1, 7, 1, 347998},
        {codes::CalendarFrench, 1, 1, 1, 2375840},
        {codes::CalendarCoptic, 1, 1, 1, 1825030},
        {codes::CalendarJulian, 284, 8, 29, 1825030},
        {codes::CalendarCoptic, 1717, 1, 1, 2451799},
        {codes::CalendarGregorian, 2000, 9, 11, 2451799},
        {codes::CalendarIslamic, 1, 1, 1, 1948439},
        {codes::CalendarJulian, 622, 7, 15, 1948439},
        {codes::CalendarIslamic, 1421, 1, 1, 2451640},
        {codes::CalendarGregorian, 2000, 4, 5, 2451640},
        {codes::CalendarPersian, 1, 1, 1, 1948321},
        {codes::CalendarJulian, 622, 3, 19, 1948321},
        {codes::CalendarPersian, 1379, 1, 1, 2451624},
        {codes::CalendarGregorian, 2000, 3, 20, 2451624},
        {codes::CalendarIndian, 1922, 1, 1, 2451625}, // 21 March 2000
        {codes::CalendarGregorian, 2000, 3, 21, 2451625},
        {codes::CalendarIndian, 1921, 1, 1, 2451260}, // 22 March 1999
        {codes::CalendarGregorian, 1999, 3, 22, 2451260},
        {codes::CalendarGregorian, 1792, 9, 22, 2375840},
    };
    for (const Anchor& a : anchors) {
        SCOPED_TRACE(testing::Message() << "calendar " << a.Calendar << " " << a.Year << "-"
                                        << a.Month << "-" << a.Day);
        EXPECT_EQ(DateValToDayNumber(InCalendar(a.Calendar, a.Year, a.Month, a.Day)), a.DayNumber);
        EXPECT_EQ(ToDate(a.DayNumber, a.Calendar), (Ymd{a.Year, a.Month, a.Day}));
    }
}

TEST(Calendar, UserAndUnknownCalendarsFollowGregorianRules)
{
    // Unlike a code outside the known ones, which gives no day number at all, these two still
    // convert.
    for (int32_t calendar : {codes::CalendarUser, codes::CalendarUnknown}) {
        EXPECT_EQ(DateValToDayNumber(InCalendar(calendar, 2000, 1, 1)), 2451545);
        EXPECT_EQ(ToDate(2451545, calendar), (Ymd{2000, 1, 1}));
    }
}

// Every month's first and last day converts to its day number and back, and
// the last day of one month is the day before the first day of the next.
void CheckMonthsRoundTrip(int32_t calendar, int32_t firstYear, int32_t lastYear)
{
    // 0 means that no month has been seen yet. The value is carried over from year to year, so the
    // step across each new year is checked as well.
    int32_t previousLast = 0;
    for (int32_t year = firstYear; year <= lastYear; ++year) {
        // These two calendars go from -1 straight to 1. Leaving out 0 keeps the chain whole, since
        // January of 1 follows December of -1 directly; the others are tried with a year 0 where
        // the range includes one.
        if (year == 0 &&
            (calendar == codes::CalendarGregorian || calendar == codes::CalendarJulian))
            continue;
        // GetMonthsInYear counts 12 for the Coptic year, although its closing days convert as
        // month 13. Without the exception the sweep would miss them and find a gap at each new
        // year.
        const int32_t months =
            calendar == codes::CalendarCoptic ? 13 : GetMonthsInYear(year, calendar);
        // The Hebrew year runs from month 7 to its last month, then 1 to 6.
        std::vector<int32_t> order;
        if (calendar == codes::CalendarHebrew) {
            // 5760 has 13 months and runs 7 to 13, then 1 to 6; 5761 goes from 12 straight to 1.
            for (int32_t m = 7; m <= months; ++m)
                order.push_back(m);
            for (int32_t m = 1; m <= 6; ++m)
                order.push_back(m);
        } else {
            for (int32_t m = 1; m <= months; ++m)
                order.push_back(m);
        }
        for (const int32_t month : order) {
            const int32_t first = DateValToDayNumber(InCalendar(calendar, year, month, 1));
            ASSERT_NE(first, 0) << calendar << " " << year << "-" << month;
            ASSERT_EQ(ToDate(first, calendar), (Ymd{year, month, 1})) << "calendar " << calendar;
            if (previousLast != 0) {
                ASSERT_EQ(first, previousLast + 1)
                    << "calendar " << calendar << " " << year << "-" << month;
            }
            // Walk to the month's last day, skipping the 28 days every month
            // but the closing days has.
            int32_t lastDay = first;
            Ymd probe{year, month, 1};
            const Ymd skip = ToDate(first + 27, calendar);
            // Holds for ordinary months. In a closing month of 5 or 6 days the 28th day already
            // lies in the next year, so the walk begins at day 1 instead.
            if (skip.Month == month && skip.Year == year) {
                lastDay = first + 27;
                probe = skip;
            }
            while (true) {
                Ymd next;
                // The day after the Persian table's last day has no date.
                if (!DayNumberToDate(lastDay + 1, next.Year, next.Month, next.Day, calendar) ||
                    next.Month != month)
                    break;
                ++lastDay;
                probe = next;
            }
            ASSERT_EQ(probe.Month, month);
            ASSERT_EQ(probe.Year, year);
            // The last day was found by going from numbers to dates; this takes it back the other
            // way.
            ASSERT_EQ(DateValToDayNumber(InCalendar(calendar, year, month, probe.Day)), lastDay);
            // 5 is the shortest closing month, 31 the longest month of any calendar here.
            ASSERT_GE(probe.Day, 5);
            ASSERT_LE(probe.Day, 31);
            previousLast = lastDay;
        }
    }
}

TEST(Calendar, FirstAndLastDayOfEveryMonthRoundTrip)
{
    // A failed ASSERT inside the helper leaves only the helper, so the calendars after it are
    // still swept. The Persian range is the full extent of its table.
    CheckMonthsRoundTrip(codes::CalendarGregorian, -4700, 6000);
    CheckMonthsRoundTrip(codes::CalendarJulian, -4700, 6000);
    CheckMonthsRoundTrip(codes::CalendarHebrew, 1, 9000);
    CheckMonthsRoundTrip(codes::CalendarFrench, -1000, 4500);
    CheckMonthsRoundTrip(codes::CalendarIslamic, -600, 6000);
    CheckMonthsRoundTrip(codes::CalendarPersian, -1096, 2326);
    CheckMonthsRoundTrip(codes::CalendarIndian, -1000, 6000);
    CheckMonthsRoundTrip(codes::CalendarCoptic, -300, 6000);
}

TEST(Calendar, CountsOnBeyondTheMonth)
{
    // 1900 is no leap year in the Gregorian calendar, so 31 February is three days past the 28th:
    // 3 March. Day 0 goes the other way, to the last day of the month before.
    EXPECT_EQ(DateValToDayNumber(InCalendar(codes::CalendarGregorian, 1900, 2, 31)),
              DateValToDayNumber(InCalendar(codes::CalendarGregorian, 1900, 3, 3)));
    EXPECT_EQ(DateValToDayNumber(InCalendar(codes::CalendarGregorian, 1900, 3, 0)),
              DateValToDayNumber(InCalendar(codes::CalendarGregorian, 1900, 2, 28)));
    // Months beyond the last run on into the next year, so month 13 is January of 1901. The French
    // year has 13 months, hence 14 is the first one too many there.
    EXPECT_EQ(DateValToDayNumber(InCalendar(codes::CalendarGregorian, 1900, 13, 1)),
              DateValToDayNumber(InCalendar(codes::CalendarGregorian, 1901, 1, 1)));
    EXPECT_EQ(DateValToDayNumber(InCalendar(codes::CalendarFrench, 3, 14, 1)),
              DateValToDayNumber(InCalendar(codes::CalendarFrench, 4, 1, 1)));
}

TEST(Calendar, HebrewYearsAndMonths)
{
    EXPECT_EQ(GetMonthsInYear(5760, codes::CalendarHebrew), 13);
    EXPECT_EQ(GetMonthsInYear(5761, codes::CalendarHebrew), 12);
    // The name depends on the year as well as the month: 13 exists in 5760 but not in 5761.
    EXPECT_EQ(GetMonthName(5761, 13, codes::CalendarHebrew), "???");
    EXPECT_EQ(GetMonthName(5760, 13, codes::CalendarHebrew), "Adar II");
    EXPECT_EQ(GetMonthName(5761, 12, codes::CalendarHebrew), "Adar I");
    // A month the year lacks has no day number rather than some other day.
    EXPECT_EQ(DateValToDayNumber(InCalendar(codes::CalendarHebrew, 5761, 13, 1)), 0);
    // Year lengths are always one of the six the calendar allows.
    for (int32_t year = 1; year < 7000; ++year) {
        // The year starts with month 7, so the distance between two such first days is its length:
        // 353 to 355 days with 12 months, 383 to 385 with 13.
        const int32_t length =
            DateValToDayNumber(InCalendar(codes::CalendarHebrew, year + 1, 7, 1)) -
            DateValToDayNumber(InCalendar(codes::CalendarHebrew, year, 7, 1));
        ASSERT_TRUE(length == 353 || length == 354 || length == 355 || length == 383 ||
                    length == 384 || length == 385)
            << year << ": " << length;
    }
}

TEST(Calendar, ShortYearEndsAndComplementaryDays)
{
    // French year 3 has six complementary days, year 4 five.
    const int32_t year3 = DateValToDayNumber(InCalendar(codes::CalendarFrench, 3, 13, 1));
    // Five days after the first is day 6. The same step in year 4, which has only five such days,
    // lands on the first day of year 5.
    EXPECT_EQ(ToDate(year3 + 5, codes::CalendarFrench), (Ymd{3, 13, 6}));
    const int32_t year4 = DateValToDayNumber(InCalendar(codes::CalendarFrench, 4, 13, 1));
    EXPECT_EQ(ToDate(year4 + 5, codes::CalendarFrench), (Ymd{5, 1, 1}));

    // Coptic: the day before 1 Thoth 1717 is the fifth closing day of 1716;
    // 1715 has six.
    EXPECT_EQ(ToDate(2451798, codes::CalendarCoptic), (Ymd{1716, 13, 5}));
    const int32_t coptic1715 = DateValToDayNumber(InCalendar(codes::CalendarCoptic, 1715, 13, 1));
    EXPECT_EQ(ToDate(coptic1715 + 5, codes::CalendarCoptic), (Ymd{1715, 13, 6}));
    // The closing days convert as month 13 but have no month name, so code that prints Coptic
    // dates has to expect this.
    EXPECT_EQ(GetMonthName(1716, 13, codes::CalendarCoptic), "???");
    EXPECT_EQ(GetMonthsInYear(1716, codes::CalendarCoptic), 12);

    // Islamic: after the 29th of month 12 of a common year comes 1 Muharram.
    // (1421 is year 11 of its cycle, 1420 year 10.)
    const int32_t common = DateValToDayNumber(InCalendar(codes::CalendarIslamic, 1421, 12, 29));
    // Month 12 has 29 days in a common year, so the next day opens 1422; in the leap year 1420 it
    // is still the 30th.
    EXPECT_EQ(ToDate(common + 1, codes::CalendarIslamic), (Ymd{1422, 1, 1}));
    const int32_t leap = DateValToDayNumber(InCalendar(codes::CalendarIslamic, 1420, 12, 29));
    EXPECT_EQ(ToDate(leap + 1, codes::CalendarIslamic), (Ymd{1420, 12, 30}));
}

TEST(Calendar, PersianTableBounds)
{
    // The final day of the table, so both directions have to work right up to the edge while the
    // next year gives 0.
    const int32_t last = DateValToDayNumber(InCalendar(codes::CalendarPersian, 2326, 12, 29));
    ASSERT_NE(last, 0);
    EXPECT_EQ(ToDate(last, codes::CalendarPersian), (Ymd{2326, 12, 29}));
    EXPECT_EQ(DateValToDayNumber(InCalendar(codes::CalendarPersian, 2327, 1, 1)), 0);
    EXPECT_EQ(DateValToDayNumber(InCalendar(codes::CalendarPersian, 6000, 5, 5)), 0);
    EXPECT_EQ(DateValToDayNumber(InCalendar(codes::CalendarPersian, -1097, 1, 1)), 0);

    // Beyond the table there is no Persian date at all: every output is 0.
    const int32_t beyond = DateValToDayNumber(InCalendar(codes::CalendarGregorian, 3000, 1, 1));
    // Set to 7 first, so that the zeros afterwards prove that the call wrote them.
    int32_t year = 7;
    int32_t month = 7;
    int32_t day = 7;
    EXPECT_FALSE(DayNumberToDate(beyond, year, month, day, codes::CalendarPersian));
    EXPECT_EQ((Ymd{year, month, day}), (Ymd{0, 0, 0}));
    // One day before the first date of the table, to try the lower edge as closely as the year
    // after 2326 tries the upper.
    const int32_t before = DateValToDayNumber(InCalendar(codes::CalendarPersian, -1096, 1, 1)) - 1;
    EXPECT_FALSE(DayNumberToDate(before, year, month, day, codes::CalendarPersian));
}

TEST(Calendar, IndianJanuaryFallsInTheSakaYearBegunTheMarchBefore)
{
    const Ymd date = ToDate(DateValToDayNumber(InCalendar(codes::CalendarGregorian, 2001, 1, 15)),
                            codes::CalendarIndian);
    // Saka year 1922 began on 21 March 2000, so January 2001 still belongs to it.
    EXPECT_EQ(date.Year, 1922);
    EXPECT_TRUE(date.Month == 10 || date.Month == 11) << date;
}

TEST(Calendar, UnknownCalendarCode)
{
    EXPECT_EQ(DateValToDayNumber(InCalendar(10, 2000, 1, 1)), 0);
    EXPECT_EQ(DateValToDayNumber(InCalendar(-1, 2000, 1, 1)), 0);
    int32_t year = 5;
    int32_t month = 6;
    int32_t day = 7;
    // For an unknown calendar the outputs keep their old values, whereas a Persian day beyond the
    // table sets them to 0. A caller has to go by the returned false, not by the numbers.
    EXPECT_FALSE(DayNumberToDate(2451545, year, month, day, 10));
    EXPECT_EQ((Ymd{year, month, day}), (Ymd{5, 6, 7}));
    EXPECT_EQ(GetMonthName(2000, 13, 10), "???");
    // Names still have a fallback for an unknown code: an ordinal word for months 1 to 12, the
    // bare number between strokes as the abbreviation, and a year of 12 months.
    EXPECT_EQ(GetMonthName(2000, 1, 10), "First");
    EXPECT_EQ(GetMonthName(2000, 12, 10), "Twelfth");
    EXPECT_EQ(GetMonthAbbrev(2000, 10, 10), "/ 10 /");
    EXPECT_EQ(GetMonthsInYear(2000, 10), 12);
}

TEST(Calendar, MonthAndWeekdayNames)
{
    // Day 2451545 is 1 January 2000, a Saturday.
    EXPECT_EQ(GetWeekdayName(2451545), "Saturday");
    EXPECT_EQ(GetWeekdayName(2451546), "Sunday");
    EXPECT_EQ(GetMonthName(1900, 9, codes::CalendarGregorian), "September");
    EXPECT_EQ(GetMonthAbbrev(1900, 9, codes::CalendarJulian), "Sep");
    EXPECT_EQ(GetMonthName(1400, 3, codes::CalendarIslamic), "Rabi` al-Awal");
    // The French closing days have a name of their own, unlike the Coptic ones.
    EXPECT_EQ(GetMonthAbbrev(5, 13, codes::CalendarFrench), "Comp");
    EXPECT_EQ(GetMonthName(1900, 0, codes::CalendarGregorian), "???");
    EXPECT_EQ(GetMonthName(1900, -3, codes::CalendarGregorian), "???");
}

TEST(Calendar, NamesCanBeReplacedAndReset)
{
    EXPECT_TRUE(SetMonthName(codes::CalendarGregorian, 1, true, "Januar"));
    // Weekdays are counted from 0 and Saturday is 6, so 7 is refused below, as is a 13th Gregorian
    // month.
    EXPECT_TRUE(SetWeekdayName(6, "Samstag"));
    EXPECT_FALSE(SetMonthName(codes::CalendarGregorian, 13, true, "x"));
    EXPECT_FALSE(SetWeekdayName(7, "x"));
    EXPECT_EQ(GetMonthName(2000, 1, codes::CalendarGregorian), "Januar");
    // Each calendar has its own names, so the Julian January is untouched by the change to the
    // Gregorian one.
    EXPECT_EQ(GetMonthName(2000, 1, codes::CalendarJulian), "January");
    EXPECT_EQ(GetWeekdayName(2451545), "Samstag");
    // Needed for the other tests too, which expect the English names whatever order they run in.
    ResetCalendarNames();
    EXPECT_EQ(GetMonthName(2000, 1, codes::CalendarGregorian), "January");
    EXPECT_EQ(GetWeekdayName(2451545), "Saturday");
}

TEST(Calendar, HostileNumbersGiveNoDayRatherThanOverflow)
{
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1000000,
                                1000000,   INT32_MAX - 1, INT32_MAX};
    // Runs over the codes below 10, the first one that the unknown-calendar test uses.
    for (int32_t calendar = 0; calendar <= 9; ++calendar) {
        for (const int32_t big : extremes) {
            EXPECT_EQ(DateValToDayNumber(InCalendar(calendar, big, 1, 1)), 0)
                << calendar << " year " << big;
            // An extreme month or day may still count on to a real day, so only the range is
            // checked here: 0 for none, otherwise at most MaxDayNumber. An extreme year must give
            // 0.
            const int32_t n = DateValToDayNumber(InCalendar(calendar, 1900, big, 1));
            const int32_t m = DateValToDayNumber(InCalendar(calendar, 1900, 1, big));
            EXPECT_TRUE(n >= 0 && n <= MaxDayNumber);
            EXPECT_TRUE(m >= 0 && m <= MaxDayNumber);
            int32_t year = 0;
            int32_t month = 0;
            int32_t day = 0;
            // Neither the result nor the outputs are looked at; it is enough that the conversion
            // and the name lookups return for such numbers.
            DayNumberToDate(big, year, month, day, calendar); // must not trap
            (void)GetMonthName(big, big, calendar);
            (void)GetWeekdayName(big);
        }
    }
}

} // namespace
} // namespace kestrin
