// The Ahnentafel chart: numbers, generation headings, union facts on
// fathers' paragraphs, a couple reached twice, limits and the progress
// window.

#include "reports/person/ahnentafel_report.h"

#include "support/report_checks.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <deque>
#include <regex>

namespace kestrin {
namespace {

// The paragraph of an ancestor number.
std::string Paragraph(const std::string& rtf, int number)
{
    // The search text holds the whole opening of an entry, from the hanging indent to the tab
    // after the number. Asking for 1 therefore can't stop at 10 or 13, whose digits go on before
    // the tab.
    const size_t at = rtf.find("\\li500\\fi-500{" + std::to_string(number) + "\\tab");
    // A number that isn't in the chart gives an empty string. A check that some text is absent
    // passes on that too, so tests pair such checks with the list of entry numbers.
    if (at == std::string::npos)
        return {};
    // The end is searched from the start of the paragraph, and the difference is the length to
    // copy. With no closing mark after it, the length becomes huge and substr takes the rest of
    // the text.
    return rtf.substr(at, rtf.find("\\par \\pard", at) - at);
}

// Sam's parents Fred and Mia are cousins: Fred's mother Gia and Mia's
// father Hal are children of Old and Ola. Mia has no recorded mother.
class AhnentafelReport : public ::testing::Test
{
  protected:
    // A father has twice his child's number and a mother one more. Sam is 1, Fred 2, Mia 3, Gus 4,
    // Gia 5 and Hal 6. Old and Ola are 10 and 11 through Gia, and 12 and 13 through Hal.
    AhnentafelReport()
    {
        // The assignment replaces the whole option set, so ids and index entries are off. The
        // exact paragraphs compared below depend on that.
        run.Settings.ReportOptions = RptStoredChildOrder;
        const RecordId old = b.Man("Old", "Root");
        const RecordId ola = b.Woman("Ola", "Root");
        const RecordId roots = b.Family(old, ola);
        // Fact type 6 on a family is what the concise chart prints as Marriage. The year 1840
        // occurs nowhere else in the tree, so finding it in a paragraph proves that this union was
        // written there.
        b.FamilyFact(roots, 6, DayDate(1840), "Bath");
        const RecordId gus = b.Man("Gus", "Gray");
        const RecordId gia = b.Woman("Gia", "Root");
        const RecordId hal = b.Man("Hal", "Root");
        b.Child(roots, gia);
        b.Child(roots, hal);
        fred = b.Man("Fred", "Gray");
        b.Fact(fred, 5, DayDate(1875, 5, 1), "York");
        const RecordId grays = b.Family(gus, gia);
        b.FamilyFact(grays, 6, DayDate(1870));
        b.Child(grays, fred);
        const RecordId mia = b.Woman("Mia", "Root");
        // The partner id 0 leaves the mother's side empty, so number 7 and everything above it is
        // missing from the chart.
        b.Child(b.Family(hal, 0), mia);
        sam = b.Man("Sam", "Gray");
        parents = b.Family(fred, mia);
        b.FamilyFact(parents, 6, DayDate(1900));
        b.Child(parents, sam);
    }

    // Each call makes a new context from the fixture's run, so a test can change run.Settings
    // first and then build.
    std::string Chart(RecordId person, int generations, bool narrative,
                      test::RecordingProgress* progress = nullptr)
    {
        ReportContext context = run.Context(store, progress);
        return BuildAhnentafelReport(context, person, generations, narrative).Text;
    }

