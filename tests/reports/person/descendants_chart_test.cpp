// The descendants chart: rows, partners, indentation, orientation and the
// generation limit.

#include "reports/person/descendants_chart.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The tests build families in the store, run the chart and read its table back as rows of an
// indentation and a text.
class DescendantsChart : public ::testing::Test
{
  protected:
    std::string Chart(RecordId person, test::RecordingProgress* progress = nullptr)
    {
        ReportContext context = run.Context(store, progress);
        return BuildDescendantsChartReport(context, person).Text;
    }
    // A row's text cell (the last) and its number of indentation cells.
    struct Row
    {
        size_t indent;
        std::string text;
    };
    // Each generation down puts one more empty cell before the text, so a row of two cells has the
    // indentation 1.
    std::vector<Row> Rows(const std::string& rtf)
    {
        std::vector<Row> rows;
        for (const auto& cells : test::DataRows(rtf)) {
            if (!cells.empty())
                rows.push_back({cells.size() - 1, cells.back()});
        }
        // The table has to hold at least the closing row, even for a missing person, since
        // pop_back needs an element to remove.
        rows.pop_back(); // the closing row
        return rows;
    }
    std::string Name(RecordId id, uint16_t options = 15)
    {
        return FormatPersonName(&store.Names, id, 1, options);
    }

    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
};

// Dad has two marriages. The first wife shares his row, and the second gets a row that repeats
// him, with her child below it.
TEST_F(DescendantsChart, RowsJoinTheFirstPartnerAndGiveOthersRowsOfTheirOwn)
{
    const RecordId dad = b.Man("Dad", "Grey");
    b.Fact(dad, 5, DayDate(1900));
    b.Fact(dad, 17, DayDate(1970));
    const RecordId mum = b.Woman("Mum", "Grey");
    const RecordId second = b.Woman("Sue", "Blue");
    const RecordId kid1 = b.Person("Ann", "Grey");
    // A person without a name still needs a row, with the text Unnamed.
    const RecordId kid2 = b.Nameless();
    const RecordId kid3 = b.Person("Cy", "Blue");
    const RecordId first = b.Family(dad, mum);
    b.FamilyFact(first, 6, DayDate(1920));
    b.Child(first, kid1);
    b.Child(first, kid2);
    const RecordId later = b.Family(dad, second);
    b.FamilyFact(later, 6, DayDate(1940));
    b.Child(later, kid3);
    // A family without a second partner is still shown, as an undefined partner on Ann's row.
    b.Family(kid1, 0); // no other partner

    const std::string rtf = Chart(dad);
    const auto rows = Rows(rtf);
    ASSERT_EQ(rows.size(), 5u) << rtf;
    EXPECT_EQ(rows[0].indent, 0u);
    EXPECT_EQ(rows[0].text,
              Name(dad) + " \\i {\\fs12{b: 1900 d: 1970}}\\i0  \\line\n & " + Name(mum));
    EXPECT_EQ(rows[1].indent, 1u);
    EXPECT_EQ(rows[1].text, Name(kid1) + "\\line\n & Undefined partner");
    EXPECT_EQ(rows[2].text, "Unnamed");
    EXPECT_EQ(rows[3].indent, 0u);
    // The repeated name is set in italics and brackets at Dad's own indentation, which marks him
    // as the same person and not another child.
    EXPECT_EQ(rows[3].text, "\\i [" + Name(dad, 6) + "]\\i0 \\line\n & " + Name(second));
    EXPECT_EQ(rows[4].indent, 1u);
    EXPECT_EQ(rows[4].text, Name(kid3));
    EXPECT_NE(rtf.find("{\\b Descendant Chart for " + Name(dad, 6) + "\\b0}"), std::string::npos);
    // Partners and repeated rows add no depth: parents and children make two generations.
    EXPECT_NE(rtf.find("{\\b 2\\b0}\\cell\n\\pard\\intbl\\fs18\\qr {Generation}"),
              std::string::npos);

    // Without "Include ID numbers in reports" the names carry no ids.
    run.Settings.ReportOptions &= ~RptIncludeIds;
    const std::string withoutIds = Chart(dad);
    // Only the partner's options change, from 15 to 7. Dad's repeated name, with options 6, has no
    // id in either case.
    EXPECT_EQ(Rows(withoutIds)[3].text,
              "\\i [" + Name(dad, 6) + "]\\i0 \\line\n & " + Name(second, 7));
}

