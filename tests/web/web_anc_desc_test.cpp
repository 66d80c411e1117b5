/*
 * Tests the ancestor chart and the descendant table of the web pages by their HTML. A test fills
 * the record store of a WebTestRun through StoreBuilder, calls BuildAncestorChart or
 * BuildDescendantTable on the run's context and compares the result with text put together by the
 * small helpers below. Expected names come from FormatPersonName on the same store, so the tests
 * fix the layout around a name and not its spelling. The abort flag is read and set through free
 * functions, outside the context, so a test that raises it has to lower it again.
 */
#include "reports/framework/name_texts.h"
#include "web/web_ancestors.h"
#include "web/web_descendants.h"

#include "model/anc_desc.h"
#include "model/display_names.h"
#include "support/store_builder.h"
#include "text/text_tables.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

constexpr uint16_t Linked = 0x47; // bold surname, familiar, title, link

// Each of these four strings is two cells wide, the step of one generation in the ancestor chart.
// The first cell is blank and the second holds the piece of connecting line: nothing, a vertical
// line, an upper corner or a lower corner.
const std::string BB = "<td class=\"anc_blank\">&nbsp;</td><td class=\"anc_blank\">&nbsp;</td>";
const std::string BV = "<td class=\"anc_blank\">&nbsp;</td><td class=\"anc_vert\">&nbsp;</td>";
const std::string BU = "<td class=\"anc_blank\">&nbsp;</td><td class=\"anc_upcrnr\">&nbsp;</td>";
const std::string BD = "<td class=\"anc_blank\">&nbsp;</td><td class=\"anc_dncrnr\">&nbsp;</td>";

// Formats the name afresh from the store on each call, so it can also serve as the yardstick for
// the names a run keeps.
std::string Name(const RecordStore& store, RecordId id)
{
    return FormatPersonName(&store.Names, id, 2, Linked, &DefaultPages());
}

std::string Cell(int span, const std::string& text)
{
    // A span of 1 leaves the colspan attribute out altogether; the charts are compared as exact
    // text, so an added colspan of 1 would fail the test.
    if (span < 2)
        return "<td class=\"anc_data\">" + text + "</td>";
    return "<td class=\"anc_data\" colspan=\"" + std::to_string(span) + "\">" + text + "</td>";
}

std::string Row(const std::string& cells)
{
    return "<tr valign=\"top\">" + cells + "</tr>\n";
}

std::string NoneRecorded()
{
    return GetGeneralStr("STR_NONE_REC") + "\n<p>";
}

// A person stands between the father's branch above and the mother's branch below, so the rows run
// Frank, Fred, Fay, Paul, Max, Mia, May. Each row fills seven columns: one pair of cells for
// generation 0, one pair more for each generation back, and the rest is the span of the name. Paul
// has 2 + 5, Fred 4 + 3 and Frank 6 + 1.
TEST(WebAncestors, ThreeGenerationLayout)
{
    WebTestRun run;
    StoreBuilder b(run.Store);
    const RecordId p = b.Man("Paul", "Page");
    const RecordId f = b.Man("Fred", "Page");
    const RecordId m = b.Woman("Mia", "Moss");
    const RecordId ff = b.Man("Frank", "Page");
    const RecordId fm = b.Woman("Fay", "Fox");
    const RecordId mf = b.Man("Max", "Moss");
    const RecordId mm = b.Woman("May", "Mint");
    // He is in generation 3, while a limit of 3 draws generations 0 to 2. He is missing from the
    // expected text for that reason.
    const RecordId fff = b.Man("Too", "Far");
    b.Child(b.Family(f, m), p);
    b.Child(b.Family(ff, fm), f);
    b.Child(b.Family(mf, mm), m);
    b.Child(b.Family(fff, 0), ff);
    b.Fact(f, 5, DayDate(1900));

    const RecordStore& s = run.Store;
    const std::string fatherDates = "<span class=\"supp_dates\">[b: 1900]</span>";
    // Fay and Max stand between Paul's row and the rows of his parents, so they carry BV, the line
    // that joins Fred and Mia to Paul. Frank and May lie outside that stretch and have BB in the
    // same place.
    const std::string expected =
        "\n<p><table border=\"0\" cellspacing=\"0\">" + Row(BB + BB + BU + Cell(1, Name(s, ff))) +
        Row(BB + BU + Cell(3, Name(s, f) + fatherDates)) +
        Row(BB + BV + BD + Cell(1, Name(s, fm))) +
        Row(BB + Cell(5, "<span class=\"anc_base\">" + Name(s, p) + "</span>")) +
        Row(BB + BV + BU + Cell(1, Name(s, mf))) + Row(BB + BD + Cell(3, Name(s, m))) +
        Row(BB + BB + BD + Cell(1, Name(s, mm))) + "</table>\n&nbsp;\n<p>" +
        "<b>NOTE:</b>  This chart is limited to a maximum of 3 generations.<p>\n";
    EXPECT_EQ(BuildAncestorChart(run.Context, p, 3), expected);
}

