/*
 * Checks the HTML table that ExpandImmedFamToken builds from a person's parents, siblings, unions
 * and children. The fixture installs the token handlers on a run over a temporary folder, the
 * tests add records through StoreBuilder, and the table is searched for rows put together from the
 * cell constants and helpers below. Expected names come from the project's own formatters, so the
 * tests pin the layout of the table and not the format of a name.
 */
#include "web/web_immediate_family.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "web/web_commands.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

constexpr int32_t Marriage = 6;
constexpr int32_t Divorce = 3;
constexpr int32_t StepRelation = 2;

// Blank cells that differ only in their class. Strung together from left to right they form the
// connector part of an expected row, so their order matters as much as their number.
const std::string D = "<td class=\"immed_data\">&nbsp;</td>";
const std::string V = "<td class=\"immed_vert\">&nbsp;</td>";
const std::string C = "<td class=\"immed_crnr\">&nbsp;</td>";

class WebImmediateFamily : public ::testing::Test
{
  protected:
    WebImmediateFamily() { InstallWebTokenHandlers(run.Context.Handlers); }
    ~WebImmediateFamily() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    std::string Couple(RecordId family) const
    {
        return FormatFamilyName(store, family, 2, 0x2047, &DefaultPages());
    }
    std::string Name(RecordId person) const
    {
        return FormatPersonName(&store.Names, person, 2, 0x47, &DefaultPages());
    }
    std::string Table(RecordId person) { return ExpandImmedFamToken(run.Context, person); }

    // The order of these members matters: run is built from folder, and store and b both refer to
    // run.Store, so they have to come after it.
    fs::path folder = MakeTempDir("kestrin-web-immed");
    WebTestRun run{WebSettings{}, folder};
    RecordStore& store = run.Store;
    StoreBuilder b{run.Store};
};

// The heading is taken as finished markup and is not escaped here; one caller appends a span with
// the marriage date to the couple's name.
std::string ParentLine(const std::string& label, const std::string& heading)
{
    return "<tr valign=\"top\"><td colspan=\"7\" class=\"immed_data\"><span "
           "class=\"immed_parent\">" +
           label + " " + heading + "</span></td></tr>\n";
}

TEST_F(WebImmediateFamily, NobodyAndParentLabels)
{
    const RecordId alone = b.Man("Ole", "Alone");
    // With neither parents nor a union there is no table at all, just this short text.
    EXPECT_EQ(Table(alone), "None recorded\n<p>");

    // With a union but no parents the first line says so.
    const RecordId partner = b.Woman("Pia", "Part");
    b.Family(alone, partner);
    const std::string own = Table(alone);
    EXPECT_NE(own.find(ParentLine("Birth Parents:", "Not defined")), std::string::npos) << own;
    EXPECT_NE(own.find("<b>KEY</b>"), std::string::npos);

    struct Case
    {
        int32_t ToPrime;
        int32_t ToPartner;
        bool Lone; // a family with one partner only
        std::string Label;
    };
    // The label depends on the relation to both partners. Two adoptive relations give "Adoptive",
    // birth with step gives "Birth/Step", and an unknown one gives "Other" even beside a birth
    // relation. A lone parent gives "Other" although the relation is birth.
    const Case cases[] = {
        {AdoptedRelation, AdoptedRelation, false, "Adoptive Parents:"},
        {BirthRelation, StepRelation, false, "Birth/Step Parents:"},
        {UnknownRelation, BirthRelation, false, "Other Parents:"},
        {BirthRelation, BirthRelation, true, "Other Parents:"},
    };
    for (const Case& c : cases) {
        const RecordId child = b.Man("Kid", "Case");
        // A partner ID of 0 makes the family with one partner.
        const RecordId family = c.Lone ? b.Family(b.Woman("Lone", "Mum"), 0)
                                       : b.Family(b.Man("Dad", "Case"), b.Woman("Mum", "Case"));
        // The lone family has no second partner to relate to, so the link names the prime
        // partner's relation and leaves the other one empty.
        if (c.Lone)
            b.Link(family, child, {store.Families.Find(family)->PrimeID, BirthRelation}, {});
        else
            b.Child(family, child, c.ToPrime, c.ToPartner);
        const std::string table = Table(child);
        // None of the four cases counts as a pair of birth parents, so this line is expected in
        // addition to the line with the case's own label.
        EXPECT_NE(table.find(ParentLine("Birth Parents:", "Not defined")), std::string::npos)
            << c.Label;
        EXPECT_NE(table.find(ParentLine(c.Label, Couple(family))), std::string::npos)
            << c.Label << "\n"
            << table;
    }
}