// A line of n generations: portrait up to ten, landscape beyond, and the
// limit note once the walk reaches its fifteenth generation.
TEST_F(DescendantsChart, OrientationAndLimitFollowTheGenerations)
{
    struct Case
    {
        int generations;
        // The right edge of the table: 9630 on a portrait page and 14560 on a landscape one. The
        // footer's centre tab is half of it, 4815 or 7280.
        int edge;
        bool note;
    };
    // Ten and eleven generations stand on either side of the change of orientation. Fifteen
    // already brings the note although nobody is left out.
    const Case cases[] = {{1, 9630, false},
                          {10, 9630, false},
                          {11, 14560, false},
                          {15, 14560, true},
                          {17, 14560, true}};
    for (const Case& c : cases) {
        RecordStore line;
        StoreBuilder add(line);
        const RecordId top = add.Person("G", "0");
        RecordId parent = top;
        // The top person is the first generation, so the loop adds one person less than the number
        // asked for.
        for (int g = 1; g < c.generations; ++g) {
            const RecordId child = add.Person("G", std::to_string(g));
            add.Child(add.Family(parent, 0), child);
            parent = child;
        }
        ReportContext context = run.Context(line);
        const std::string rtf = BuildDescendantsChartReport(context, top).Text;
        const std::string edge = "\\cellx" + std::to_string(c.edge) + "\n";
        EXPECT_NE(rtf.find("\\clcbpat11" + edge), std::string::npos) << c.generations;
        EXPECT_NE(
            rtf.find(c.edge == 9630 ? "\\tqc\\tx4815\\tqr\\tx9630" : "\\tqc\\tx7280\\tqr\\tx14560"),
            std::string::npos)
            << c.generations;
        EXPECT_EQ(rtf.find("This chart is limited to a maximum of 15 generations.") !=
                      std::string::npos,
                  c.note)
            << c.generations;
        const auto rows = test::DataRows(rtf);
        // The extra row is the closing one: 1 generation gives 2 rows, and 17 generations give 15
        // + 1 = 16.
        EXPECT_EQ(rows.size(), static_cast<size_t>(std::min(c.generations, 15) + 1))
            << c.generations;
    }
}

// An unknown id still gives a complete document: a title with no name, a count of one generation
// and the closing row.
TEST_F(DescendantsChart, MissingPersonGivesHeaderClosingRowAndEmptyName)
{
    const std::string rtf = Chart(12345);
    EXPECT_TRUE(Rows(rtf).empty());
    EXPECT_NE(rtf.find("{\\b Descendant Chart for \\b0}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\b 1\\b0}\\cell\n\\pard\\intbl\\fs18\\qr {Generation}"),
              std::string::npos);
}

// Partner entries count: a person with k children in one family without a
// partner has k + 2 entries.
TEST_F(DescendantsChart, ProgressAppearsAboveTwoThousandEntries)
{
    const RecordId top = b.Person("Top", "P");
    const RecordId family = b.Family(top, 0);
    // With 1998 children there are 1998 + 2 = 2000 entries, which is still quiet. The child added
    // later makes 2001 and opens the window.
    for (int i = 0; i < 1998; ++i)
        b.Child(family, b.Person("C", "P"));
    test::RecordingProgress quiet;
    Chart(top, &quiet);
    EXPECT_EQ(quiet.Texts.size(), 0u);
    b.Child(family, b.Person("C", "P"));
    test::RecordingProgress shown;
    // Entries 1 and 2, the person and the partner, share a row. Entries 3 to 5 are children with a
    // row each, which makes the four rows expected below.
    shown.AbortAt = 5;
    const std::string rtf = Chart(top, &shown);
    EXPECT_EQ(shown.StartText, "Descendant Chart (2001 candidates)");
    EXPECT_EQ(shown.Texts[1], "Descendant Chart (1 of 2001 candidates)");
    // Aborted at entry 5: the person with the joined partner, then children.
    EXPECT_EQ(Rows(rtf).size(), 4u);
    // The notice is converted as the report's own text is, so the comparison holds even if the
    // message has characters that RTF escapes.
    EXPECT_NE(rtf.find(TextToRtf(GetMsgStr("MSG_RPT_INCOMPLETE"))), std::string::npos);
}

} // namespace
} // namespace kestrin