TEST(WebAncestors, ParentsAndTheLimitNote)
{
    WebTestRun run;
    StoreBuilder b(run.Store);
    // Two mothers give neither father nor mother.
    const RecordId twoMothers = b.Man("Tim", "Two");
    b.Child(b.Family(b.Woman("Ann", "One"), b.Woman("Bea", "Two")), twoMothers);
    EXPECT_EQ(BuildAncestorChart(run.Context, twoMothers, 10), NoneRecorded());
    // An id without a person in the store gives the same text as a person without usable parents.
    EXPECT_EQ(BuildAncestorChart(run.Context, 999, 10), NoneRecorded());

    // A father only, whose own father has a christening but no birth.
    const RecordId child = b.Man("Carl", "Line");
    const RecordId father = b.Man("Dirk", "Line");
    b.Child(b.Family(father, 0), child);
    const RecordId grandfather = b.Man("Emil", "Line");
    b.Child(b.Family(grandfather, 0), father);
    b.Fact(grandfather, 11, DayDate(1850));
    const std::string chart = BuildAncestorChart(run.Context, child, 10);
    // This line has fathers only. A father is drawn above his child with the upper corner, and
    // without a mother the lower corner must not occur anywhere.
    EXPECT_NE(chart.find(BU), std::string::npos);
    EXPECT_EQ(chart.find(BD), std::string::npos);
    EXPECT_NE(chart.find("[b: &plusmn; 1850]"), std::string::npos) << chart;
    // The person's own row carries no dates.
    b.Fact(child, 5, DayDate(1950));
    EXPECT_EQ(BuildAncestorChart(run.Context, child, 10).find("1950"), std::string::npos);

    // The note shows once an ancestor of generation limit - 1 is drawn.
    const std::string note = "This chart is limited to a maximum of";
    // Carl is generation 0, Dirk 1 and Emil 2. Limit 4 would need somebody in generation 3, so
    // there is no note; Emil reaches limit 3 and Dirk reaches limit 2. The note therefore does not
    // prove that anybody was left out, since Emil has no recorded parents.
    for (const auto& [limit, noted] : {std::pair{4, false}, {3, true}, {2, true}}) {
        const std::string text = BuildAncestorChart(run.Context, child, limit);
        EXPECT_EQ(text.find(note) != std::string::npos, noted) << limit;
    }
}

// Presses Abort as soon as a walk looks.
class AbortingProgress final : public Progress
{
  public:
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    bool Aborted() const override { return true; }
    void Finish() override {}
};

TEST(WebAncDesc, AbortedAndTimedOutWalks)
{
    WebTestRun run;
    StoreBuilder b(run.Store);
    const RecordId parent = b.Man("Olaf", "Old");
    const RecordId partner = b.Woman("Pia", "Old");
    const RecordId family = b.Family(parent, partner);
    RecordId line = parent;
    // Hangs six generations below the parent, one child in each. Afterwards line is the youngest
    // of them, so the descendant walk can start at one end and the ancestor walk at the other.
    for (int generation = 0; generation < 6; ++generation) {
        const RecordId child = b.Man("Kid", "Old");
        b.Child(generation == 0 ? family : b.Family(line, 0), child);
        line = child;
    }

    {
        AbortingProgress abort;
        WebContext aborted(run.Store, WebSettings{}, {}, run.Time, run.Messages, abort);
        // An aborted walk gives no text at all, not even a partial chart, and raises the flag.
        EXPECT_EQ(BuildDescendantTable(aborted, parent, 10), "");
        EXPECT_TRUE(AnimationAborted());
        EXPECT_EQ(BuildAncestorChart(aborted, line, 10), "");
        EXPECT_TRUE(AnimationAborted());
    }
    // The flag outlives the context that raised it, and the checks below expect it to be down.
    SetAnimationAborted(false);

    RacingClock racing;
    WebContext raced(run.Store, WebSettings{}, {}, racing, run.Messages, run.Steps);
    // Running out of time is not an abort: the walk returns the time limit note in place of its
    // chart and leaves the flag alone.
    for (const bool descendants : {true, false}) {
        const std::string text = descendants ? BuildDescendantTable(raced, parent, 10)
                                             : BuildAncestorChart(raced, line, 10);
        EXPECT_EQ(text, WalkTimeLimitNote());
        EXPECT_NE(text.find("time limit"), std::string::npos);
        // The page is still written.
        EXPECT_FALSE(AnimationAborted());
    }
    // The count is kept in the context and grows by one for each of the two walks.
    EXPECT_EQ(raced.TimedOutWalks, 2);
}

std::string DescRow(int generation, int columns, const std::string& text)
{
    // One empty cell indents each generation and the text spans what is left. Generation 2 of 4
    // columns gives two empty cells and a colspan of 2.
    std::string row = "<tr valign=\"top\">";
    for (int i = 0; i < generation; ++i)
        row += "<td class=\"desc_data\">&nbsp;</td>";
    return row + "<td class=\"desc_data\" colspan=\"" + std::to_string(columns - generation) +
           "\">" + text + "</td></tr>\n";
}

