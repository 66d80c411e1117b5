// The progeny chart: numbering by generation, people met twice, child
// labels, footnotes, generation limits, narrative sources and progress.

#include "reports/person/progeny_report.h"

#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <regex>

namespace kestrin {
namespace {

// The entry numbers of a chart in document order.
// Adam and Eve have Bob, Cat and the adopted Dan (who has a child of his
// own); Bob's son Carl marries Cat's daughter Dora, whose son Ed has Fay;
// Bob's son Cid has 53 children without a partner.
class ProgenyReport : public ::testing::Test
{
  protected:
    ProgenyReport()
    {
        run.Settings.ReportOptions = RptStoredChildOrder;
        adam = b.Man("Adam", "First");
        b.Fact(adam, 5, DayDate(1850));
        const RecordId eve = b.Woman("Eve", "Rib");
        const RecordId f1 = b.Family(adam, eve);
        b.FamilyFact(f1, 6, DayDate(1875), "Eden");
        bob = b.Man("Bob", "First");
        b.Child(f1, bob);
        const RecordId cat = b.Woman("Cat", "First");
        b.Child(f1, cat);
        const RecordId dan = b.Man("Dan", "First");
        b.Child(f1, dan, AdoptedRelation, AdoptedRelation);
        b.Child(b.Family(dan, 0), b.Person("Dee", "First"));
        const RecordId carl = b.Man("Carl", "First");
        const RecordId cid = b.Man("Cid", "First");
        const RecordId f2 = b.Family(bob, b.Woman("Bea", "Other"));
        b.Child(f2, carl);
        b.Child(f2, cid);
        const RecordId dora = b.Woman("Dora", "Cal");
        b.Child(b.Family(b.Man("Cal", "Cal"), cat), dora);
        const RecordId ed = b.Man("Ed", "First");
        b.Child(b.Family(carl, dora), ed);
        b.Child(b.Family(ed, 0), b.Woman("Fay", "First"));
        const RecordId big = b.Family(cid, 0);
        for (int i = 1; i <= 53; ++i)
            b.Child(big, b.Person("K" + std::to_string(i), "First"));
    }

