// The who/where/when report: which facts match a place and a date limit,
// its title, the bars with life dates and the progress window.

#include "reports/analysis/who_where_when_report.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Builds a date limit from one or two dates. An end that is present turns the limit into a Range,
// and with no end the default type stays. The sort value is worked out last, from the fields as
// finally set. A first argument of 2 stands for "Bef." and 3 for "Aft.", as the title test spells
// out.
GenDate Limit(DateVal start, DateVal end = {})
{
    GenDate date;
    date.StartDate = start;
    if (end.IsPresent()) {
        date.EndDate = end;
        date.Type = GenDate::Range;
    }
    date.UpdateSortValue();
    return date;
}

// Keeps the timeline's order, so comparing with a list checks the sorting as well as the choice of
// facts. Entries must have a ShownFact, because it is read without a check.
std::vector<std::string> Places(const PersonTimeline& events)
{
    std::vector<std::string> places;
    for (const TimelineEntry& entry : events)
        places.push_back(entry.ShownFact->Place);
    return places;
}

class Wh3 : public ::testing::Test
{
  protected:
    // The declaration order matters: b works on store, and ann is made through b before SetUp
    // runs. That makes Ann person 1, Bo 2 and Cy 3, and the partner text "[2]" below depends on
    // it.
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
    RecordId ann = b.Woman("Ann", "Ash");

    void SetUp() override
    {
        b.Fact(ann, 5, DayDate(1790, 1, 1), "new york");
        b.Fact(ann, 10, DayDate(1850), "Yorkshire");
        b.Fact(ann, 10, {}, "York");             // undated
        b.Fact(ann, 9, {}, "York").Detail = "x"; // a type that has no date
        b.Fact(ann, 17, DayDate(1910), "Leeds");
        // Family facts of two families mix with hers by date.
        b.FamilyFact(b.Family(b.Man("Bo", "B"), ann), 6, DayDate(1820), "York Minster");
        b.FamilyFact(b.Family(b.Man("Cy", "C"), ann), 6, DayDate(1905), "New York");
    }
};

TEST_F(Wh3, PlaceAndDateLimitSelectTheFacts)
{
    struct Case
    {
        const char* what;
        std::string place;
        GenDate limit;
        std::vector<std::string> places;
    };
    // In date order the fixture gives undated, 1790, 1820, 1850, 1905, 1910. After 1800 with
    // "York" keeps 1820, 1850 and 1905, while before 1800 or after 1900 with no place keeps 1790,
    // 1905 and 1910.
    const Case cases[] = {
        {"no place, no limit: undated too",
         "",
         {},
         {"York", "new york", "York Minster", "Yorkshire", "New York", "Leeds"}},
        {"York in any case, blanks around ignored",
         "  yORk ",
         {},
         {"York", "new york", "York Minster", "Yorkshire", "New York"}},
        {"blanks inside count", "new  york", {}, {}},
        {"a limit leaves undated facts out",
         "York",
         Limit(DateVal(3, 0, 1800)),
         {"York Minster", "Yorkshire", "New York"}},
        {"Before 1800 or after 1900",
         "",
         Limit(DateVal(2, 0, 1800), DateVal(3, 0, 1900)),
         {"new york", "New York", "Leeds"}},
    };
    // One list serves all the calls, so a call has to replace what the previous one left. Finding
    // nothing still returns true, as the "new  york" case shows; person 0 returns false and leaves
    // the list empty.
    PersonTimeline events;
    for (const Case& c : cases) {
        ASSERT_TRUE(CollectWh3Events(store, events, ann, c.place, c.limit)) << c.what;
        EXPECT_EQ(Places(events), c.places) << c.what;
    }
    EXPECT_FALSE(CollectWh3Events(store, events, 0, "", {}));
    EXPECT_TRUE(events.empty());
}

