// The pedigree chart: the golden four-generation chart, empty boxes, the
// partners cell, the "more ancestors" mark, continuation charts, the chart
// limit and the per-chart footnotes.

#include "reports/person/pedigree_chart.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/report_documents.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrin {
namespace {

// Tests call either Chart, for one chart and its cells, or Report, for the whole document with
// titles, page breaks and footnotes. Both take a new context from the same run and read the store
// as it is at that moment, so the family tree has to be complete before the call.
class PedigreeChart : public ::testing::Test
{
  protected:
    // The person's parents, made as a couple with the person as child.
    std::pair<RecordId, RecordId> Parents(RecordId child, const std::string& surname)
    {
        // The child's id is part of both names, so parents made for different children can be told
        // apart in a chart.
        const RecordId father = b.Man("F" + std::to_string(child), surname);
        const RecordId mother = b.Woman("M" + std::to_string(child), surname);
        b.Child(b.Family(father, mother), child);
        return {father, mother};
    }
    // Gives everybody of the list both parents, returning the new people
    // fathers first, in Ahnentafel order.
    std::vector<RecordId> NextGeneration(const std::vector<RecordId>& people)
    {
        std::vector<RecordId> parents;
        for (const RecordId person : people) {
            // The person at index i gets parents at 2i and 2i + 1 in the result. After three
            // rounds from one subject the list holds eight people, with number 8 at index 0 and
            // number 15 at index 7.
            const auto [father, mother] = Parents(person, "Gen");
            parents.push_back(father);
            parents.push_back(mother);
        }
        return parents;
    }
    // Without a queue the caller gets the single chart and no list of ancestors to continue with.
    // The notes object belongs to the caller, who can then see whether a substitute fact was
    // shown.
    std::string Chart(RecordId person, PedigreeNotes& notes, PedigreeQueue* queue = nullptr)
    {
        ReportContext context = run.Context(store);
        return BuildPedigreeChart(context, person, notes, queue);
    }
    std::string Report(RecordId person, int mode)
    {
        ReportContext context = run.Context(store);
        return BuildPedigreeReport(context, person, mode).Text;
    }
    // The text cells of the chart's 23 rows (empty for a connector row).
    static std::vector<std::vector<std::string>> RowTexts(const std::string& chart)
    {
        std::vector<std::vector<std::string>> rows;
        size_t at = chart.find("\\trowd");
        while (at != std::string::npos) {
            const size_t next = chart.find("\\trowd", at + 1);
            // A row runs up to the start of the next one. For the last row next is npos, and
            // substr cuts the oversized length at the end of the chart.
            const std::string row = chart.substr(at, next - at);
            std::vector<std::string> texts;
            for (size_t cell = row.find("\\fs16 {"); cell != std::string::npos;
                 cell = row.find("\\fs16 {", cell + 1)) {
                // The opening pattern is 7 characters long, hence the offsets. The search wants
                // the closing brace together with the cell end, so braces inside the text do not
                // stop it: a cell that ends with the "More ancestors" group keeps that group's own
                // brace.
                const size_t close = row.find("}\\cell\n", cell);
                texts.push_back(row.substr(cell + 7, close - cell - 7));
            }
            rows.push_back(texts);
            at = next;
        }
        return rows;
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
};

TEST_F(PedigreeChart, TemplatesDrawTheGridOfTheChart)
{
    const auto& templates = PedigreeRowTemplates();
    // Row 0 has an empty cell up to 5210 and then a box with four borders up to 9630, which holds
    // the single placeholder for great-grandparent 8.
    EXPECT_EQ(
        templates[0],
        "\\trowd\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28\\trpaddfr3"
        "\\trpaddr28\n\\cellx5210\n\\clbrdrt\\brdrs\\brdrw20\\brdrcf1\\clbrdrb\\brdrs\\brdrw20"
        "\\brdrcf1\\clbrdrl\\brdrs\\brdrw20\\brdrcf1\\clbrdrr\\brdrs\\brdrw20\\brdrcf1"
        "\\cellx9630\n\\pard\\intbl\\fs16 \\cell\n\\pard\\intbl\\fs16 {%s}\\cell\n\\row\n");
    EXPECT_NE(templates[10].find("\\trpaddr400\n"), std::string::npos);
    // The number of placeholders must agree with the number of texts filled in. Row 10 has two
    // text cells, while row 7 is a connector with none.
    EXPECT_EQ(Count(templates[10], "%s"), 2u);
    EXPECT_EQ(Count(templates[7], "%s"), 0u);
    EXPECT_EQ(Count(templates[6], "\\clbrdrr\\brdrs\\brdrw20\\brdrcf1\\brdrcf1"), 2u);
}

// Four generations with vital facts, a substituted birth and two partner
// families: the whole document stays byte for byte the same
// (KESTRIN_UPDATE_GOLDEN=1 rewrites the file; review the diff).
TEST_F(PedigreeChart, GoldenFourGenerationDocument)
{
    const RecordId subject = b.Man("Sam", "Gen");
    b.Fact(subject, 5, DayDate(1950, 5, 1), "Leeds");
    std::vector<RecordId> generation{subject};
    // Three rounds add 2, 4 and 8 ancestors, so with the subject 15 boxes are filled.
    for (int g = 1; g <= 3; ++g)
        generation = NextGeneration(generation);
    b.Fact(generation[0], 11, DayDate(1851)); // a christening for the birth
    b.Fact(generation[7], 17, DayDate(1920, 1, 2));
    const RecordId wife = b.Woman("Wendy", "Wed");
    b.FamilyFact(b.Family(subject, wife), 6, DayDate(1975, 6, 7));
    // A second family without a partner brings the "Undefined partner" text into the golden
    // document.
    b.Family(subject, 0);
    store.Header.DBInfo = "Gen tree";
    store.Header.Researcher = "Jo";
    const std::string rtf = Report(subject, PedigreeSingleChart);
    // Checked before the golden file is touched, because a run that rewrites the file makes no
    // comparison.
    test::ExpectWellFormedRtf(rtf, "golden");
    const auto golden = test::ReportGoldenFile("person", "pedigree_chart");
    if (std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr)
        test::WriteWholeFile(golden, rtf);
    else
        EXPECT_EQ(rtf, test::ReadWholeFile(golden));
}

TEST_F(PedigreeChart, UnknownAncestorsLeaveEmptyBoxesOnTheirRows)
{
    const RecordId subject = b.Man("Sam", "Gen");
    const auto [father, mother] = Parents(subject, "Gen");
    Parents(mother, "Mum"); // 6 and 7; the father's side stays unknown
    PedigreeNotes notes;
    const std::string chart = Chart(subject, notes);
    const auto rows = RowTexts(chart);
    ASSERT_EQ(rows.size(), 23u);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int n = PedigreeRowNumbers[r];
        // The subject has both parents, and so does the mother, whose own parents have the numbers
        // 2 x 3 = 6 and 2 x 3 + 1 = 7. Zero marks a connector row.
        const bool known = n == 1 || n == 2 || n == 3 || n == 6 || n == 7;
        if (n == 0) {
            EXPECT_TRUE(rows[r].empty()) << r;
            continue;
        }
        // Has to stop the test here, since back() on an empty vector is undefined. The box is the
        // last text cell of its row; in a row with a partners cell that cell comes before it.
        ASSERT_FALSE(rows[r].empty()) << r;
        EXPECT_EQ(rows[r].back().empty(), !known) << r << " " << rows[r].back();
        // Every box is drawn, known or not.
        EXPECT_NE(chart.find("\\trowd"), std::string::npos);
    }
    // A top border is drawn once for each box: 1 + 2 + 4 + 8 = 15, although only five people are
    // known.
    EXPECT_EQ(Count(chart, "\\clbrdrt\\brdrs\\brdrw20"), 15u);
    // Report Setup includes ids by default.
    EXPECT_EQ(rows[5].back(), FormatPersonName(&store.Names, father, 1, 15));
    EXPECT_FALSE(notes.Any());
    PedigreeNotes none;
    // An unknown person gives no chart at all, not a grid of empty boxes.
    EXPECT_EQ(Chart(999, none), "");
}

TEST_F(PedigreeChart, PartnersCellNamesEachFamilyByUnionDate)
{
    // The at sign stands for the wife's formatted name, which contains her id and is therefore not
    // known until the case has created her.
    struct Case
    {
        const char* what;
        int families; // 0 none; 1 a partner with a marriage; 2 also one without partner
        bool undated;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no families", 0, false, ""},
        {"dated marriage", 1, false, "@ (m:1975)"},
        {"undated marriage", 1, true, "@"},
        {"missing partner", 2, false, "Undefined partner;\\line\n@ (m:1975)"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store, or the families of the case before would still be
        // there. The builder keeps working because it refers to the same store object.
        store.Clear();
        const RecordId subject = b.Man("Sam", "Gen");
        std::string expected = c.expected;
        if (c.families >= 1) {
            const RecordId wife = b.Woman("Wendy", "Wed");
            expected.replace(expected.find('@'), 1, FormatPersonName(&store.Names, wife, 1, 14));
            const RecordId family = b.Family(subject, wife);
            if (!c.undated)
                b.FamilyFact(family, 6, DayDate(1975));
        }
        // This family has no union date. It is made last but expected first, so undated families
        // come before dated ones.
        if (c.families == 2)
            b.Family(subject, 0);
        PedigreeNotes notes;
        const auto rows = RowTexts(Chart(subject, notes));
        ASSERT_EQ(rows.size(), 23u) << c.what;
        EXPECT_EQ(rows[12].front(), expected) << c.what;
        // Row 10 has a first text cell as well. It must stay empty, so that the partners appear in
        // row 12 and nowhere above it.
        EXPECT_EQ(rows[10].front(), "") << c.what;
    }
}

TEST_F(PedigreeChart, MoreAncestorsMarkAndContinuationCharts)
{
    const RecordId subject = b.Man("Sam", "Gen");
    std::vector<RecordId> generation{subject};
    for (int g = 1; g <= 3; ++g)
        generation = NextGeneration(generation);
    // Great-grandparents 8 and 15 have parents; 8's father is also 15's
    // father, so 8's chart comes once and 15's too, each queued once.
    const auto [sharedFather, mother8] = Parents(generation[0], "Top");
    const RecordId mother15 = b.Woman("Other", "Top");
    b.Child(b.Family(sharedFather, mother15), generation[7]);

    PedigreeNotes notes;
    const auto rows = RowTexts(Chart(subject, notes));
    const std::string mark = "{ [\\i More ancestors...\\i0 ]}";
    EXPECT_NE(rows[0].back().find(mark), std::string::npos);
    EXPECT_NE(rows[22].back().find(mark), std::string::npos);
    EXPECT_EQ(rows[4].back().find(mark), std::string::npos);

    const std::string single = Report(subject, PedigreeSingleChart);
    // A single chart marks both ancestors who have parents but does not follow them, so there is
    // one title and no page break.
    EXPECT_EQ(Count(single, "Pedigree Chart for"), 1u);
    EXPECT_EQ(Count(single, mark), 2u);
    EXPECT_EQ(Count(single, "\\page "), 0u);

    const std::string full = Report(subject, PedigreeFullAncestry);
    // The subject's chart queues 8 and 15, which makes three charts with two page breaks between
    // them.
    EXPECT_EQ(Count(full, "Pedigree Chart for"), 3u);
    EXPECT_EQ(Count(full, "\\page "), 2u);
    const size_t second = full.find("Pedigree Chart for", full.find("Pedigree Chart for") + 1);
    // The title is 18 characters and a blank, so the name starts at offset 19. This proves that
    // the second chart is that of number 8.
    EXPECT_EQ(full.find(FormatPersonName(&store.Names, generation[0], 1, 6), second), second + 19);
    test::ExpectWellFormedRtf(full, "full ancestry");
}

TEST_F(PedigreeChart, FullAncestryStopsAtTheChartLimitWithOneMessage)
{
    // A line of fathers: each chart queues its great-grandfather's chart.
    std::vector<RecordId> line{b.Man("Son", "Line")};
    // A chart covers four generations and the next one starts at the great-grandfather, three
    // steps up, so 300 charts need about 900 fathers. The 10 extra ones keep the line going beyond
    // the last chart: it is the limit that ends the run and not a lack of ancestors.
    for (int i = 0; i < 3 * PedigreeChartLimit + 10; ++i) {
        const RecordId father = b.Man("Dad" + std::to_string(i), "Line");
        b.Child(b.Family(father, 0), line.back());
        line.push_back(father);
    }
    ScriptedMessages messages;
    // Must be installed before the report runs, so that the message is recorded here.
    run.Services.Use(messages);
    const std::string rtf = Report(line.front(), PedigreeFullAncestry);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Kind, MkInformation);
    EXPECT_EQ(messages.LastText(),
              "The pedigree for the current person\nhas been limited to 300 charts (pages).");
    EXPECT_EQ(Count(rtf, "Pedigree Chart for"), size_t{PedigreeChartLimit});
    // The page break after the last chart stays.
    EXPECT_EQ(Count(rtf, "\\page "), size_t{PedigreeChartLimit});
    test::ExpectWellFormedRtf(rtf, "limited");
}

TEST_F(PedigreeChart, FootnotesBelongToTheChartThatShowedTheSubstitute)
{
    const RecordId subject = b.Man("Sam", "Gen");
    b.Fact(subject, 11, DayDate(1950)); // christening for the birth
    std::vector<RecordId> generation{subject};
    for (int g = 1; g <= 3; ++g)
        generation = NextGeneration(generation);
    // The father of number 8 is not on the first chart. He first appears on the continuation chart
    // headed by 8, so his substitute date belongs to that chart's footnotes.
    const RecordId top = Parents(generation[0], "Top").first;
    b.Fact(top, 7, DayDate(1800)); // burial for the death
    const RecordId family = b.Family(subject, b.Woman("Wendy", "Wed"));
    // A real marriage needs no substitute, so the marriage footnote must be missing although the
    // chart shows a union date.
    b.FamilyFact(family, 6, DayDate(1975));

    const std::string full = Report(subject, PedigreeFullAncestry);
    const size_t second = full.find("Pedigree Chart for", full.find("Pedigree Chart for") + 1);
    // Stops the test if there is no second chart, because substr with npos as its start would
    // throw.
    ASSERT_NE(second, std::string::npos);
    const std::string first = full.substr(0, second);
    const std::string next = full.substr(second);
    const std::string birthNote = GetMsgStr("RTF_FNSUBSTITUTE_BIRTH");
    const std::string deathNote = GetMsgStr("RTF_FNSUBSTITUTE_DEATH");
    EXPECT_EQ(Count(first, GetMsgStr("RTF_FNSUBSTITUTE_BASIC")), 1u);
    EXPECT_EQ(Count(first, birthNote), 1u);
    EXPECT_EQ(Count(first, deathNote), 0u);
    EXPECT_EQ(Count(first, GetMsgStr("RTF_FNSUBSTITUTE_MARRY")), 0u);
    // The subject with the christening date is not on the second chart, so a birth note here would
    // mean that notes had been carried over from the first.
    EXPECT_EQ(Count(next, birthNote), 0u);
    EXPECT_EQ(Count(next, deathNote), 1u);
}

} // namespace
} // namespace kestrin
