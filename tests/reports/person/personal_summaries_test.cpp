// The Personal Summary runs and the Filiation report: who is summarised, in
// which order, page breaks, progress and the run's own options.

#include "reports/person/family_group_sheet.h"
#include "reports/person/personal_summaries.h"

#include "model/code_tables.h"
#include "reports/framework/report_runner.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrin {
namespace {

// How often each person's summary title appears.
std::map<RecordId, int> Titles(const std::string& rtf)
{
    std::map<RecordId, int> titles;
    // The record id follows this text directly; std::stoul reads its digits and stops at the first
    // other character, so passing the whole rest of the document is enough.
    const std::string_view title = "{\\b Personal Summary ";
    for (size_t at = rtf.find(title); at != std::string::npos; at = rtf.find(title, at + 1))
        ++titles[std::stoul(rtf.substr(at + title.size()))];
    return titles;
}

// Googletest makes a new fixture for each test, so the store starts empty every time and the ids
// and counts expected below depend on the test's own records alone.
class PersonalSummariesTest : public ::testing::Test
{
  protected:
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
};

TEST_F(PersonalSummariesTest, LinesSummariseEachPersonOnceWithPageBreaksBetween)
{
    // Cousins' child: every grandparent is reached twice.
    const RecordId grandpa = b.Man("Gus", "Grey");
    const RecordId grandma = b.Woman("Gwen", "Grey");
    const RecordId top = b.Family(grandpa, grandma);
    const RecordId son = b.Man("Al", "Grey");
    const RecordId daughter = b.Woman("Bea", "Grey");
    b.Child(top, son);
    b.Child(top, daughter);
    const RecordId sonsChild = b.Man("Cy", "Grey");
    b.Child(b.Family(son, b.Woman("Wyn", "Rees")), sonsChild);
    const RecordId daughtersChild = b.Woman("Di", "Lake");
    b.Child(b.Family(b.Man("Hal", "Lake"), daughter), daughtersChild);
    const RecordId kid = b.Person("Kit", "Grey");
    b.Child(b.Family(sonsChild, daughtersChild), kid);
    // A union without a second partner.
    b.Child(b.Family(grandma, 0), b.Person("Eve", "Grey"));

    // With no options set, a list of children can come just from the descendant run itself, which
    // is what the check on the Children heading relies on.
    run.Settings.ReportOptions = 0;
    for (const bool descendants : {false, true}) {
        test::RecordingProgress progress;
        // Upwards from Kit there are nine people: Kit, Cy, Di, Al, Wyn, Hal, Bea, Gus and Gwen.
        // Downwards from Gwen there are ten, partners included: Gwen, Gus, Al, Wyn, Cy, Bea, Hal,
        // Di, Kit and Eve.
        GenPerson* base = store.People.Find(descendants ? grandma : kid);
        const AncDescListPtr line = descendants
                                        ? BuildDescendantLine(store, base, progress, Services())
                                        : BuildAncestorLine(store, base, progress, Services());
        ASSERT_TRUE(line);
        // The line stays owned here and is lent to the report as a plain pointer, so it must live
        // until the text is built.
        ReportContext context = run.Context(store);
        const std::string rtf = BuildLinePersonalSummaries(context, line.get(), descendants).Text;
        const std::map<RecordId, int> titles = Titles(rtf);
        // Ancestors: the child, 4 parents' people and 4 grandparents' ...
        EXPECT_EQ(titles.size(), descendants ? 10u : 9u) << descendants;
        for (const auto& [id, count] : titles)
            EXPECT_EQ(count, 1) << id;
        // Breaks stand between summaries, so ten people give nine; the next check rules out one
        // directly before the footer group.
        EXPECT_EQ(test::Occurrences(rtf, "\\page "), titles.size() - 1);
        EXPECT_EQ(rtf.find("\\page \\par {\\footer"), std::string::npos);
        // Children are listed in a descendant line only; the settings stay.
        EXPECT_EQ(test::Occurrences(rtf, "{\\b Children\\b0}") > 0, descendants);
        EXPECT_EQ(context.Settings.ReportOptions, 0u);
    }
}

// The progress window above fifty subjects; its Abort keeps what was
// written, each with the page break after it.
TEST_F(PersonalSummariesTest, ProgressWindowAboveFiftySubjectsAndAbort)
{
    std::vector<RecordId> people;
    std::vector<RecordId> families;
    for (int i = 0; i < 51; ++i) {
        // Each person also gets a family of their own, so index i names a subject for either
        // report and both can run through the same cases.
        people.push_back(b.Person("P" + std::to_string(i), "Row"));
        families.push_back(b.Family(people.back(), 0));
    }
    const std::string summaries = "Personal Summaries (51 sections)";
    const std::string sheets = "Family Group Sheets (51 sections)";
    const struct
    {
        size_t Count;
        bool Sheets;
        std::string Start;
        std::string First;
        // Minus one means the run is never stopped. Of the breaks expected, a full run has one
        // fewer than its subjects (51 give 50), while a run stopped at 3 has three, as its last
        // subject keeps its break.
        int AbortAt = -1;
        size_t Breaks = 0;
    } cases[] = {
        {50, false, "", "", -1, 49},
        {51, false, summaries, "Personal Summaries (0 of 51 sections)", -1, 50},
        {51, false, summaries, "Personal Summaries (0 of 51 sections)", 3, 3},
        {50, true, "", "", -1, 49},
        {51, true, sheets, "Family Group Sheets (0 of 51 sections)", -1, 50},
        {51, true, sheets, "Family Group Sheets (0 of 51 sections)", 3, 3},
    };
    for (const auto& c : cases) {
        test::RecordingProgress progress;
        progress.AbortAt = c.AbortAt;
        ReportContext context = run.Context(store, &progress);
        const std::vector<RecordId> people_(people.begin(), people.begin() + c.Count);
        const std::vector<RecordId> families_(families.begin(), families.begin() + c.Count);
        const ReportDocument document = c.Sheets ? BuildFamilyGroupSheets(context, families_)
                                                 : BuildSelectedPersonalSummaries(context, people_);
        const std::string what = std::to_string(c.Count) + (c.Sheets ? " sheets" : " summaries") +
                                 ", abort at " + std::to_string(c.AbortAt);
        EXPECT_EQ(progress.Starts, c.Start.empty() ? 0 : 1) << what;
        EXPECT_EQ(progress.StartText, c.Start) << what;
        EXPECT_EQ(progress.Texts.empty() ? std::string() : progress.Texts.front(), c.First) << what;
        EXPECT_EQ(test::Occurrences(document.Text, "\\page "), c.Breaks) << what;
        EXPECT_EQ(document.Aborted, c.AbortAt >= 0) << what;
        if (!c.Sheets && c.AbortAt >= 0) {
            EXPECT_EQ(Titles(document.Text).size(), 3u) << what;
        }
    }
}

TEST_F(PersonalSummariesTest, AllInNameOrderAndTheFiliationList)
{
    // Added out of name order, so sorting by id would fail the check. Ann Grey and ann GREY count
    // as equal, and then the one added earlier goes first.
    const RecordId second = b.Person("Ann", "Grey");
    const RecordId first = b.Person("Zed", "Adams");
    const RecordId third = b.Person("ann", "GREY"); // the same name as the second
    EXPECT_EQ(PeopleByName(store), (std::vector<RecordId>{first, second, third}));

    // This context is used again after the families are added, and the second report has to show
    // them.
    ReportContext context = run.Context(store);
    EXPECT_NE(BuildFiliationReport(context).Text.find("{Nothing to report}"), std::string::npos);

    const RecordId dad = b.Man("Dad", "Grey");
    const RecordId mum = b.Woman("Mum", "Grey");
    const RecordId family = b.Family(dad, mum);
    b.Child(family, second, AdoptedRelation, AdoptedRelation); // listed
    b.Child(family, first);                                    // a birth child only
    b.Child(family, third);
    b.Child(b.Family(b.Man("Foster", "Dad"), 0), third); // two families: listed
    // Zed Adams has one family with birth links and is left out; Dad and Mum have no parents at
    // all. The first Ann is in through adoption, the other through a second family.
    EXPECT_EQ(CollectFiliationPeople(store), (std::vector<RecordId>{second, third}));
    const std::string rtf = BuildFiliationReport(context).Text;
    // One table for each of the two people, running on without page breaks, unlike the summaries.
    EXPECT_EQ(test::Occurrences(rtf, "Summary Parents Table"), 2u);
    EXPECT_EQ(test::Occurrences(rtf, "\\page "), 0u);
    EXPECT_EQ(rtf.find("Nothing to report"), std::string::npos);
}

} // namespace
} // namespace kestrin
