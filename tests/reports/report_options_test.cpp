/*
 * Checks the rules behind the report option dialogs without showing a dialog: which years, places
 * and tolerances are accepted, how date ranges read, and how audit limits fall back to defaults
 * and pass through an ini file. The functions under test take plain values and give back a message
 * key, a state or a text, so most cases are rows of a table.
 */
#include "reports/framework/report_options.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(ReportOptions, TimelineYearsAreChecked)
{
    struct Case
    {
        int who;
        bool selectionEmpty;
        std::string start, end;
        std::string_view failure; // empty: accepted
    };
    // Years from 1 to 6000 are accepted and blanks are allowed. The end may lie before the start,
    // as in 1950 to 1900, but equal years are refused. An empty selection matters when Who is 1 or
    // 2 and is reported ahead of equal years, as the row with 1 and 1900 twice shows.
    const Case cases[] = {
        {0, true, "", "", ""},
        {0, true, "1950", "1900", ""},
        {0, true, "0", "", "ERR_YEAR_BETWEEN"},
        {0, true, "", "6001", "ERR_YEAR_BETWEEN"},
        {0, true, "abc", "", "ERR_YEAR_BETWEEN"},
        {0, true, "6000", "1", ""},
        {0, true, "1900", "1900", "ERR_START_NOT_END"},
        {1, true, "1900", "1900", "MSG_NOBODY_RPT"},
        {2, true, "", "", "MSG_NOBODY_RPT"},
        {2, false, "", "", ""},
    };
    for (const Case& c : cases) {
        TimelineOptions options;
        options.Who = c.who;
        options.StartYear = c.start;
        options.EndYear = c.end;
        const auto failure = CheckTimelineOptions(options, c.selectionEmpty);
        // No failure is compared as an empty key, so accepted rows leave that column empty.
        EXPECT_EQ(failure ? failure->Key : std::string_view(), c.failure)
            << c.start << "-" << c.end;
    }
}

TEST(ReportOptions, UndatedFactTypesHaveNoPlaceAndNoDateOrder)
{
    struct Case
    {
        bool family;
        int type;
        bool placeEnabled;
    };
    // Caste, cause of death, ID number, national origin and social security
    // number; celebrant and witness; others and none have a place.
    const Case cases[] = {{false, 8, false},  {false, 9, false},  {false, 24, false},
                          {false, 27, false}, {false, 38, false}, {true, 1, false},
                          {true, 14, false},  {false, 5, true},   {true, 8, true},
                          {false, -1, true}};
    for (const Case& c : cases) {
        const FactPlaceState state = FactChoicePlaceState(c.family, c.type);
        EXPECT_EQ(state.PlaceEnabled, c.placeEnabled) << c.type;
        EXPECT_EQ(state.DateOrderEnabled, c.placeEnabled) << c.type;
        EXPECT_EQ(state.TipKey, c.placeEnabled ? "MSG_LVE_EMPTY" : "MSG_NOT_APPLIC");
    }
    // Type 8 of a person takes no place, so a place and an order chosen earlier must be cleared,
    // not just disabled.
    SelectFact choice{2, 8, false, "London"};
    ApplyFactPlaceState(choice);
    EXPECT_EQ(choice.Order, 0);
    EXPECT_EQ(choice.Place, "");
}

TEST(ReportOptions, BeforeAfterRangeReadsWithOr)
{
    GenDate range;
    range.Type = GenDate::Range;
    // The modifiers decide, not the words: with 2 and 3 the dash becomes OR, and once the end's
    // modifier is 0 the text stays as it was.
    range.StartDate.Modifier = 2;
    range.EndDate.Modifier = 3;
    range.SortValue = 1;
    EXPECT_EQ(WhoWhereWhenDateText(range, "before 1900 - after 1950"), "before 1900 OR after 1950");
    range.EndDate.Modifier = 0;
    EXPECT_EQ(WhoWhereWhenDateText(range, "before 1900 - 1950"), "before 1900 - 1950");
    EXPECT_EQ(WhoWhereWhenDateText(GenDate{}, ""), "Ignore dates");
}

TEST(ReportOptions, AuditDefaultsAndBlankEntries)
{
    AuditThresholds audit;
    IniFile empty;
    // Loading from an empty file must overwrite this 99 with the default 16.
    audit.Texts[0] = "99";
    audit.Load(empty);
    const int expected[] = {16, 50, 30, 17, 49, 11, 18, 65, 15, 25, 8, 3, 90, 2};
    for (int i = 0; i < AuditThresholdCount; ++i) {
        EXPECT_EQ(audit.Value(i), expected[i]) << i;
    }
    EXPECT_EQ(audit.Switches, (std::array<bool, 5>{true, true, true, false, false}));
    EXPECT_FALSE(audit.HasBlank());

    // A blank and a text that is no number both yield the default, 30 and 17 here, while 40 is
    // taken as entered.
    audit.Texts[2] = "";
    audit.Texts[3] = "x1";
    audit.Texts[4] = "40";
    EXPECT_TRUE(audit.HasBlank());
    EXPECT_EQ(audit.Value(2), 30);
    EXPECT_EQ(audit.Value(3), 17);
    EXPECT_EQ(audit.Value(4), 40);
    audit.Switches[0] = false;

    IniFile file;
    // The value already in the file is replaced on saving, since switches are written as 0 or 1.
    file.LoadFromText("[AuditOptions]\r\nSNSpel=7\r\n");
    audit.Save(file);
    // The blank entry is saved as its default 30, so it does not come back blank.
    EXPECT_EQ(file.ReadString("AuditOptions", "Agedif", ""), "30");
    EXPECT_EQ(file.ReadString("AuditOptions", "Oldmum", ""), "40");
    EXPECT_EQ(file.ReadString("AuditOptions", "Kidsur", ""), "0");
    EXPECT_EQ(file.ReadString("AuditOptions", "SNSpel", ""), "1");
    AuditThresholds again;
    // Switch 2 is expected to be on with a 5 stored here, not just with a 1.
    file.WriteString("AuditOptions", "Nongrg", "5");
    again.Load(file);
    EXPECT_EQ(again.Value(4), 40);
    EXPECT_FALSE(again.Switches[0]);
    EXPECT_TRUE(again.Switches[2]);
}

TEST(ReportOptions, DuplicatePresetsAndTolerances)
{
    const int days[] = {0, 30, 90, 180, 365, 730, 1825, 3650};
    // The loop runs over the presets, so the array above needs an entry for each new preset.
    for (size_t i = 0; i < DuplicatePresets.size(); ++i) {
        EXPECT_EQ(DuplicatePresets[i].Days, days[i]);
    }
    EXPECT_EQ(ClampDuplicateTolerance(-5), 0);
    // Tolerances are held between 0 and 5000 days.
    EXPECT_EQ(ClampDuplicateTolerance(6000), 5000);
    const DuplicateMatchOptions initial;
    EXPECT_EQ(initial.BirthDays, 3650);
    EXPECT_TRUE(initial.MatchBirth);
    EXPECT_FALSE(initial.MatchDeath);
    EXPECT_TRUE(DigitOnlyKey(U'7'));
    EXPECT_TRUE(DigitOnlyKey(U'\b'));
    // Without a minus sign no negative number can be typed.
    EXPECT_FALSE(DigitOnlyKey(U'-'));
    EXPECT_FALSE(DigitOnlyKey(U'x'));
}

} // namespace
} // namespace kestrin