    test::ReportRun run;
    RecordStore store;
    // Members are constructed in the order of their declaration, so the store has to stand above
    // the builder that is given it.
    StoreBuilder b{store};
    RecordId fred = 0;
    RecordId sam = 0;
    RecordId parents = 0;
};

TEST_F(AhnentafelReport, NumbersHeadingsAndUnionFacts)
{
    // The numbering, the headings and the placing of union facts have to be the same in both
    // styles; only the wording of the marriage differs.
    for (const bool narrative : {false, true}) {
        const std::string rtf = Chart(sam, 0, narrative);
        // Gaps stay open: after 6 comes 10, because Mia's mother (7) and the parents of Gus (8 and
        // 9) are not recorded.
        EXPECT_EQ(test::EntryNumbers(rtf), (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 11, 12, 13}));
        std::vector<size_t> headings;
        for (const char* heading : {" Generation I ", " Generation II (Parents) ",
                                    " Generation III (Grandparents) ", " Generation IV "})
            headings.push_back(rtf.find(std::string("{\\tab ") + heading + "\\tab }"));
        // A heading that isn't found gives npos, the largest size_t. Sorted positions with a last
        // one other than npos therefore prove that all four were found, and in order.
        EXPECT_TRUE(std::is_sorted(headings.begin(), headings.end()) &&
                    headings.back() != std::string::npos)
            << rtf;
        EXPECT_LT(headings[1], rtf.find("\\li500\\fi-500{2\\tab"));
        // The couple reached twice is written twice, each father with the
        // union; Hal, whose next number is no partner, without.
        const std::string marriage = narrative ? "were married in 1840 in Bath" : "1840, Bath";
        // Old is 10 as the father of 5 and 12 as the father of 6, and the union has to appear
        // under both numbers.
        EXPECT_NE(Paragraph(rtf, 10).find(marriage), std::string::npos) << Paragraph(rtf, 10);
        EXPECT_NE(Paragraph(rtf, 12).find(marriage), std::string::npos);
        EXPECT_EQ(Paragraph(rtf, 11).find("1840"), std::string::npos);
        EXPECT_EQ(Paragraph(rtf, 6).find("1840"), std::string::npos);
        EXPECT_NE(Paragraph(rtf, 2).find("1900"), std::string::npos);
        EXPECT_EQ(Paragraph(rtf, 3).find("1900"), std::string::npos);
        // Zero asks for all generations, and this tree ends long before the built-in limit, so no
        // note may appear.
        EXPECT_EQ(rtf.find("limited to a maximum"), std::string::npos);
    }
    // The whole paragraph is compared, which also fixes the order: the name, the person's own
    // facts, then the union with the next number.
    EXPECT_EQ(Paragraph(Chart(sam, 0, false), 2),
              "\\li500\\fi-500{2\\tab {{{\\b Gray\\b0 , Fred}}. Birth: 1 May 1875, York. \\ul "
              "Marriage\\ul0 : 1900. }}");
    EXPECT_EQ(Paragraph(Chart(sam, 0, true), 2),
              "\\li500\\fi-500{2\\tab {{{Fred \\b Gray\\b0 }} was born on 1 May 1875 in York. Fred "
              "and Mia were married in 1900.}}");
}

TEST_F(AhnentafelReport, GenerationLimits)
{
    struct Case
    {
        // Zero asks for all generations.
        int generations;
        std::vector<int> entries;
        int footnote; // generations named by the limit note, 0 none
    };
    // The tree has four generations. A limit of 4 already shows all ten entries and still brings
    // the note, while 5 does not: the note depends on reaching the limit, not on people being left
    // out.
    const Case cases[] = {
        {1, {1}, 1},
        {2, {1, 2, 3}, 2},
        {3, {1, 2, 3, 4, 5, 6}, 3},
        {4, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}, 4},
        {5, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}, 0},
        {0, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}, 0},
        {25, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}, 0},
        {99, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}, 0},
    };
    for (const Case& c : cases) {
        const std::string rtf = Chart(sam, c.generations, false);
        EXPECT_EQ(test::EntryNumbers(rtf), c.entries) << c.generations;
        // Where no note is expected, only its beginning is searched for, so a note naming any
        // number fails the case.
        const std::string note = c.footnote == 0 ? "limited to a maximum"
                                                 : "limited to a maximum of " +
                                                       std::to_string(c.footnote) + " generations.";
        EXPECT_EQ(rtf.find(note) != std::string::npos, c.footnote != 0) << c.generations;
    }
}

// A line of 25 generations above a person: all asked for gives 24 of them
// and the note naming 25.
TEST_F(AhnentafelReport, AllGenerationsStopAtTwentyFour)
{
    // The line gets a store of its own, which keeps the fixture's family out of the entry count.
    RecordStore line;
    StoreBuilder add(line);
    const RecordId base = add.Man("G", "0");
    RecordId child = base;
    for (int g = 1; g <= 25; ++g) {
        // The surname is the generation's number above the base person, so the bold surname in the
        // chart tells how far the walk got.
        const RecordId father = add.Man("G", std::to_string(g));
        add.Child(add.Family(father, 0), child);
        child = father;
    }
    ReportContext context = run.Context(line);
    const std::string rtf = BuildAhnentafelReport(context, base, 0, false).Text;
    // These are the base person and 24 fathers. The note's 25 counts the base person's generation
    // as well.
    EXPECT_EQ(test::EntryNumbers(rtf).size(), 25u);
    EXPECT_NE(rtf.find("{\\b 24\\b0 , G}"), std::string::npos);
    EXPECT_EQ(rtf.find("{\\b 25\\b0 , G}"), std::string::npos);
    EXPECT_NE(rtf.find("limited to a maximum of 25 generations."), std::string::npos);
}

