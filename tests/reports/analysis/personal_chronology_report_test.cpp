// The personal event chronology and person-in-history documents: who is
// printed in which order, the rows under each bar, historical rows, the
// footnotes and the progress window.

#include "reports/analysis/personal_chronology_report.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The bars' texts, in document order.
std::vector<std::string> Bars(std::string_view rtf)
{
    std::vector<std::string> bars;
    const std::string_view start = "\\brdrb\\brdrs\\brdrw10\\brdrcf8{";
    // A hit marks one bar. Its text starts right behind the marker and ends at the brace that
    // closes the group before the tab.
    for (size_t at = rtf.find(start); at != std::string_view::npos; at = rtf.find(start, at + 1)) {
        const size_t from = at + start.size();
        bars.emplace_back(rtf.substr(from, rtf.find("}\\tab", from) - from));
    }
    return bars;
}

class PersonalEvents : public ::testing::Test
{
  protected:
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
    RecordId zed = b.Man("Zed", "Able");
    RecordId amy = b.Woman("amy", "able");
    RecordId nobody = b.Person("Al", "Able"); // no dated event
    std::vector<std::unique_ptr<GenFact>> history;
    // Read from the run's own settings, so that the expected names are formatted as in the report.
    // It has to stay below run, because members are initialised in this order.
    uint16_t ids = ReportNameOptions(run.Settings).Person;

    void SetUp() override
    {
        // Braces and backslashes are control characters in RTF, so this place has to come out with
        // a backslash before each of them.
        b.Fact(zed, 5, DayDate(1900, 1, 1), "Leeds {West} \\Riding");
        b.Fact(zed, 10, DayDate(1911, 4, 2));
        b.Fact(amy, 5, DayDate(1890, 1, 1));
        b.Fact(amy, 17, DayDate(1950, 1, 1));
        GenFact& range = b.Fact(amy, 10, DayDate(1901, 1, 1));
        range.Date.Type = GenDate::Range;
        range.Date.EndDate = DateVal(0, 0, 1902, 1, 1);
        range.Date.UpdateSortValue();
        // A fact of the user type "Historical event" reads like one.
        GenFact& own = b.Fact(amy, 39, DayDate(1920, 1, 1));
        own.Detail = own.BuildUserTypeDetail(GetGeneralStr("STR_HISTORICAL1")) + "Own";
        auto war = std::make_unique<GenFact>();
        war->Type = 39;
        war->Date = DayDate(1914, 8, 4);
        war->Detail = war->BuildUserTypeDetail(GetGeneralStr("STR_HISTORICAL1")) + "War {1}";
        history.push_back(std::move(war));
    }

    std::string Build(bool historical, int who, RecordId current = 0,
                      std::vector<RecordId> selection = {}, Progress* progress = nullptr)
    {
        ReportContext context = run.Context(store, progress);
        // The history is handed over whatever the flag says, so that a document without historical
        // rows shows the flag at work and not an empty list.
        context.HistoricalFacts = history;
        return BuildPersonalChronologyReport(context, historical, who, current, selection).Text;
    }
};

TEST_F(PersonalEvents, CurrentPersonInHistoryHasColouredHistoricalRows)
{
    const std::string rtf = Build(true, ChronologyCurrentPerson, zed);
    EXPECT_NE(rtf.find("{\\b Chronology Chart (Person in History)\\b0}"), std::string::npos);
    EXPECT_EQ(Bars(rtf), std::vector<std::string>{FormatPersonName(&store.Names, zed, 1, ids)});
    const auto rows = test::DataRows(rtf);
    // The rows are Zed's birth, his census and the war of 1914, in date order. Cells 1 to 4 hold
    // the event, the date, the place or detail, and the age.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][2], "1 Jan 1900");
    EXPECT_EQ(rows[0][3], "Leeds \\{West\\} \\\\Riding");
    EXPECT_EQ(rows[1][1], "Census");
    // A historical row leaves the event cell empty and puts the other texts in colour 3. Zed, born
    // on 1 January 1900, is 14 on 4 August 1914.
    EXPECT_EQ(rows[2][1], "");
    EXPECT_EQ(rows[2][2], "{\\cf3 4 Aug 1914}");
    EXPECT_EQ(rows[2][3], "{\\cf3 War \\{1\\}}");
    EXPECT_EQ(rows[2][4], "{\\cf3 14}");

    // Without the flag: the basic title and no history.
    const std::string basic = Build(false, ChronologyCurrentPerson, zed);
    EXPECT_NE(basic.find("{\\b Chronology Chart (Personal)\\b0}"), std::string::npos);
    EXPECT_EQ(test::DataRows(basic).size(), 2u);
}