std::string DescTable(const std::string& columns, const std::string& head, const std::string& rows,
                      const std::string& last, int span)
{
    // The columns are one narrow one for each generation and a wide last one headed Generation.
    // The closing row spans them all and holds either a hard space or the limit note.
    return "<div style=\"margin:0; width:100%;\"><!-- KLUDGE: IE 100% width bug fix -->\n"
           "<table width=\"100%\" border=\"0\" cellspacing=\"0\">" +
           columns + "\n<tr valign=\"top\">" + head +
           "<td class=\"desc_head\" align=\"right\">Generation</td></tr>\n" + rows +
           "<tr valign=\"top\"><td class=\"desc_last\" colspan=\"" + std::to_string(span) + "\">" +
           last + "</td></tr>\n</table>\n</div><!-- End of IE 100% kludge-->";
}

TEST(WebDescendants, ExampleTableWithASecondPartner)
{
    WebTestRun run;
    StoreBuilder b(run.Store);
    const RecordId p = b.Man("Paul", "Page");
    const RecordId s = b.Woman("Sue", "Sand");
    const RecordId c1 = b.Man("Carl", "Page");
    const RecordId c2 = b.Woman("Cleo", "Page");
    const RecordId t = b.Woman("Tess", "Tor");
    const RecordId g = b.Man("Gus", "Page");
    const RecordId s2 = b.Woman("Sara", "Second");
    const RecordId c3 = b.Man("Cy", "Page");
    const RecordId first = b.Family(p, s);
    b.FamilyFact(first, 6, DayDate(1900));
    b.Child(first, c1);
    b.Child(first, c2);
    b.Child(b.Family(c1, t), g);
    const RecordId second = b.Family(p, s2);
    b.FamilyFact(second, 6, DayDate(1910));
    b.Child(second, c3);

    const RecordStore& st = run.Store;
    const auto n = [&st](RecordId id) { return Name(st, id); };
    // Three generations are reached, so there are three columns of 5% and the last takes the
    // remaining 85%.
    const std::string columns = "<COL WIDTH=\"5%\"><COL WIDTH=\"5%\"><COL WIDTH=\"5%\">"
                                "<COL WIDTH=\"85%\">";
    const std::string head = "<td class=\"desc_head\">1</td><td class=\"desc_head\">2</td>"
                             "<td class=\"desc_head\">3</td>";
    // The walk goes depth first and finishes one family before the next: Carl's son Gus comes
    // before Carl's sister Cleo, and Paul returns for Sara only after all of Sue's descendants.
    // His repeated name is bracketed and made with flags 6, which is Linked without the bits of
    // 0x41.
    const std::string rows =
        DescRow(0, 4, n(p) + " &amp; " + n(s)) + DescRow(1, 4, n(c1) + " &amp; " + n(t)) +
        DescRow(2, 4, n(g)) + DescRow(1, 4, n(c2)) +
        DescRow(0, 4,
                "<i>[" + FormatPersonName(&st.Names, p, 2, 6, &DefaultPages()) +
                    "]</i>&nbsp;&nbsp;&amp; " + n(s2)) +
        DescRow(1, 4, n(c3));
    EXPECT_EQ(BuildDescendantTable(run.Context, p, 10),
              DescTable(columns, head, rows, "&nbsp;", 4));

    // With a limit of 3 the deepest generation reached, 2, brings the note.
    EXPECT_EQ(BuildDescendantTable(run.Context, p, 3),
              DescTable(columns, head, rows,
                        "<b>NOTE:</b>  This chart is limited to a maximum of 3 generations.<p>\n",
                        4));
    // The names the run kept are those made afresh.
    for (const RecordId id : {p, s, c1, c2, t, g, s2, c3, RecordId{999}})
        EXPECT_EQ(DescendantLinkedName(run.Context, id), n(id)) << id;
}

TEST(WebDescendants, PartnersWithoutChildrenOrMissing)
{
    WebTestRun run;
    StoreBuilder b(run.Store);
    const RecordId alone = b.Man("Ole", "Alone");
    EXPECT_EQ(BuildDescendantTable(run.Context, alone, 10), NoneRecorded());
    EXPECT_EQ(BuildDescendantTable(run.Context, 999, 10), NoneRecorded());

    const RecordId p = b.Man("Paul", "Page");
    const RecordId s = b.Woman("Sue", "Sand");
    // A family without children is still worth a table: one generation, one row with both
    // partners. Only a person without any family gets the text for nothing recorded.
    b.Family(p, s);
    const std::string head = "<td class=\"desc_head\">1</td>";
    EXPECT_EQ(BuildDescendantTable(run.Context, p, 10),
              DescTable("<COL WIDTH=\"5%\"><COL WIDTH=\"95%\">", head,
                        DescRow(0, 2, Name(run.Store, p) + " &amp; " + Name(run.Store, s)),
                        "&nbsp;", 2));

    const RecordId single = b.Woman("Una", "Single");
    // A partner id of 0 is printed as an undefined partner instead of dropping the family.
    b.Family(single, 0);
    const std::string table = BuildDescendantTable(run.Context, single, 10);
    EXPECT_NE(table.find(Name(run.Store, single) + " &amp; Undefined partner"), std::string::npos)
        << table;
}

} // namespace
} // namespace kestrin
