/*
 * Checks reading GEDCOM date text into a GenDate and writing it back. The tables pair a text with
 * the type, parts, outcome or warnings expected, and Describe turns the parts into strings for
 * comparison. ParseGedcomDate is also held against ParseGedcomDateInFull, and a random round trip
 * sends dates through FormatGedcomDate and back into the reader. Month names are shared state, so
 * the test that translates them resets them at its end.
 */
#include "model/gedcom_date.h"

#include "model/calendar.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <random>

namespace kestrin {
namespace {

// Plain numbers in the order the tables list them, so {0, 1, 1900, 1, 12} is 12 January 1900 in
// the Julian calendar. A zero month or day means that it is not given.
struct DateFields
{
    int32_t Modifier, Calendar, Year, Month, Day;
};

DateVal Val(const DateFields& p)
{
    return DateVal{p.Modifier, p.Calendar, p.Year, p.Month, p.Day};
}

std::string Describe(const DateVal& v)
{
    return "{" + std::to_string(v.Modifier) + "," + std::to_string(v.Calendar) + "," +
           std::to_string(v.Year) + "," + std::to_string(v.Month) + "," + std::to_string(v.Day) +
           "}";
}

// Everything but Refused means that the reader returns true. ReadNoDate and ReadIncomplete still
// leave the date unset and differ in the Incomplete flag; ReadOldStyle gives a usable date and
// sets OldStyleYear.
enum Outcome { Refused, Read, ReadNoDate, ReadIncomplete, ReadOldStyle };

TEST(GedcomDateReader, ReadsOrRefusesTheForms)
{
    struct Case
    {
        const char* value;
        const char* escape;
        Outcome outcome;
        int32_t type;
        DateFields start;
        DateFields end;
    };
    const DateFields none{0, 0, 0, 0, 0};
    // A slash has two readings here. 1850/1860 is a range, while 1693/94 and 12 FEB 1748/49 name
    // one year twice and keep the later one, 1694 and 1749. With a month, the double year is
    // accepted for February and March but refused for June. A day may go past the end of its
    // month, so 31 FEB 1900 is read, while 32 JAN 1900 is refused.
    const Case cases[] = {
        {"12 JAN 1900", "", Read, 0, {0, 0, 1900, 1, 12}, none},
        {"JAN 12 1900", "", Read, 0, {0, 0, 1900, 1, 12}, none},
        {"JAN 12, 1900", "", Read, 0, {0, 0, 1900, 1, 12}, none},
        {"JAN 1900", "", Read, 0, {0, 0, 1900, 1, 0}, none},
        {"1900", "", Read, 0, {0, 0, 1900, 0, 0}, none},
        {"12 JAN 1900", "@#DJULIAN@", Read, 0, {0, 1, 1900, 1, 12}, none},
        {"JAN 12, 1900", "@#DJULIAN@", Read, 0, {0, 1, 1900, 1, 12}, none},
        {"1900", "@#DJULIAN@", Read, 0, {0, 1, 1900, 0, 0}, none},
        {"  may 1900 ", "", Read, 0, {0, 0, 1900, 5, 0}, none},
        {"1850/1860", "", Read, 1, {0, 0, 1850, 0, 0}, {0, 0, 1860, 0, 0}},
        {"WFT EST 1850-1860", "", Read, 1, {4, 0, 1850, 0, 0}, {4, 0, 1860, 0, 0}},
        {"BET 1 JAN 1900 AND 31 DEC 1910", "", Read, 1, {0, 0, 1900, 1, 1}, {0, 0, 1910, 12, 31}},
        {"BET 1900 AND 1910", "", Read, 1, {0, 0, 1900, 0, 0}, {0, 0, 1910, 0, 0}},
        {"BET AND 1910", "", Read, 1, none, {0, 0, 1910, 0, 0}},
        {"FROM 1900 TO 1910", "", Read, 1, {0, 0, 1900, 0, 0}, {0, 0, 1910, 0, 0}},
        {"TO 1910 FROM 1900", "", Read, 1, {0, 0, 1900, 0, 0}, {0, 0, 1910, 0, 0}},
        {"FROM 1900", "", Read, 0, {3, 0, 1900, 0, 0}, none},
        {"TO 1910", "", Read, 0, {2, 0, 1910, 0, 0}, none},
        {"ABT 1900", "", Read, 0, {1, 0, 1900, 0, 0}, none},
        {"about 1900", "", Read, 0, {1, 0, 1900, 0, 0}, none},
        {"CIRCA 1900", "", Read, 0, {1, 0, 1900, 0, 0}, none},
        {"C. 1900", "", Read, 0, {1, 0, 1900, 0, 0}, none},
        {"CAL 1900", "", Read, 0, {4, 0, 1900, 0, 0}, none},
        {"INT 1900 (A GUESS)", "", Read, 0, {4, 0, 1900, 0, 0}, none},
        {"EST 1900", "", Read, 0, {4, 0, 1900, 0, 0}, none},
        {"BEF 1900", "", Read, 0, {2, 0, 1900, 0, 0}, none},
        {"AFT 1 JAN 1900", "", Read, 0, {3, 0, 1900, 1, 1}, none},
        {"(baptised) 1900", "", Read, 0, {0, 0, 1900, 0, 0}, none},
        {"1900-1910", "", Read, 1, {0, 0, 1900, 0, 0}, {0, 0, 1910, 0, 0}},
        {"12-13", "", Refused, 0, none, none},
        {"1910-1900", "", Refused, 0, none, none},
        // Years before the era are negative.
        {"100 BC", "", Read, 0, {0, 0, -100, 0, 0}, none},
        {"1 JAN 44 B.C.", "", Read, 0, {0, 0, -44, 1, 1}, none},
        {"ABT 73 B.C.", "", Read, 0, {1, 0, -73, 0, 0}, none},
        {"44 BCE", "", Read, 0, {0, 0, -44, 0, 0}, none},
        // A dual year without a month.
        {"1693/94", "", ReadOldStyle, 0, {0, 0, 1694, 0, 0}, none},
        {"1900 AD", "", Read, 0, {0, 0, 1900, 0, 0}, none},
        {"12/01/1900", "", Refused, 0, none, none},
        {"12 FEB 1748/49", "", ReadOldStyle, 0, {0, 0, 1749, 2, 12}, none},
        {"12 MAR 1748/1749", "", ReadOldStyle, 0, {0, 0, 1749, 3, 12}, none},
        {"12 JUN 1748/49", "", Refused, 0, none, none},
        {"12 FEB 1749/0", "", Refused, 0, none, none},
        {"12 TSH 5760", "", Read, 0, {0, 2, 5760, 7, 12}, none},
        {"1 VEND 11", "", Read, 0, {0, 3, 11, 1, 1}, none},
        {"1 ADS 5760", "@#DHEBREW@", Read, 0, {0, 2, 5760, 13, 1}, none},
        {"1 ADS 5761", "@#DHEBREW@", Refused, 0, none, none}, // 5761 has twelve months
        {"12 DEC. 1900", "", Refused, 0, none, none},
        {"12 JAN. 1900", "", Refused, 0, none, none},
        {"32 JAN 1900", "", Refused, 0, none, none},
        {"65537 JAN 1900", "", Refused, 0, none, none}, // not the 1st in a 16-bit field
        {"31 FEB 1900", "", Read, 0, {0, 0, 1900, 2, 31}, none},
        {"1 JAN 6001", "", Refused, 0, none, none},
        {"JAN", "", Refused, 0, none, none},
        {"99999999999999999999", "", Refused, 0, none, none},
        {"1 JAN 99999999999999999999", "", Refused, 0, none, none},
        {"99999999999999999999 JAN 1900", "", Refused, 0, none, none},
        {"190X", "", ReadIncomplete, 0, none, none},
        {"ABT", "", ReadIncomplete, 0, none, none},
        {"", "", ReadNoDate, 0, none, none},
        // Calendar escapes that stayed in the value, one per part of a range.
        {"@#DJULIAN@ ABT 12 JAN 1700", "", Read, 0, {1, 1, 1700, 1, 12}, none},
        {"BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710",
         "",
         Read,
         1,
         {0, 1, 1700, 0, 0},
         {0, 1, 1710, 0, 0}},
        {"@#DROMAN@ 1900", "", Read, 0, {0, 9, 1900, 0, 0}, none},
        {"1900", "@#DUNKNOWN@", Read, 0, {0, 9, 1900, 0, 0}, none},
    };
    for (const auto& c : cases) {
        GenDate date;
        GedcomDateReading reading;
        const bool accepted = ParseGedcomDate(date, c.value, c.escape, &reading);
        SCOPED_TRACE(std::string(c.value) + " / " + c.escape);
        EXPECT_EQ(accepted, c.outcome != Refused);
        EXPECT_EQ(reading.Accepted, accepted);
        // A refused row ends here: what the reader leaves in the date is not tested, and the type
        // and parts in such rows are only fillers.
        if (c.outcome == Refused)
            continue;
        // Checked for plain rows too, where both flags must be false. This also tells an empty
        // value, which is no date at all, from 190X, which is text that gives no usable date.
        EXPECT_EQ(reading.Incomplete, c.outcome == ReadIncomplete);
        EXPECT_EQ(reading.OldStyleYear, c.outcome == ReadOldStyle);
        if (c.outcome == ReadIncomplete || c.outcome == ReadNoDate) {
            EXPECT_FALSE(date.IsSet());
            continue;
        }
        EXPECT_EQ(date.Type, c.type);
        EXPECT_EQ(Describe(date.StartDate), Describe(Val(c.start)));
        EXPECT_EQ(Describe(date.EndDate), Describe(Val(c.end)));
        // Holds even for BET AND 1910, whose start is empty: the end part alone is enough to make
        // the date set.
        EXPECT_TRUE(date.IsSet());
    }
}

TEST(GedcomDateReader, NothingCarriesOverBetweenValues)
{
    GenDate date;
    // Leaves a range, a Julian calendar and an end part behind, each of which the next call must
    // clear.
    ASSERT_TRUE(ParseGedcomDate(date, "BET 1900 AND 1910", "@#DJULIAN@"));
    ASSERT_TRUE(ParseGedcomDate(date, "1 JAN 1950", ""));
    EXPECT_EQ(date.Type, GenDate::Single);
    EXPECT_EQ(Describe(date.StartDate), Describe(Val({0, 0, 1950, 1, 1})));
    EXPECT_FALSE(date.EndDate.IsPresent());
}

TEST(GedcomDateReader, ShortcutForPlainValuesAgreesWithTheFullReader)
{
    // Values on both sides of every condition of the shortcut.
    const char* values[] = {
        "1850",
        "850",
        "1",
        "0",
        "0000",
        "0999",
        "6000",
        "6001",
        "9999",
        "12345",
        "MAR 1850",
        "mar 1850",
        "MAY 1850",
        "JUN 16",
        "3 MAR 1850",
        "03 MAR 1850",
        "31 MAR 1850",
        "31 APR 1850",
        "29 FEB 1900",
        "29 FEB 2000",
        "0 MAR 1850",
        "32 MAR 1850",
        "123 MAR 1850",
        "3 MAR 18500",
        "3 MARCH 1850",
        "MARCH 1850",
        "3  MAR 1850",
        "3\tMAR 1850",
        "MAR 3 1850",
        "3 NSN 5600",
        "3 VEND 10",
        "3 XYZ 1850",
        "10 1850",
        "3 MAR",
        "MAR",
        "1850/51",
        "1850 BC",
        "ABT 1850",
        "@#DJULIAN@ 1850",
        "3 MAR 1850 ",
        "abt 1850",
        "BEF 3 MAR 1850",
        "AFT MAR 1850",
        "EST 1850",
        "CAL 1850",
        "ABT. 1850",
        "ABT  1850",
        "ABT",
        "ABT ",
        "ABT 0",
        "ABT 31 APR 1850",
        "ABTX 1850",
        "BEF 1850 BC",
        "ABT 1850/51",
        "ABT 12345",
        "BET 1850 AND 1860",
        "INT 1850",
        "CA 1850",
        "ABT BEF 1850",
        "EST 3 MAR",
    };
    for (const char* value : values) {
        for (const char* escape : {"", "@#DJULIAN@"}) {
            GenDate quick, full;
            GedcomDateReading quickReading, fullReading;
            const bool quickOk = ParseGedcomDate(quick, value, escape, &quickReading);
            const bool fullOk = ParseGedcomDateInFull(full, value, escape, &fullReading);
            SCOPED_TRACE(std::string(value) + " / " + escape);
            // Ends the test at the first disagreement, since comparing the dates below makes sense
            // only when both readers agree on accepting the value.
            ASSERT_EQ(quickOk, fullOk);
            EXPECT_EQ(quickReading.Accepted, fullReading.Accepted);
            EXPECT_EQ(quickReading.Incomplete, fullReading.Incomplete);
            EXPECT_EQ(quickReading.OldStyleYear, fullReading.OldStyleYear);
            if (fullOk) {
                EXPECT_EQ(quick.Type, full.Type);
                EXPECT_EQ(Describe(quick.StartDate), Describe(full.StartDate));
                EXPECT_EQ(Describe(quick.EndDate), Describe(full.EndDate));
                // The sort value is stored, not worked out when asked for, so a shortcut that
                // filled in the parts without updating it would pass the checks above and fail
                // here.
                EXPECT_EQ(quick.SortValue, full.SortValue);
            }
        }
    }
}

// The sort value is updated last because it is worked out from the type and both parts as they
// stand at that moment.
GenDate MakeDate(int32_t type, const DateFields& start, const DateFields& end)
{
    GenDate date;
    date.Type = type;
    date.StartDate = Val(start);
    date.EndDate = Val(end);
    date.UpdateSortValue();
    return date;
}

TEST(GedcomDateWriter, WritesTextAndWarnings)
{
    const DateFields none{0, 0, 0, 0, 0};
    // Suppression messages take the place of the earlier warnings, so rows with one expect no
    // "old" line afterwards.
    const std::string startSup = "...Start of date range had ABT modifier suppressed\n";
    // This one goes in front of the other warnings, and comes once even when both parts of a range
    // have such a calendar.
    const std::string calendarSup =
        "...The date contained an unsupported calendar. The calendar has be set to \"Unknown\"\n";
    struct Case
    {
        GenDate date;
        const char* text;
        std::string warnings; // what the warnings hold afterwards, starting from "old\n"
    };
    const Case cases[] = {
        {MakeDate(0, {1, 1, 1700, 1, 12}, none), "@#DJULIAN@ ABT 12 JAN 1700", "old\n"},
        {MakeDate(0, {0, 0, 1900, 0, 0}, none), "1900", "old\n"},
        {MakeDate(0, {2, 0, 1900, 5, 0}, none), "BEF MAY 1900", "old\n"},
        {MakeDate(0, {0, 3, 11, 13, 5}, none), "@#DFRENCH R@ 5 COMP 11", "old\n"},
        {MakeDate(0, {3, 2, 5760, 7, 1}, none), "@#DHEBREW@ AFT 1 TSH 5760", "old\n"},
        {MakeDate(0, {0, 2, 5761, 13, 1}, none), "@#DHEBREW@ 1 ??? 5761", "old\n"},
        {MakeDate(1, {1, 0, 1900, 0, 0}, {1, 0, 1910, 0, 0}), "BET 1900 AND 1910",
         "...Start of date range had ABT modifier suppressed, and end date had ABT modifier "
         "suppressed\n"},
        {MakeDate(1, {1, 0, 1900, 0, 0}, {0, 0, 1910, 0, 0}), "BET 1900 AND 1910", startSup},
        {MakeDate(1, {0, 0, 1900, 0, 0}, {4, 0, 1910, 0, 0}), "BET 1900 AND 1910",
         "...End of date range had EST modifier suppressed\n"},
        {MakeDate(1, {0, 1, 1700, 1, 1}, {0, 1, 1710, 0, 0}),
         "BET @#DJULIAN@ 1 JAN 1700 AND @#DJULIAN@ 1710", "old\n"},
        {MakeDate(0, {0, 4, 1400, 3, 1}, none), "@#DUNKNOWN@ 1 MAR 1400", calendarSup + "old\n"},
        {MakeDate(1, {1, 4, 1400, 0, 0}, {0, 4, 1410, 0, 0}),
         "BET @#DUNKNOWN@ 1400 AND @#DUNKNOWN@ 1410", calendarSup + startSup},
        // Years before the era.
        {MakeDate(0, {1, 0, -73, 0, 0}, none), "ABT 73 B.C.", "old\n"},
        {MakeDate(1, {0, 0, -100, 0, 0}, {0, 0, -50, 3, 15}), "BET 100 B.C. AND 15 MAR 50 B.C.",
         "old\n"},
        // A range open at its start is written as "before its end".
        {MakeDate(1, none, {0, 0, 1910, 0, 0}), "BEF 1910", "old\n"},
        {MakeDate(1, none, {1, 0, 1910, 0, 0}), "BEF 1910",
         "...End of date range had ABT modifier suppressed\n"},
        {MakeDate(1, {0, 0, 1900, 0, 0}, none), "", "old\n"},
        {MakeDate(2, {0, 0, 1900, 0, 0}, {0, 0, 1901, 0, 0}), "", "old\n"},
        {MakeDate(0, none, none), "", "old\n"},
    };
    for (const auto& c : cases) {
        std::string warnings = "old\n";
        EXPECT_EQ(FormatGedcomDate(c.date, warnings), c.text);
        EXPECT_EQ(warnings, c.warnings) << c.text;
    }
}

TEST(GedcomDateWriter, MonthCodesStayEnglishUnderATranslation)
{
    // Asserted, because if the translation were not taken, the English texts below would prove
    // nothing.
    ASSERT_TRUE(SetMonthName(0, 1, false, "Janv"));
    ASSERT_TRUE(SetMonthName(3, 1, false, "Vnd"));
    std::string warnings;
    EXPECT_EQ(FormatGedcomDate(MakeDate(0, {0, 0, 1900, 1, 2}, {0, 0, 0, 0, 0}), warnings),
              "2 JAN 1900");
    EXPECT_EQ(FormatGedcomDate(MakeDate(0, {0, 3, 2, 1, 2}, {0, 0, 0, 0, 0}), warnings),
              "@#DFRENCH R@ 2 VEND 2");
    // Without this, later tests in the same run would see the translated names.
    ResetCalendarNames();
}

// Every date the writer can carry comes back from the reader as it was;
// calendars without a GEDCOM escape come back as "Unknown".
TEST(GedcomDateRoundTrip, RandomDatesInEveryCalendar)
{
    // The fixed seed repeats the same dates on each run with one standard library;
    // uniform_int_distribution may draw other numbers with another.
    std::mt19937 random(20261216);
    auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    // Three draws in four get a month, and two in three of those a day. That makes about a quarter
    // years alone, a quarter month and year, and half full dates.
    auto randomPart = [&](int32_t calendar, int32_t modifier) {
        DateFields part{modifier, calendar, pick(1, 6000), 0, 0};
        if (calendar == 3)
            part.Year = pick(1, 300);
        if (pick(0, 3) != 0) {
            part.Month = pick(1, GetMonthsInYear(part.Year, calendar));
            // The day may go past the end of the month, as in 31 FEB; writer and reader must both
            // carry it unchanged.
            if (pick(0, 2) != 0)
                part.Day = pick(1, 31);
        }
        return part;
    };
    for (int round = 0; round < 3000; ++round) {
        const int32_t calendar = round % 10;
        const bool range = pick(0, 2) == 0;
        // Range parts get modifier 0, since the writer would suppress another. The two parts are
        // drawn independently, so a range may run backwards; in the BET form the reader must
        // return it as it is, although it refuses 1910-1900.
        GenDate date = range ? MakeDate(1, randomPart(calendar, 0), randomPart(calendar, 0))
                             : MakeDate(0, randomPart(calendar, pick(0, 4)), {0, 0, 0, 0, 0});
        std::string warnings;
        const std::string text = FormatGedcomDate(date, warnings);
        SCOPED_TRACE(text);
        GenDate back;
        GedcomDateReading reading;
        ASSERT_TRUE(ParseGedcomDate(back, text, "", &reading));
        EXPECT_FALSE(reading.Incomplete);
        GenDate expected = date;
        // Codes 0 to 3 come back as they were; the rest are written as unknown and read as 9.
        if (calendar > 3) {
            expected.StartDate.Calendar = 9;
            // A single date has an all-zero end part that is not written, so its calendar must
            // stay 0.
            if (range)
                expected.EndDate.Calendar = 9;
            // The calendar takes part in the sort value, so without this the expected date would
            // keep the value of its old calendar.
            expected.UpdateSortValue();
        }
        EXPECT_EQ(back.Type, expected.Type);
        EXPECT_EQ(Describe(back.StartDate), Describe(expected.StartDate));
        EXPECT_EQ(Describe(back.EndDate), Describe(expected.EndDate));
        EXPECT_EQ(back.SortValue, expected.SortValue);
    }
}

} // namespace
} // namespace kestrin