TEST_F(Wh3, TitleBarsAndRows)
{
    const GenDate beforeOrAfter = Limit(DateVal(2, 0, 1800), DateVal(3, 0, 1900));
    EXPECT_EQ(WhoWhereWhenTitleWords(" York ", {}), "(York)");
    EXPECT_EQ(WhoWhereWhenTitleWords("", {}), "");
    EXPECT_EQ(WhoWhereWhenTitleWords("York", beforeOrAfter), "(York, Bef. 1800 OR Aft. 1900)");

    // Abe's one fact is in Paris, so a search for "york" must give him neither a bar nor rows.
    const RecordId quiet = b.Man("Abe", "Able"); // no events at any place
    b.Fact(quiet, 10, DayDate(1850), "Paris");
    ReportContext context = run.Context(store);
    // Braces open and close groups in RTF, so those typed in the place must come out escaped in
    // the title.
    const std::string rtf =
        BuildWhoWhereWhenReport(context, WhoWhereWhenAllPeople, "{York}", {}, {}).Text;
    EXPECT_NE(rtf.find("{\\b Who/Where/When Report (\\{York\\})\\b0}"), std::string::npos);
    // Nobody matches: the header row is there, no bar, no rows.
    EXPECT_NE(rtf.find("\\trhdr"), std::string::npos);
    EXPECT_EQ(rtf.find("\\cbpat5"), std::string::npos);
    EXPECT_TRUE(test::DataRows(rtf).empty());

    const std::string york =
        BuildWhoWhereWhenReport(context, WhoWhereWhenSelectedPeople, "york", {}, {{ann, quiet}})
            .Text;
    EXPECT_EQ(york.find(FormatPersonName(&store.Names, quiet, 1, 15)), std::string::npos);
    // The death in 1910 was at Leeds, which "york" does not match, yet the bar shows it: life
    // dates do not depend on the chosen facts.
    EXPECT_NE(york.find(FormatPersonName(&store.Names, ann, 1, 15) +
                        "{\\fs16   {[b: 1 Jan 1790 d: 1910]}}}\\tab"),
              std::string::npos);
    const auto rows = test::DataRows(york);
    // The five rows are the undated York, 1790, 1820, 1850 and 1905, so rows[2] is the marriage of
    // 1820.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2][1], "Marriage");
    EXPECT_EQ(rows[2][3], "York Minster [Partner: B, Bo [2]]");
    EXPECT_EQ(york.find(GetMsgStr("RTF_FNDATERANGE")), std::string::npos);
    EXPECT_EQ(york.find(GetMsgStr("RTF_FNSUBSTITUTE_BASIC")), std::string::npos);

    // An empty selection gives no text at all, unlike a search of all people that matches nobody,
    // which still gives the title and header row.
    EXPECT_EQ(BuildWhoWhereWhenReport(context, WhoWhereWhenSelectedPeople, "", {}, {}).Text, "");

    // A birth known from a christening shows its life dates with the
    // substitute mark and brings the substitute notes.
    const RecordId dee = b.Woman("Dee", "Dunn");
    b.Fact(dee, 11, DayDate(1801, 1, 1), "York");
    const std::string marked =
        BuildWhoWhereWhenReport(context, WhoWhereWhenSelectedPeople, "york", {}, {{dee}}).Text;
    EXPECT_NE(marked.find("{[b: {\\'B1} 1 Jan 1801]}"), std::string::npos);
    EXPECT_NE(marked.find(GetMsgStr("RTF_FNSUBSTITUTE_BASIC")), std::string::npos);
}

TEST(WhoWhereWhen, ProgressThresholdAndAbort)
{
    test::ReportRun run;
    // The threshold itself is still quiet; one person more opens the progress window. AbortAt
    // therefore has no effect on the first count, which writes all its rows, while the second
    // stops after two rows and adds the incomplete message.
    for (const size_t count : {WhoWhereWhenProgressThreshold, WhoWhereWhenProgressThreshold + 1}) {
        RecordStore store;
        StoreBuilder b(store);
        for (size_t i = 0; i < count; ++i)
            b.Fact(b.Person("P" + std::to_string(i), "Q"), 5, DayDate(1900), "Here");
        test::RecordingProgress progress;
        progress.AbortAt = 2;
        ReportContext context = run.Context(store, &progress);
        const ReportDocument document =
            BuildWhoWhereWhenReport(context, WhoWhereWhenAllPeople, "", {}, {});
        const bool shown = count > WhoWhereWhenProgressThreshold;
        EXPECT_EQ(progress.Starts, shown ? 1 : 0);
        EXPECT_EQ(document.Aborted, shown);
        if (shown) {
            EXPECT_EQ(progress.StartText, "Who/Where/When Report (2001 people)");
            EXPECT_EQ(progress.Texts.front(), "Who/Where/When Report (0 of 2001 people)");
            EXPECT_EQ(test::DataRows(document.Text).size(), 2u);
            EXPECT_NE(document.Text.find(GetMsgStr("MSG_RPT_INCOMPLETE")), std::string::npos);
        } else {
            EXPECT_EQ(test::DataRows(document.Text).size(), count);
        }
    }
}

} // namespace
} // namespace kestrin
