/*
 * Checks how a GenDate turns its parts into a sort value, compares by it and shows itself as text.
 * A part yields a day number and an offset, stored together as day * 16 + offset, so dates that
 * fall on the same day can still be ordered by precision and modifier. Changing a field does not
 * recompute the value, so the helpers here fill in the parts first and call UpdateSortValue last.
 * Tests that translate names or modifiers change shared tables and reset them at the end.
 */
#include "model/calendar.h"
#include "model/clock.h"
#include "model/code_tables.h"
#include "model/gen_date.h"
#include "text/markup.h"
#include "text/name_markup.h"

#include "support/test_helpers.h"
#include <gtest/gtest.h>

#include <climits>

namespace kestrin {
namespace {

GenDate Single(const DateVal& part)
{
    GenDate date;
    date.StartDate = part;
    date.UpdateSortValue();
    return date;
}

GenDate Make(int32_t type, const DateVal& start, const DateVal& end)
{
    GenDate date;
    date.Type = type;
    date.StartDate = start;
    date.EndDate = end;
    date.UpdateSortValue();
    return date;
}

// Gets the expected day from the calendar conversion alone, without the sort point code under
// test.
int32_t DayOf(int32_t year, int32_t month, int32_t day)
{
    return DateValToDayNumber(Part(year, month, day));
}

constexpr int32_t Exact = codes::ModifierExact;
constexpr int32_t About = codes::ModifierAbout;
constexpr int32_t Before = codes::ModifierBefore;
constexpr int32_t After = codes::ModifierAfter;
constexpr int32_t Estimated = codes::ModifierEstimated;

struct SortCase
{
    DateVal Part;
    // 0 when the part has no place in the order, as for year 0.
    int32_t DayNumber;
    // Sixteenths of a day, here from 0 down to -14, so a sort value stays above that of the exact
    // day before.
    int32_t Offset;
};

TEST(GenDate, SortPointsByModifierAndLevel)
{
    const int32_t jan1900 = DayOf(1900, 1, 1);
    const int32_t jan1901 = DayOf(1901, 1, 1);
    // The offset adds a level, -8 for a year, -4 for a month and 0 for a day, to a modifier, -3
    // for before, -2 for about and -1 for estimated. Before 1900 is thus -8 - 3 = -11, and about
    // January 1900 is -4 - 2 = -6. After has offsets of its own, -12, -13 and -14 for year, month
    // and day, which put it ahead of the other dates on the day it points at.
    const SortCase cases[] = {
        {Part(1900), jan1900, -8},
        {Part(1900, 1), jan1900, -4},
        {Part(1900, 1, 1), jan1900, 0},
        {Part(1900, 1, 1, Estimated), jan1900, -1},
        {Part(1900, 1, 1, About), jan1900, -2},
        {Part(1900, 1, 1, Before), jan1900, -3},
        {Part(1900, 0, 0, Before), jan1900, -11},
        {Part(1900, 1, 0, About), jan1900, -6},
        // "after" points at the first day after the period it names
        {Part(1900, 0, 0, After), jan1901, -12},
        {Part(1900, 12, 0, After), jan1901, -13},
        {Part(1900, 12, 31, After), jan1901, -14},
        {Part(1900, 2, 28, After), DayOf(1900, 3, 1), -14}, // 1900 is no leap year
        {Part(1900, 6, 0, After), DayOf(1900, 7, 1), -13},
        {Part(-1, 0, 0, After), DayOf(1, 1, 1), -12}, // there is no year 0
        {Part(1900, 1, 1, 7), jan1900, 0},            // unknown modifier
        {Part(0, 5, 5), 0, 0},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Part.Year << "-" << c.Part.Month << "-" << c.Part.Day
                                        << " modifier " << c.Part.Modifier);
        const DateSortPoint point = GetDateSortPoint(c.Part);
        EXPECT_EQ(point.DayNumber, c.DayNumber);
        EXPECT_EQ(point.Offset, c.Offset);
        EXPECT_EQ(c.Part.GetSortValue(), c.DayNumber == 0 ? 0 : c.DayNumber * 16 + c.Offset);
    }
}

TEST(GenDate, OrderWithinOneDay)
{
    // after-day < after-month < after-year < year < month < day, each level
    // ordered before < about < estimated < exact.
    const GenDate ordered[] = {
        Single(Part(1900, 12, 31, After)),
        Single(Part(1900, 12, 0, After)),
        Single(Part(1900, 0, 0, After)),
        Single(Part(1901, 0, 0, Before)),
        Single(Part(1901, 0, 0, About)),
        Single(Part(1901, 0, 0, Estimated)),
        Single(Part(1901)),
        Single(Part(1901, 1, 0, Before)),
        Single(Part(1901, 1)),
        Single(Part(1901, 1, 1, Before)),
        Single(Part(1901, 1, 1, About)),
        Single(Part(1901, 1, 1, Estimated)),
        Single(Part(1901, 1, 1)),
    };
    // The entries share one day, so their order rests on the offsets alone, and comparing
    // neighbours is enough to fix the whole chain.
    for (size_t i = 1; i < std::size(ordered); ++i) {
        EXPECT_LT(ordered[i - 1], ordered[i]) << i;
        EXPECT_EQ(ordered[i].GetDayNumber(), DayOf(1901, 1, 1)) << i;
    }
}

TEST(GenDate, RangesAndDualDates)
{
    const GenDate range = Make(GenDate::Range, Part(1900), Part(1910));
    // Both ends have offset -8 and lie 3652 days apart, so the mean falls 1826 days after 1
    // January 1900, on 1 January 1905, again with offset -8. The two bounds below allow just that
    // day.
    const int64_t mean =
        (static_cast<int64_t>(Part(1900).GetSortValue()) + Part(1910).GetSortValue()) / 2;
    EXPECT_EQ(range.SortValue, mean);
    EXPECT_GT(range.GetDayNumber(), DayOf(1904, 12, 31));
    EXPECT_LT(range.GetDayNumber(), DayOf(1905, 1, 2));

    EXPECT_EQ(Make(GenDate::Range, Part(1900, 5, 5), DateVal{}).SortValue,
              Part(1900, 5, 5).GetSortValue());
    EXPECT_EQ(Make(GenDate::Dual, Part(1700, 2, 1), Part(1701, 2, 1)).SortValue,
              Part(1700, 2, 1).GetSortValue());
    // A single date ignores a stray end part.
    EXPECT_EQ(Make(GenDate::Single, Part(1700), Part(1800)).SortValue, Part(1700).GetSortValue());
}

TEST(GenDate, DateWithOnlyAnEndPartSortsByTheEnd)
{
    const GenDate range = Make(GenDate::Range, DateVal{}, Part(1910, 3, 4, Before));
    EXPECT_EQ(range.SortValue, Part(1910, 3, 4, Before).GetSortValue());
    // The before modifier lowers the sort value by 3, which rounding up to the day takes back.
    EXPECT_EQ(range.GetDayNumber(), DayOf(1910, 3, 4));
    const GenDate dual = Make(GenDate::Dual, DateVal{}, Part(1910));
    EXPECT_EQ(dual.SortValue, Part(1910).GetSortValue());
    // An end part outside every calendar leaves the start alone.
    EXPECT_EQ(Make(GenDate::Range, Part(1900), Part(1910, 1, 1, 0, 42)).SortValue,
              Part(1900).GetSortValue());
}

TEST(GenDate, DayNumberRoundsUpPartialDays)
{
    GenDate date;
    date.SortValue = 2451545 * 16;
    EXPECT_EQ(date.GetDayNumber(), 2451545);
    // -14 is the lowest offset the sort points above use: 39224706 / 16 is 2451544.125, which
    // rounds up to the day it belongs to.
    date.SortValue = 2451545 * 16 - 14;
    EXPECT_EQ(date.GetDayNumber(), 2451545);
    date.SortValue = 0;
    EXPECT_EQ(date.GetDayNumber(), 0);
}

TEST(GenDate, EmptyAndUnconvertibleDatesAreNotSet)
{
    const GenDate empty;
    EXPECT_FALSE(empty.IsSet());
    EXPECT_EQ(empty.GetText(), "");
    // An unset date has sort value 0, so it comes before even the year 1.
    EXPECT_LT(empty, Single(Part(1)));

    const GenDate unknownCalendar = Single(Part(1900, 1, 1, Exact, 10));
    EXPECT_FALSE(unknownCalendar.IsSet());
    // The text is built from the parts and needs no sort value, so a date that can't be placed is
    // still shown.
    EXPECT_EQ(unknownCalendar.FormatText(true), "1 First 1900");
    EXPECT_FALSE(Single(Part(2400, 1, 1, Exact, codes::CalendarPersian)).IsSet());
}

TEST(GenDate, HostileNumbersNeverOverflow)
{
    const int32_t extremes[] = {INT32_MIN, -5000000, 5000000, INT32_MAX};
    for (int32_t calendar = 0; calendar <= 10; ++calendar) {
        for (const int32_t big : extremes) {
            for (int32_t modifier : {Exact, After, 99}) {
                EXPECT_EQ(Single(Part(big, 1, 1, modifier, calendar)).SortValue, 0);
                const GenDate month = Single(Part(1900, big, 0, modifier, calendar));
                const GenDate day = Single(Part(1900, 1, big, modifier, calendar));
                // An absurd month or day may give 0 or some other value, so only a negative one, a
                // sign of overflow, is ruled out.
                EXPECT_GE(month.SortValue, 0);
                EXPECT_GE(day.SortValue, 0);
                (void)NameMarkupOf(MarkupHtml).Date(month.Parts(true));
            }
        }
    }
    // The latest day that still has a sort value, and the one after it.
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    ASSERT_TRUE(DayNumberToDate(MaxDayNumber, year, month, day, codes::CalendarGregorian));
    EXPECT_EQ(Single(Part(year, month, day)).SortValue, MaxDayNumber * 16);
    // After needs the following day, which lies beyond the limit, so the date gets no sort value.
    EXPECT_EQ(Single(Part(year, month, day, After)).SortValue, 0);
    // The mean of two equal values must be that value; adding them in too narrow a type could
    // overflow on the way.
    const GenDate wide = Make(GenDate::Range, Part(year, month, day), Part(year, month, day));
    EXPECT_EQ(wide.SortValue, MaxDayNumber * 16);
}

TEST(GenDate, HebrewYearsSortFromTishri)
{
    // Hebrew months are numbered from Nisan, but the year number changes at Tishri, month 7. A
    // date with a year alone must therefore start at month 7, not month 1.
    const int32_t tishri5761 = DateValToDayNumber(Part(5761, 7, 1, Exact, codes::CalendarHebrew));
    EXPECT_EQ(GetDateSortPoint(Part(5761, 0, 0, Exact, codes::CalendarHebrew)).DayNumber,
              tishri5761);
    EXPECT_EQ(GetDateSortPoint(Part(5760, 0, 0, After, codes::CalendarHebrew)).DayNumber,
              tishri5761);
    // Elul closes the year; Adar (the last numbered month) is followed by Nisan.
    EXPECT_EQ(GetDateSortPoint(Part(5760, 6, 0, After, codes::CalendarHebrew)).DayNumber,
              tishri5761);
    // 5761 has twelve months, so what follows month 12 is month 1 of the same year, not of 5762.
    EXPECT_EQ(GetDateSortPoint(Part(5761, 12, 0, After, codes::CalendarHebrew)).DayNumber,
              DateValToDayNumber(Part(5761, 1, 1, Exact, codes::CalendarHebrew)));
    // Both fall on 1 Tishri; the year's offset of -8 puts it before the month's -4.
    EXPECT_LT(Single(Part(5761, 0, 0, Exact, codes::CalendarHebrew)),
              Single(Part(5761, 7, 0, Exact, codes::CalendarHebrew)));
}

TEST(GenDate, ChangedPartsKeepTheOldSortValueUntilUpdated)
{
    GenDate date = Single(Part(1900));
    const GenDate other = date;
    date.StartDate.Year = 1950;
    // Comparison goes by the stored sort value, so the two count as equal although their years
    // differ.
    EXPECT_EQ(date, other);
    date.UpdateSortValue();
    EXPECT_GT(date, other);
}

struct TextCase
{
    GenDate Date;
    bool LongNames;
    // Passed to NameMarkupOf; in the table 2 escapes the ampersand for HTML, while 0 and 1 leave
    // it as it is.
    int Markup;
    const char* Text;
};

GenDate Flagged(GenDate date, uint16_t flags)
{
    date.Flags = flags;
    return date;
}

TEST(GenDate, DisplayTexts)
{
    // A range without a start shows its end alone, with no dash. The substitute sign comes before
    // a date that is set, and an unset date shows nothing even with the flag. Years before the era
    // keep their minus sign here.
    const TextCase cases[] = {
        {Single(Part(1900, 1, 12)), false, 0, "12 Jan 1900"},
        {Single(Part(1900, 1, 12)), true, 0, "12 January 1900"},
        {Single(Part(1900, 0, 0, About)), false, 0, "ca. 1900"},
        {Single(Part(1900, 3, 0, Before)), false, 0, "Bef. Mar 1900"},
        {Single(Part(-44, 3, 15, After)), false, 0, "Aft. 15 Mar -44"},
        {Single(Part(1900, 14, 0)), false, 0, "??? 1900"},
        {Single(Part(5760, 13, 2, Estimated, codes::CalendarHebrew)), true, 0,
         "Est. 2 Adar II 5760"},
        {Make(GenDate::Range, Part(1900), Part(1910)), false, 0, "1900 - 1910"},
        {Make(GenDate::Range, DateVal{}, Part(1910)), false, 0, "1910"},
        {Make(GenDate::Dual, Part(1700, 2, 1), Part(1701, 2, 1)), false, 0,
         "1 Feb 1700 & 1 Feb 1701"},
        {Make(GenDate::Dual, Part(1700, 2, 1), Part(1701, 2, 1)), false, 2,
         "1 Feb 1700 &amp; 1 Feb 1701"},
        {Make(GenDate::Dual, Part(1700), Part(1701)), false, 1, "1700 & 1701"},
        {Flagged(Single(Part(1900)), GenDate::SubstituteFlag), false, 0, "\xC2\xB1 1900"},
        {Flagged(Single(Part(1900)), GenDate::SubstituteFlag), false, 2, "&plusmn; 1900"},
        {Flagged(GenDate{}, GenDate::SubstituteFlag), false, 0, ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(NameMarkupOf(c.Markup).Date(c.Date.Parts(c.LongNames)), c.Text);
    }
    EXPECT_EQ(Single(Part(1900, 1, 12)).GetText(), "12 Jan 1900");
    EXPECT_EQ(Part(1900, 1, 12).GetText(), "12 Jan 1900");
}

TEST(GenDate, TranslatedTextsAreUsedAndEscapedForHtml)
{
    // The angle brackets are part of the name, so plain text must keep them and HTML output must
    // escape them.
    SetMonthName(codes::CalendarGregorian, 1, false, "J<a>n");
    DateModifiers().SetText(About, CodeColumn::Abbreviation, "um");
    const GenDate date = Single(Part(1900, 1, 0, About));
    EXPECT_EQ(date.GetText(), "um J<a>n 1900");
    EXPECT_EQ(NameMarkupOf(MarkupHtml).Date(date.Parts(false)), "um J&lt;a&gt;n 1900");
    // A failed EXPECT above does not end the test, so the resets still run and later tests find
    // the usual names.
    ResetCalendarNames();
    ResetCodeTables();
}

TEST(GenDate, SetTodayReadsTheClockGiven)
{
    const FixedClock clock({2016, 3, 5, 15, 7, 9, 0});
    // Starts with a range, a modifier, another calendar and an end part, so that SetToday has to
    // clear each of them.
    GenDate date = Make(GenDate::Range, Part(1800, 1, 1, About, codes::CalendarJulian), Part(1900));
    date.Flags = GenDate::FromBirthFlag;
    date.SetToday(clock);
    EXPECT_EQ(date.Type, GenDate::Single);
    EXPECT_EQ(date.StartDate, Part(2016, 3, 5));
    EXPECT_EQ(date.EndDate, DateVal{});
    // An exact day has offset 0, and the time of day from the clock does not enter the value.
    EXPECT_EQ(date.SortValue, DayOf(2016, 3, 5) * 16);
    EXPECT_EQ(date.Flags, GenDate::FromBirthFlag);
}

} // namespace
} // namespace kestrin