// Two narrative charts in a row, the first for a person without ancestors:
// each begins with its own first heading. A missing person gives nothing.
TEST_F(AhnentafelReport, RunsInARowAndMissingPerson)
{
    const RecordId alone = b.Person("Al", "One");
    const std::string first = Chart(alone, 0, true);
    EXPECT_EQ(test::EntryNumbers(first), std::vector<int>{1});
    for (const std::string& rtf : {first, Chart(sam, 0, true)})
        EXPECT_NE(rtf.find("{\\tab  Generation I \\tab }"), std::string::npos);
    // Building the same chart twice has to give equal text, so nothing an earlier run leaves
    // behind may show in a later one.
    EXPECT_EQ(Chart(sam, 0, true), Chart(sam, 0, true));
    ReportContext context = run.Context(store);
    EXPECT_TRUE(BuildAhnentafelReport(context, 999999, 0, false).Text.empty());
}

TEST_F(AhnentafelReport, IdsAndIndexEntries)
{
    // The fixture's options are replaced before the charts are built, with ids and word processor
    // index entries added.
    run.Settings.ReportOptions = RptStoredChildOrder | RptIncludeIds | RptWordProcessorIndex;
    const std::string concise = Paragraph(Chart(sam, 0, false), 2);
    EXPECT_NE(concise.find("[" + std::to_string(fred) + "]"), std::string::npos) << concise;
    EXPECT_NE(concise.find("\\xe"), std::string::npos) << concise;
    // The family's id follows the union facts and ends the paragraph, hence the closing braces in
    // the searched text.
    EXPECT_NE(concise.find("[FID:\\~" + std::to_string(parents) + "]}}"), std::string::npos)
        << concise;
    const std::string narrative = Paragraph(Chart(sam, 0, true), 2);
    EXPECT_NE(narrative.find(" [FID:\\~" + std::to_string(parents) + "]}}"), std::string::npos)
        << narrative;
}

// The window shows above 500 ancestors.
TEST_F(AhnentafelReport, ProgressThreshold)
{
    // The two counts lie on either side of the limit: 500 has to stay quiet and 501 has to show
    // the window once.
    for (const size_t ancestors : {size_t{500}, size_t{501}}) {
        RecordStore tree;
        StoreBuilder add(tree);
        const RecordId base = add.Person("B", "0");
        // The queue fills the tree generation by generation. Eight full generations hold 2 + 4 +
        // ... + 256 = 510 ancestors, so even 501 stay far below the generation limit and all of
        // them are charted.
        std::deque<RecordId> open{base};
        size_t added = 0;
        while (added < ancestors) {
            const RecordId child = open.front();
            open.pop_front();
            const RecordId father = add.Man("F", std::to_string(added));
            RecordId mother = 0;
            // The count is tested again after the father, so an odd total ends exactly: with 501,
            // the last round adds one father and leaves the mother at 0.
            if (++added < ancestors) {
                mother = add.Woman("M", std::to_string(added));
                ++added;
            }
            add.Child(add.Family(father, mother), child);
            open.push_back(father);
            // A missing mother must not enter the queue, or the id 0 would later be taken as a
            // child.
            if (mother != 0)
                open.push_back(mother);
        }
        test::RecordingProgress progress;
        ReportContext context = run.Context(tree, &progress);
        const std::string rtf = BuildAhnentafelReport(context, base, 0, false).Text;
        // The base person has an entry too, which makes one more than the ancestors.
        EXPECT_EQ(test::EntryNumbers(rtf).size(), ancestors + 1);
        EXPECT_EQ(progress.Starts, ancestors > 500 ? 1 : 0) << ancestors;
    }
}

} // namespace
} // namespace kestrin