    std::string Chart(RecordId person, int generations, bool narrative,
                      test::RecordingProgress* progress = nullptr)
    {
        ReportContext context = run.Context(store, progress);
        return BuildProgenyReport(context, person, generations, narrative).Text;
    }

    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
    RecordId adam = 0;
    RecordId bob = 0;
};

TEST_F(ProgenyReport, NumbersLabelsAndFootnotes)
{
    const std::string rtf = Chart(adam, 0, false);
    // Ed is met through Carl (7) and again through Dora (61): he keeps 61,
    // and his entry is written once. Dora, also Carl's partner, is written
    // at her partner entry beside Carl, before Cid.
    EXPECT_EQ(test::EntryNumbers(rtf), (std::vector<int>{1, 2, 3, 4, 6, 5, 61}));
    for (const char* heading :
         {" Generation I ", " Generation II ", " Generation III ", " Generation IV "})
        EXPECT_EQ(test::Occurrences(rtf, std::string("{\\tab ") + heading + "\\tab }"), 1u)
            << heading;
    EXPECT_EQ(rtf.find(" Generation V "), std::string::npos);
    // Children with entries of their own get "+"; the adopted child 0 and
    // the relation sentence with the footnote mark.
    EXPECT_NE(rtf.find("{\\tab +2.a\\tab {"), std::string::npos);
    EXPECT_NE(rtf.find("{\\tab 0.c\\tab {"), std::string::npos);
    EXPECT_NE(rtf.find(" Dan was adopted by both parents. \\i See also footnote.\\i0 }"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("{\\tab +61.a\\tab {"), std::string::npos);
    // 53 children: a to z, A to Z, then aa.
    EXPECT_NE(rtf.find("{\\tab 8.a\\tab {"), std::string::npos);
    EXPECT_NE(rtf.find("{\\tab 34.A\\tab {"), std::string::npos);
    EXPECT_NE(rtf.find("{\\tab 59.Z\\tab {"), std::string::npos);
    EXPECT_NE(rtf.find("{\\tab 60.aa\\tab {"), std::string::npos);
    // A family without partner; a partner's parents and the union digest.
    EXPECT_NE(rtf.find("{\\tab Partner:\\tab {Undefined. }}"), std::string::npos);
    EXPECT_NE(rtf.find("Daughter of {{Cal, Cal}} & {{First, Cat}}. "), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\ul Marriage\\ul0 : 1875, Eden"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find(RtfText("RTF_FNNOTBIOLOGICAL")), std::string::npos);
    EXPECT_EQ(rtf.find("limited to a maximum"), std::string::npos);
    EXPECT_EQ(rtf.find("Source References"), std::string::npos);
}

TEST_F(ProgenyReport, LabelsPastTheAlphabet)
{
    const std::pair<size_t, const char*> cases[] = {{1, "a"},   {26, "z"},   {27, "A"},
                                                    {52, "Z"},  {53, "aa"},  {78, "az"},
                                                    {79, "ba"}, {728, "zz"}, {729, "aaa"}};
    for (const auto& [position, letters] : cases)
        EXPECT_EQ(ProgenyChildLetters(position), letters) << position;
}

TEST_F(ProgenyReport, GenerationLimits)
{
    struct Case
    {
        int generations;
        std::vector<int> entries;
        int footnote; // generations named by the truncation note, 0 none
    };
    const Case cases[] = {
        {1, {1, 2, 3}, 2},
        {2, {1, 2, 3, 4, 6, 5}, 3},
        {4, {1, 2, 3, 4, 6, 5, 61}, 4},
        {5, {1, 2, 3, 4, 6, 5, 61}, 0},
        {0, {1, 2, 3, 4, 6, 5, 61}, 0},
        {99, {1, 2, 3, 4, 6, 5, 61}, 0},
    };
    for (const Case& c : cases) {
        const std::string rtf = Chart(adam, c.generations, false);
        EXPECT_EQ(test::EntryNumbers(rtf), c.entries) << c.generations;
        const size_t note = rtf.find("limited to a maximum of ");
        if (c.footnote == 0) {
            EXPECT_EQ(note, std::string::npos) << c.generations;
            continue;
        }
        EXPECT_NE(rtf.find("limited to a maximum of " + std::to_string(c.footnote) +
                           " generations. Last-generation"),
                  std::string::npos)
            << c.generations;
    }
    // With one generation Bob's children have number 0, no "+" and, as
    // birth children, no footnote mark.
    const std::string limited = Chart(adam, 1, false);
    const size_t carl = limited.find("{\\tab 0.a\\tab {{{\\b First\\b0 , Carl");
    ASSERT_NE(carl, std::string::npos) << limited;
    const std::string line = limited.substr(carl, limited.find("\\par", carl) - carl);
    EXPECT_EQ(line.find("footnote"), std::string::npos) << line;
}

TEST_F(ProgenyReport, NarrativeStyleAndSourceReferences)
{
    const RecordId source = b.Source("Family {Bible}");
    store.People.Find(adam)->SourceID = source;
    const std::string mark = "{\\super{\\~S" + std::to_string(source) + "}}";

    run.Settings.ReportOptions = RptStoredChildOrder | RptSourceRefsInNarrative;
    const std::string narrative = Chart(adam, 0, true);
    EXPECT_NE(narrative.find("{1\\tab {{{Adam \\b First\\b0 }}" + mark + " was born in 1850.}}"),
              std::string::npos)
        << narrative;
    EXPECT_NE(narrative.find("Eve and Adam were married in 1875 in Eden. They had three "
                             "children\\~-}}"),
              std::string::npos)
        << narrative;
    EXPECT_NE(narrative.find("{\\ul Source References\\ul0 }\\par\n"), std::string::npos);
    EXPECT_NE(narrative.find("{S" + std::to_string(source) + ".\\tab }{Family \\{Bible\\}}"),
              std::string::npos);
    EXPECT_NE(narrative.find("They had 1 child\\~-"), std::string::npos);
    EXPECT_NE(narrative.find("{\\tab +2.a\\tab {{{Bob \\b First\\b0 }}.}}"), std::string::npos)
        << "brief form for a child with an entry";
    EXPECT_EQ(test::EntryNumbers(narrative), test::EntryNumbers(Chart(adam, 0, false)));

    // No marks without the option, and never in the concise style.
    EXPECT_EQ(Chart(adam, 0, false).find("Source References"), std::string::npos);
    run.Settings.ReportOptions = RptStoredChildOrder;
    const std::string plain = Chart(adam, 0, true);
    EXPECT_EQ(plain.find("\\super"), std::string::npos);
    EXPECT_EQ(plain.find("Source References"), std::string::npos);
}

TEST_F(ProgenyReport, WithoutProgeny)
{
    for (const RecordId person :
         {store.People.Find(bob) ? RecordId{999999} : RecordId{0}, b.Person("Solo", "Nobody")}) {
        const std::string rtf = Chart(person, 0, false);
        EXPECT_NE(rtf.find("\\pard\\plain\\fs18\nNo progeny recorded\\pard\\plain\\fs20\n"),
                  std::string::npos)
            << rtf;
        EXPECT_EQ(rtf.substr(rtf.size() - 2), "}\n");
    }
}

// The progress window shows above 200 list entries.
TEST_F(ProgenyReport, ProgressThreshold)
{
    for (const size_t entries : {size_t{200}, size_t{201}}) {
        RecordStore many;
        StoreBuilder add(many);
        const RecordId top = add.Person("Top", "P");
        const RecordId family = add.Family(top, 0);
        // The person, the empty partner entry and the children.
        for (size_t i = 0; i + 2 < entries; ++i)
            add.Child(family, add.Person("C" + std::to_string(i), "P"));
        test::RecordingProgress progress;
        ReportContext context = run.Context(many, &progress);
        BuildProgenyReport(context, top, 0, false);
        EXPECT_EQ(progress.Starts, entries > 200 ? 1 : 0) << entries;
    }
}

} // namespace
} // namespace kestrin