TEST_F(PersonalEvents, EverybodyByNameWithShadingAndFootnotesPerPerson)
{
    // The surnames are equal once case is ignored, so the first names decide and amy comes before
    // Zed. A comparison by byte would put "Able" before "able" and turn the order round.
    const std::string rtf = Build(false, ChronologyAllPeople);
    // Case does not count; a person without dated events gets no bar.
    EXPECT_EQ(Bars(rtf), (std::vector<std::string>{FormatPersonName(&store.Names, amy, 1, ids),
                                                   FormatPersonName(&store.Names, zed, 1, ids)}));
    const auto rows = test::DataRows(rtf);
    // Amy has four rows (1890, 1901, 1920, 1950) and Zed two, so index 2 is her fact of 1920. It
    // is coloured although the historical flag is off, because it belongs to her own record.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2][1], ""); // amy's own "Historical event" fact
    EXPECT_EQ(rows[2][3], "{\\cf3 Own}");
    // The shading starts with colour 9 under each bar.
    const size_t zedBar = rtf.find(Bars(rtf)[1]);
    EXPECT_LT(rtf.find("\\clcbpat9"), rtf.find("\\clcbpat10"));
    // The search starts at Zed's bar, to see that the colours begin again there.
    EXPECT_NE(rtf.find("\\clcbpat9", zedBar), std::string::npos);
    EXPECT_LT(rtf.find("\\clcbpat9", zedBar), rtf.find("\\clcbpat10", zedBar));
    // The no-death note always, the range note for amy's census.
    EXPECT_NE(rtf.find(GetMsgStr("RTF_FNNODEATH")), std::string::npos);
    EXPECT_NE(rtf.find(GetMsgStr("RTF_FNDATERANGE")), std::string::npos);
    // No person has the number 999, so it is passed over. Zed has no recorded death, which calls
    // for the first note, but no range, so the second must be absent.
    const std::string zedOnly = Build(false, ChronologySelectedPeople, 0, {zed, 999});
    EXPECT_NE(zedOnly.find(GetMsgStr("RTF_FNNODEATH")), std::string::npos);
    EXPECT_EQ(zedOnly.find(GetMsgStr("RTF_FNDATERANGE")), std::string::npos);
    EXPECT_EQ(Bars(zedOnly).size(), 1u);

    // Nobody to print: no document at all.
    EXPECT_EQ(Build(false, ChronologyCurrentPerson, 999), "");
    EXPECT_EQ(Build(false, ChronologySelectedPeople), "");
}

// The window appears above 500 people; an Abort closes the document with
// the incomplete line.
TEST(PersonalChronology, ProgressThresholdAndAbort)
{
    test::ReportRun run;
    for (const size_t count :
         {PersonalChronologyProgressThreshold, PersonalChronologyProgressThreshold + 1}) {
        RecordStore store;
        StoreBuilder b(store);
        // One birth for each person, so that the number of data rows is the number of people
        // printed.
        for (size_t i = 0; i < count; ++i)
            b.Fact(b.Person("P" + std::to_string(i), "Q"), 5, DayDate(1900));
        test::RecordingProgress progress;
        // Set in both rounds, but with 500 people there is no window to abort from, and the full
        // document comes out.
        progress.AbortAt = 3;
        ReportContext context = run.Context(store, &progress);
        const ReportDocument document =
            BuildPersonalChronologyReport(context, false, ChronologyAllPeople, 0, {});
        const bool shown = count > PersonalChronologyProgressThreshold;
        EXPECT_EQ(progress.Starts, shown ? 1 : 0);
        EXPECT_EQ(document.Aborted, shown);
        if (shown) {
            EXPECT_EQ(progress.StartText, "Chronology Chart (501 people)");
            EXPECT_EQ(progress.Texts.front(), "Chronology Chart (0 of 501 people)");
            EXPECT_EQ(test::DataRows(document.Text).size(), 3u);
            EXPECT_NE(document.Text.find(GetMsgStr("MSG_RPT_INCOMPLETE")), std::string::npos);
        } else {
            EXPECT_EQ(test::DataRows(document.Text).size(), count);
        }
        // The last brace closes the whole RTF group. It has to be written after an abort too, or
        // the document would stay open.
        EXPECT_EQ(document.Text.substr(document.Text.size() - 2), "}\n");
    }
}

} // namespace
} // namespace kestrin