TEST_F(WebImmediateFamily, BirthFamilyTwoUnionsAndConnectors)
{
    const RecordId dad = b.Man("Dag", "Dale");
    const RecordId mum = b.Woman("Mona", "Dale");
    const RecordId self = b.Man("Sven", "Dale");
    const RecordId sister = b.Woman("Siri", "Dale");
    const RecordId parents = b.Family(dad, mum);
    b.FamilyFact(parents, Marriage, DayDate(1900));
    b.Child(parents, self, BirthRelation, BirthRelation, 1);
    b.Child(parents, sister, BirthRelation, BirthRelation, 2);
    b.Fact(sister, 5, DayDate(1905));

    // The unions are added in reverse, 1950 before 1930, so the expected order can come from their
    // dates but not from the order in the store.
    const RecordId later = b.Family(self, b.Woman("Liv", "Late"));
    b.FamilyFact(later, Marriage, DayDate(1950));
    const RecordId earlier = b.Family(self, b.Woman("Eli", "Early"));
    // The facts are added in reverse as well: 1940, 1935, 1930. Their rows are expected as 1930,
    // 1935, 1940, with the undated custom fact after them.
    b.FamilyFact(earlier, Divorce, DayDate(1940));
    b.FamilyFact(earlier, Marriage, DayDate(1935));
    b.FamilyFact(earlier, Marriage, DayDate(1930));
    GenFact& custom = b.FamilyFact(earlier, codes::FamilyUserDefined);
    // The type's own name is stored as a prefix of Detail and becomes the row's label, while the
    // rest becomes its text. Both must be escaped on output: "a & b" turns into "a &amp; b".
    custom.Detail = custom.BuildUserTypeDetail("<Handfast>") + "a & b";
    const RecordId kid = b.Man("Kai", "Dale");
    // The note hangs on the link between family and child, not on the child. It is expected twice:
    // as a mark behind the child's name and in the union's Evidence row.
    GenChild& link = b.Child(earlier, kid);
    const RecordId note = b.Note("n");
    store.SetNoteId(link, note);
    store.Families.Find(later)->UserID = "F-2";

    const std::string table = Table(self);
    const std::string dated = "<span class=\"supp_dates\">[m: 1900]</span>";
    // The sister's row follows the parents' line directly, which shows that the person himself is
    // not listed among the children of his own parents.
    const std::string expectedStart = ParentLine("Birth Parents:", Couple(parents) + dated) +
                                      "<tr valign=\"top\">" + D + C +
                                      "<td colspan=\"5\" class=\"immed_data\">" + Name(sister) +
                                      "<span class=\"supp_dates\">[b: 1905]</span></td></tr>\n";
    // The opening tag is part of the searched text, so nothing may stand between it and the
    // parents' line.
    EXPECT_NE(table.find("<table width=\"100%\" border=\"0\" cellspacing=\"0\">" + expectedStart),
              std::string::npos)
        << table;

    // The first union (earlier by date): vertical line on, a child below.
    const std::string first = D + V + D + V;
    // Rows have to add up to the seven columns that the parents' line spans. A dated fact has 4
    // connector cells and 3 more, an undated one 4 and 1 and a colspan of 2, the child's row 4 and
    // a colspan of 3, and the spacer 2 and a colspan of 5.
    const std::string factRows =
        "<tr valign=\"top\">" + first +
        "<td class=\"immed_fact\">Marriage</td><td class=\"immed_when\" nowrap>1930</td><td "
        "class=\"immed_data\">&nbsp;</td></tr>\n<tr valign=\"top\">" +
        first +
        "<td class=\"immed_fact\">Marriage</td><td class=\"immed_when\" nowrap>1935</td><td "
        "class=\"immed_data\">&nbsp;</td></tr>\n<tr valign=\"top\">" +
        first +
        "<td class=\"immed_fact\">Divorce</td><td class=\"immed_when\" nowrap>1940</td><td "
        "class=\"immed_data\">&nbsp;</td></tr>\n<tr valign=\"top\">" +
        first +
        "<td class=\"immed_fact\">&lt;Handfast&gt;</td><td colspan=\"2\" class=\"immed_data\">a "
        "&amp; b</td></tr>\n<tr valign=\"top\">" +
        first +
        "<td class=\"immed_fact\">Evidence</td><td colspan=\"2\" class=\"immed_data\"><a "
        "href=\"N1.htm\">N1</a></td></tr>\n<tr valign=\"top\">" +
        D + V + D + C + "<td colspan=\"3\" class=\"immed_data\">" + Name(kid) +
        "<sup>&nbsp;<a href=\"N1.htm\">N1</a></sup></td></tr>\n<tr valign=\"top\">" + D + V +
        "<td colspan=\"5\" class=\"immed_data\">&nbsp;</td></tr>\n";
    // The couple's line and its rows are searched for as one block, so an extra or misplaced row
    // between them fails the test.
    const std::string firstUnion = "<tr valign=\"top\">" + D + C +
                                   "<td colspan=\"5\" class=\"immed_data\"><span "
                                   "class=\"immed_partner\">" +
                                   Couple(earlier) + "</span></td></tr>\n" + factRows;
    EXPECT_NE(table.find(firstUnion), std::string::npos) << table;
    // Expanding the table also writes the page of the note it links to.
    EXPECT_TRUE(fs::exists(folder / "N1.htm"));

    // The last union has no children: plain cells and no spacer after it.
    const std::string lastRows =
        "<tr valign=\"top\">" + D + D + D + D +
        "<td class=\"immed_fact\">Marriage</td><td class=\"immed_when\" nowrap>1950</td><td "
        "class=\"immed_data\">&nbsp;</td></tr>\n<tr valign=\"top\">" +
        D + D + D + D +
        "<td class=\"immed_fact\">User ID</td><td colspan=\"2\" "
        "class=\"immed_data\">F-2</td></tr>\n"
        "<tr valign=\"top\">" +
        D + D + D + D + D + D +
        "<td class=\"immed_data\" width=\"90%\">&nbsp;</td></tr>\n</table>\n";
    // The searched text runs to the closing table tag, so it also proves that the 1950 union comes
    // last.
    EXPECT_NE(table.find(lastRows), std::string::npos) << table;
    EXPECT_EQ(table.find("immed_rdata"), std::string::npos);
}

TEST_F(WebImmediateFamily, FamilyAlbumLinkWhenItsPageExists)
{
    const RecordId self = b.Man("Sven", "Dale");
    const RecordId family = b.Family(self, b.Woman("Liv", "Late"));
    const std::string album = "F" + std::to_string(family) + "A.htm";
    // The link depends on this file being in the run's folder, so the test puts it there before
    // the table is built. Family 1 would need F1A.htm.
    WriteBytes(folder / album, "album");
    EXPECT_NE(Table(self).find("<td class=\"immed_fact\">Evidence</td><td colspan=\"2\" "
                               "class=\"immed_data\">&#10063;&nbsp;<a href=\"" +
                               album + "\">FAMILY&nbsp;ALBUM</a></td></tr>\n"),
              std::string::npos);
}

} // namespace
} // namespace kestrin
