/*
 * Checks the tables of reigns and the conversion of a day, month and regnal year into a calendar
 * date. The tables are tested first, as the conversion works from their rows. ConvertRegnalDate
 * gives a year or a reason code, and ConvertRegnalSelection gives the text and date for a row
 * number. Most of the edge cases come from the legal year that began on 25 March and from the
 * calendar change of September 1752.
 */
#include "dialogs/regnal_dates.h"

#include "model/code_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <tuple>
#include <vector>

namespace kestrin {
namespace {

TEST(RegnalTablesTest, RowsFollowEachOtherAndTextsFit)
{
    for (size_t i = 0; i < ReignTable.size(); ++i) {
        const ReignRow& row = ReignTable[i];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Index, static_cast<int32_t>(i));
        EXPECT_FALSE(row.Name.empty());
        EXPECT_LE(row.Name.size(), 21u);
        EXPECT_LE(row.Comment.size(), 28u);
        EXPECT_LE(row.Hint.size(), 146u);
        // The cast is needed because islower is undefined for negative char values.
        for (const char c : row.PictureKey)
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(c)));
        // A reign starts on the very day the one before it ends, so the two rows share that date.
        // Row 21 is the one exception; its start day is checked by itself below.
        if (i > 0 && i != 21) {
            const ReignRow& before = ReignTable[i - 1];
            EXPECT_EQ(std::tie(row.StartDay, row.StartMonth, row.StartYear),
                      std::tie(before.EndDay, before.EndMonth, before.EndYear));
        }
    }
    EXPECT_EQ(ReignTable[21].StartDay, 10);
    EXPECT_TRUE(ReignTable[30].Hint.empty());
    EXPECT_EQ(ReignTable[27].Name, "1st Commonwealth");
    EXPECT_EQ(ReignTable[30].Name, "2nd Commonwealth");
    // 99/99/9999 marks a reign without an end, which ReignText shows as "..." instead of a date.
    EXPECT_EQ(std::tie(ReignTable[44].EndDay, ReignTable[44].EndMonth, ReignTable[44].EndYear),
              std::make_tuple(99, 99, 9999));
    // Unlike ReignTable, whose index starts at 0, these rows are numbered from 1.
    for (size_t i = 0; i < RegnalYearTable.size(); ++i) {
        EXPECT_EQ(RegnalYearTable[i].Index, static_cast<int32_t>(i + 1));
        EXPECT_EQ(RegnalYearTable[i].StartYear, 1199);
    }
    EXPECT_EQ(ReignText(ReignTable[0]), "14 Oct 1066 - 9 Sep 1087");
    EXPECT_EQ(ReignText(ReignTable[44]), "6 Feb 1952 ...");
}

TEST(RegnalTablesTest, OldStyleYearSuffix)
{
    // The second year is cut to one digit while the tens stay the same, 1660/1, and to two when
    // they change, 1659/60. The turn of a century gives "00".
    EXPECT_EQ(OldStyleYearText(1659), "1659/60");
    EXPECT_EQ(OldStyleYearText(1660), "1660/1");
    EXPECT_EQ(OldStyleYearText(1699), "1699/00");
    EXPECT_EQ(OldStyleYearText(1709), "1709/10");
}

TEST(RegnalConversionTest, SelectionsGiveTheirDatesOrReasons)
{
    constexpr int32_t Julian = codes::CalendarJulian, Gregorian = codes::CalendarGregorian;
    struct Case
    {
        int32_t row, day, month, regnalYear;
        const char* text;
        bool error;
        int32_t year, calendar; // of the result date
    };
    // Regnal years turn on a day within the calendar year. Row 27 shows it: 15 Jan of year 11 and
    // 29 Feb of year 12 both fall in 1659/60, because a new regnal year starts between them. The
    // leap day is judged by the later year of the pair: 1660 has a 29 February, 1661 (1660/1) has
    // none. Row 44 starts on 6 Feb 1952, so year 70 starts in 1952 + 69 = 2021 and holds 31 Dec
    // 2021.
    const std::vector<Case> cases = {
        {0, 25, 12, 1, "Calendar date: 25 Dec 1066 (Julian)", false, 1066, Julian},
        // Before 25 March the legal year is the year before.
        {27, 15, 1, 11, "Calendar date: 15 Jan 1659/60 (Julian)", false, 1660, Julian},
        {27, 29, 2, 12, "Calendar date: 29 Feb 1659/60 (Julian)", false, 1660, Julian},
        {28, 29, 2, 1, "Day not valid for the selected month", true, 0, 0},  // 1660/1
        {27, 29, 2, 11, "Day not valid for the selected month", true, 0, 0}, // 1659
        {32, 10, 1, 6, "Calendar date: 10 Jan 1699/00 (Julian)", false, 1700, Julian},
        // 1752 began on 1 January.
        {35, 10, 2, 25, "Calendar date: 10 Feb 1752 (Julian)", false, 1752, Julian},
        {35, 10, 2, 24, "Calendar date: 10 Feb 1750/1 (Julian)", false, 1751, Julian},
        {35, 5, 9, 26, "3 - 13 September did not exist in 1752", true, 0, 0},
        {35, 2, 9, 26, "Calendar date: 2 Sep 1752 (Julian)", false, 1752, Julian},
        {35, 14, 9, 26, "Calendar date: 14 Sep 1752", false, 1752, Gregorian},
        // The last day of a reign and the day after.
        {39, 22, 1, 64, "Calendar date: 22 Jan 1901", false, 1901, Gregorian},
        {39, 23, 1, 64, "Date is invalid for this monarch's reign", true, 0, 0},
        {44, 31, 12, 70, "Calendar date: 31 Dec 2021", false, 2021, Gregorian},
        // The reign counted from a movable feast.
        {6, 1, 6, 2, "Calendar date: 1 Jun 1200 (Julian)", false, 1200, Julian},
        {6, 1, 5, 2, "Calendar date: 1 May 1201 (Julian)", false, 1201, Julian},
        {6, 1, 6, 19, "Date is invalid for this monarch's reign", true, 0, 0},
        {6, 20, 10, 18, "Date is invalid for this monarch's reign", true, 0, 0},
        {10, 31, 4, 3, "Day not valid for the selected month", true, 0, 0},
        {44, 31, 4, 3, "Day not valid for the selected month", true, 0, 0},
        {16, 1, 5, 70, "Date is invalid for this monarch's reign", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " " << c.day << "/" << c.month
                                        << " year " << c.regnalYear);
        const RegnalResult result = ConvertRegnalSelection(c.row, c.day, c.month, c.regnalYear);
        EXPECT_EQ(result.Text, c.text);
        EXPECT_EQ(result.Error, c.error);
        // A refused selection must leave the date unset, so that no caller can take over a
        // half-filled one.
        EXPECT_EQ(result.Date.IsSet(), !c.error);
        if (!c.error) {
            // The stored year counts from January: for 15 Jan 1659/60 the date holds 1660.
            EXPECT_EQ(result.Date.StartDate, (DateVal{0, c.calendar, c.year, c.month, c.day}));
            EXPECT_EQ(result.Date.Type, GenDate::Single);
        }
    }
}

TEST(RegnalConversionTest, CodesAndOldStyleFlag)
{
    // Here Year is the legal year, and the flag says that the day falls before 25 March: January
    // of year 11 gives 1659 with the flag, June gives 1659 without it.
    EXPECT_EQ(ConvertRegnalDate(ReignTable[27], 15, 1, 11), (RegnalConversion{1659, true}));
    EXPECT_EQ(ConvertRegnalDate(ReignTable[27], 15, 6, 11), (RegnalConversion{1659, false}));
    // On failure Year carries a reason code in place of a year, so it has to be compared with
    // these codes before it is used.
    EXPECT_EQ(ConvertRegnalDate(ReignTable[16], 1, 5, 2).Year, regnal::OutsideReign);
    EXPECT_EQ(ConvertRegnalDate(ReignTable[35], 3, 9, 26).Year, regnal::SeptemberGap);
    EXPECT_EQ(ConvertRegnalDate(ReignTable[35], 31, 6, 1).Year, regnal::NoSuchDay);
}

} // namespace
} // namespace kestrin
