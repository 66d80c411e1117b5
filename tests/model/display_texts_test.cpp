/*
 * Compares complete output strings for names, facts and holders in three kinds of markup: 0 is
 * plain, 1 is RTF and 2 is HTML. Small helpers build the sample records, and the tests hand them
 * to the Format functions, names and facts with a mask of option bits and often from a table of
 * cases. Names can also get a PageTargets callback, which turns a record kind and id into a link
 * target. Labels come from global text tables that some tests overwrite, so the fixture resets
 * them before each test. A changed blank, brace or full stop is enough to fail a test.
 */
#include "model/display_texts.h"

#include "model/code_tables.h"
#include "model/records.h"
#include "reports/framework/name_texts.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

class DisplayTexts : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The tables outlive a single test: without the reset, a word replaced through SetTextStr
        // would turn up in the next test of the same process.
        ResetTextTables();
        ResetCodeTables();
    }
};

// Pages named as a web run names them; the cases below were written for the
// longer of the two extensions.
PageTargets PagesEndingIn(std::string extension)
{
    // The extension is captured by value because the callback runs after this function has
    // returned. With ".html", kind 'P' and id 12 give "P12.html".
    return {[extension](char kind, uint32_t id) {
        return std::string(1, kind) + std::to_string(id) + extension;
    }};
}

// Person, note and source get different ids, so a mix-up shows in the links P12, N3 and S4.
// DisplayAs keeps its default, which puts the surname first.
GenName FullName()
{
    GenName name;
    name.PersonID = 12;
    name.Given = "John Paul";
    name.Surname = "Smith";
    name.Title = "Dr";
    name.Suffix = "Jr";
    name.Familiar = "Jack";
    name.NoteID = 3;
    name.SourceID = 4;
    return name;
}

// One row of a table of cases, shared by names and facts. The same bit means different things to
// the two: 0x0002 adds the familiar name to a name, but the date to a fact.
struct NameCase
{
    int Markup;
    uint16_t Options;
    std::string Expected;
};

TEST_F(DisplayTexts, NameOptionBits)
{
    // Bits combine: 0x0016 is 0x0010, 0x0004 and 0x0002, which gives the familiar name and the
    // titles. 0x0280 shows that given names alone (0x0200) win over given names first (0x0080). An
    // RTF index entry (0x0400) holds familiar name, titles and id whatever the other bits say;
    // those shape only the visible text after it. In HTML the link spans name, familiar name and
    // titles, while the id follows the closing tag.
    const std::vector<NameCase> cases = {
        // Plain: no bold, no marks, no links, no index.
        {0, 0x0000, "Smith, John Paul"},
        {0, 0x0001, "Smith, John Paul"},
        {0, 0x0002, "Smith, John Paul (\"Jack\")"},
        {0, 0x0004, "Smith, John Paul [Dr/Jr]"},
        {0, 0x0008, "Smith, John Paul [12]"},
        {0, 0x0010, "Smith, John Paul"}, // ids not shown
        {0, 0x0020, "Smith, John Paul"},
        {0, 0x0040, "Smith, John Paul"},
        {0, 0x0080, "John Paul Smith"},
        {0, 0x0200, "John Paul"},
        {0, 0x0280, "John Paul"},
        {0, 0x0400, "Smith, John Paul"},
        {0, 0x0016, "Smith, John Paul (\"Jack\") [Dr/Jr]"},
        {0, 0x7800, "Smith, John Paul"}, // the caption bits mean nothing here
        {7, 0x0001, "Smith, John Paul"}, // unknown markup is plain
        // RTF.
        {1, 0x0000, "{Smith, John Paul}"},
        {1, 0x0001, "{\\b Smith\\b0 , John Paul}"},
        {1, 0x0002, "{Smith, John Paul (\\ldblquote Jack\\rdblquote )}"},
        {1, 0x0020, "{Smith, John Paul{\\fs14{\\*\\updnprop10000}\\up11{\\~N3,S4}}}"},
        {1, 0x0040, "{Smith, John Paul}"},
        {1, 0x0400, "{{\\v{\\xe Smith, John Paul (Jack) [Dr/Jr] [12]}}{Smith, John Paul}}"},
        {1, 0x0601, "{{\\v{\\xe Smith, John Paul (Jack) [Dr/Jr] [12]}}{John Paul}}"},
        // HTML.
        {2, 0x0001, "<b>Smith</b>, John Paul"},
        {2, 0x0002, "Smith, John Paul (\"Jack\")"},
        {2, 0x0048, "<a href=\"P12.html\">Smith, John Paul</a> [12]"},
        {2, 0x0020,
         "Smith, John Paul<sup>&nbsp;<a href=\"N3.html\">N3</a>,<a href=\"S4.html\">S4</a></sup>"},
        {2, 0x0400, "Smith, John Paul"},
        {2, 0x0047, "<a href=\"P12.html\"><b>Smith</b>, John Paul (\"Jack\") [Dr/Jr]</a>"},
    };
    const GenName name = FullName();
    const PageTargets pages = PagesEndingIn(".html");
    // Options is printed in decimal when a case fails, so 0x0400 appears as 1024.
    for (const NameCase& c : cases)
        EXPECT_EQ(FormatNameText(name, c.Markup, c.Options, &pages), c.Expected)
            << c.Markup << " " << c.Options;
}

TEST_F(DisplayTexts, NamesLinkOnlyToPagesTheyAreGiven)
{
    const GenName name = FullName();
    // 0x0068 is link, marks and id together (0x0040, 0x0020 and 0x0008). Without a page callback
    // the same parts appear, but as bare text.
    EXPECT_EQ(FormatNameText(name, 2, 0x0068), "Smith, John Paul [12]<sup>&nbsp;N3,S4</sup>");
    // The shorter extension shows that the link target is taken from the callback and is not built
    // by the formatter.
    const PageTargets pages = PagesEndingIn(".htm");
    EXPECT_EQ(FormatNameText(name, 2, 0x0068, &pages),
              "<a href=\"P12.htm\">Smith, John Paul</a> [12]<sup>&nbsp;<a href=\"N3.htm\">N3</a>,"
              "<a href=\"S4.htm\">S4</a></sup>");
}

TEST_F(DisplayTexts, NameDisplayOrders)
{
    GenName name = FullName();
    // The values 7 and -1 name no order, so the text falls back to "Nameless" although the record
    // has both names.
    const std::vector<std::pair<int32_t, std::string>> orders = {
        {0, "Smith, John Paul"}, {1, "Smith John Paul"}, {2, "John Paul, Smith"},
        {3, "John Paul Smith"},  {7, "Nameless"},        {-1, "Nameless"},
    };
    for (const auto& [order, expected] : orders) {
        name.DisplayAs = order;
        EXPECT_EQ(FormatNameText(name, 0, 0), expected) << order;
    }
    // The order bits override the order stored in the record. 0x0100 puts the surname first; in
    // 0x0180, where 0x0080 is set as well, the given names come first.
    name.DisplayAs = 3;
    EXPECT_EQ(FormatNameText(name, 0, 0x0100), "Smith, John Paul");
    EXPECT_EQ(FormatNameText(name, 0, 0x0180), "John Paul Smith");
    EXPECT_EQ(FormatNameText(name, 0, 0x0200), "John Paul") << "no separator without a surname";
}

TEST_F(DisplayTexts, NameWithMissingParts)
{
    GenName name;
    name.PersonID = 5;
    EXPECT_EQ(FormatNameText(name, 0, 0x0016), "Nameless");
    EXPECT_EQ(FormatNameText(name, 1, 0), "{Nameless}");
    // The word for a missing name is used only when nothing else is shown. A title alone is enough
    // to suppress it, and its bracket keeps the blank that normally parts it from the name.
    name.Title = "Sir";
    EXPECT_EQ(FormatNameText(name, 0, 0x0004), " [Sir]");
    name.Title.clear();
    name.Suffix = "III";
    EXPECT_EQ(FormatNameText(name, 0, 0x0004), " [III]");

    // Only a surname and a familiar name: the index entry shows the familiar
    // name after a separator, the display text shows the surname alone.
    GenName familiarOnly;
    familiarOnly.PersonID = 9;
    familiarOnly.Surname = "Smith";
    familiarOnly.Familiar = "Bud";
    // Two blanks follow the comma: one ends the separator, the other begins the part with the
    // familiar name.
    EXPECT_EQ(FormatNameText(familiarOnly, 1, 0x0400), "{{\\v{\\xe Smith,  (Bud) [9]}}{Smith}}");

    GenName onlySource;
    onlySource.Surname = "Ray";
    onlySource.SourceID = 8;
    EXPECT_EQ(FormatNameText(onlySource, 1, 0x0020),
              "{Ray{\\fs14{\\*\\updnprop10000}\\up11{\\~S8}}}");
    const PageTargets pages = PagesEndingIn(".html");
    EXPECT_EQ(FormatNameText(onlySource, 2, 0x0020, &pages),
              "Ray<sup>&nbsp;<a href=\"S8.html\">S8</a></sup>");
}

TEST_F(DisplayTexts, NameIdFollowsShowPersonIds)
{
    const GenName name = FullName();
    const DisplaySettings hidden;
    // Bit 0x0010 means "show the id if the settings say so". NameOptions settles it before
    // formatting, since the formatter itself shows nothing for that bit.
    const DisplaySettings shown{.ShowPersonIds = true};
    EXPECT_EQ(name.GetText(hidden.NameOptions(0x0016)), "Smith, John Paul (\"Jack\") [Dr/Jr]");
    EXPECT_EQ(name.GetText(shown.NameOptions(0x0016)), "Smith, John Paul (\"Jack\") [Dr/Jr] [12]");
    EXPECT_EQ(name.GetText(shown.NameOptions(0x0010)), "Smith, John Paul [12]");
    // 0x0018 asks for the id both ways; the conditional bit is dropped and 0x0008 stays.
    EXPECT_EQ(hidden.NameOptions(0x0018), 0x0008) << "an id asked for always shows";
    const PageTargets pages = PagesEndingIn(".htm");
    EXPECT_EQ(FormatNameText(name, 2, shown.NameOptions(0x0050), &pages),
              "<a href=\"P12.htm\">Smith, John Paul</a> [12]");
}

TEST_F(DisplayTexts, NameTextsAreEscaped)
{
    GenName name;
    name.PersonID = 1;
    name.Surname = "O\"Neil {x}\\";
    name.Given = "<i>Ann</i> & \xC3\x89va";
    name.Familiar = "\xE2\x82\xAC";
    // The index entry loses the double quote of the surname, while the visible text keeps it.
    // Characters outside ASCII become Windows-1252 codes in RTF, so the euro sign is 80, but in
    // HTML they become decimal Unicode numbers, such as 201 for the accented capital E.
    EXPECT_EQ(FormatNameText(name, 1, 0x0402),
              "{{\\v{\\xe ONeil \\{x\\}\\\\, <i>Ann</i> & {\\'C9}va ({\\'80}) [1]}}"
              "{O\"Neil \\{x\\}\\\\, <i>Ann</i> & {\\'C9}va (\\ldblquote {\\'80}\\rdblquote )}}");
    EXPECT_EQ(FormatNameText(name, 2, 0), "O&quot;Neil {x}\\, <i>Ann</i> &amp; &#201;va");
    // Plain texts are returned as stored.
    EXPECT_EQ(FormatNameText(name, 0, 0), "O\"Neil {x}\\, <i>Ann</i> & \xC3\x89va");
}

TEST_F(DisplayTexts, LookedUpWordsAreEscaped)
{
    // Words from the text tables need the same escaping as record data, because they can be
    // replaced with text that contains markup characters.
    ASSERT_TRUE(SetTextStr(TextTable::General, "STR_NAMELESS", "{Sans} nom \xC3\xA9"));
    ASSERT_TRUE(SetTextStr(TextTable::General, "STR_NOTEABBREV", "<N>"));
    GenName name;
    name.NoteID = 2;
    EXPECT_EQ(FormatNameText(name, 1, 0x0020),
              "{\\{Sans\\} nom {\\'E9}{\\fs14{\\*\\updnprop10000}\\up11{\\~<N>2}}}");
    const PageTargets pages = PagesEndingIn(".html");
    // Only the visible label uses the replaced abbreviation. The target is still N2.html, as it is
    // built from the record kind.
    EXPECT_EQ(FormatNameText(name, 2, 0x0020, &pages),
              "{Sans} nom &#233;<sup>&nbsp;<a href=\"N2.html\">&lt;N&gt;2</a></sup>");
}

GenFact Fact(int32_t type, std::string place, std::string detail)
{
    GenFact fact;
    fact.Type = type;
    fact.Place = std::move(place);
    fact.Detail = std::move(detail);
    return fact;
}

TEST_F(DisplayTexts, FactOptionBits)
{
    const GenFact birth = Fact(5, "Paris", "at home");
    // 0x0001 adds the label, 0x0004 makes it bold and 0x0008 underlines it; 0x0010 leaves out the
    // place and 0x0020 the detail. With 0x0031 nothing follows the label, so it ends in a full
    // stop instead of a colon, and with 0x0030 there is no text and no full stop either.
    const std::vector<NameCase> cases = {
        {0, 0x0000, "Paris / at home."},
        {0, 0x0001, "Birth: Paris / at home."},
        {0, 0x000D, "Birth: Paris / at home."},
        {0, 0x0010, "at home."},
        {0, 0x0020, "Paris."},
        {0, 0x0030, ""},
        {0, 0x0031, "Birth."},
        {1, 0x0001, "Birth: Paris / at home."},
        {1, 0x0005, "\\b Birth\\b0 : Paris / at home."},
        {1, 0x0009, "\\ul Birth\\ul0 : Paris / at home."},
        {1, 0x000D, "\\b \\ul Birth\\ul0 \\b0 : Paris / at home."},
        {1, 0x000C, "Paris / at home."},
        {2, 0x000D, "<b><u>Birth</u></b>: Paris / at home."},
        {2, 0x0035, "<b>Birth</b>."},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(FormatFactText(birth, c.Markup, c.Options), c.Expected)
            << c.Markup << " " << c.Options;
}

TEST_F(DisplayTexts, FactDateAndFullStops)
{
    GenFact fact = Fact(5, "Paris", "");
    fact.Date.StartDate = DateVal{0, 0, 1900, 5, 17};
    fact.Date.UpdateSortValue();
    // The wording of the date is asked from the date itself, so this test fixes only its position
    // and the punctuation around it.
    const std::string date = fact.Date.GetText();
    // With an empty date text the comparisons below would say nothing about where the date goes.
    ASSERT_FALSE(date.empty());
    EXPECT_EQ(FormatFactText(fact, 0, 0x0002), date + ", Paris.");
    EXPECT_EQ(FormatFactText(fact, 0, 0x0012), date + ".");
    EXPECT_EQ(FormatFactText(fact, 0, 0x0000), "Paris.");

    // A full stop is added only if the text lacks one, and trailing white space is removed before
    // that is decided. "Done.  \n" therefore stays "Done.", while "x \t" becomes "x.".
    EXPECT_EQ(FormatFactText(Fact(5, "", "Done."), 0, 0), "Done.");
    EXPECT_EQ(FormatFactText(Fact(5, "", "Done.  \n"), 0, 0), "Done.");
    EXPECT_EQ(FormatFactText(Fact(5, "", "x \t"), 0, 0), "x.");
    EXPECT_EQ(FormatFactText(Fact(-1, "Rome", ""), 0, 0x0001), ": Rome.");
}

TEST_F(DisplayTexts, FactLabelsOfFamilyAndUserTypes)
{
    GenFact marriage = Fact(6, "Leeds", "");
    marriage.Flags = GenFact::FamilyFactFlag;
    EXPECT_EQ(FormatFactText(marriage, 0, 0x0001), "Marriage: Leeds.");

    // A user type without a stored name has an empty label.
    EXPECT_EQ(FormatFactText(Fact(39, "", "plain"), 0, 0x0001), ": plain.");

    // The name of a user type is stored in the detail, between ##_USERTYPE= and _##. It is cut
    // out, trimmed and used as the label, and what follows the closing mark remains as the detail.
    GenFact own = Fact(39, "", "##_USERTYPE= Guild {member} & <co> _##since 1890");
    EXPECT_EQ(FormatFactText(own, 0, 0x0001), "Guild {member} & <co>: since 1890.");
    EXPECT_EQ(FormatFactText(own, 1, 0x0005), "\\b Guild \\{member\\} & <co>\\b0 : since 1890.");
    EXPECT_EQ(FormatFactText(own, 2, 0x0005),
              "<b>Guild {member} &amp; &lt;co&gt;</b>: since 1890.");

    // Nothing is left of the detail once the type name is taken out, so the label stands alone
    // with a full stop.
    GenFact familyOwn = Fact(13, "", "##_USERTYPE=Feast_##");
    familyOwn.Flags = GenFact::FamilyFactFlag;
    EXPECT_EQ(FormatFactText(familyOwn, 0, 0x0001), "Feast.");
}

TEST_F(DisplayTexts, FactTextIsEscaped)
{
    const GenFact fact = Fact(35, "S\xC3\xA3o Paulo {BR}", "<b>big</b> \"house\"\nline");
    // A line break in the record needs a command of its own in each markup, since a bare newline
    // breaks no line in RTF or HTML.
    EXPECT_EQ(FormatFactText(fact, 1, 0),
              "S{\\'E3}o Paulo \\{BR\\} / <b>big</b> \"house\"\\line\nline.");
    EXPECT_EQ(FormatFactText(fact, 2, 0),
              "S&#227;o Paulo {BR} / <b>big</b> &quot;house&quot;<br>\nline.");
}

GenHolder Holder()
{
    GenHolder holder;
    holder.Name = "County Archive";
    holder.Abbreviation = "CA";
    holder.AddressLine1 = " 1 High St";
    holder.AddressLine3 = "Town";
    holder.AddressLine5 = "Shire ";
    holder.Phone = "555 1234";
    holder.Email = "a@b.org|c@d.org";
    holder.URL = "http://ca.example";
    holder.Detail = "  <b>Open</b> Mondays  \n";
    return holder;
}

TEST_F(DisplayTexts, HolderTexts)
{
    const GenHolder holder = Holder();
    EXPECT_EQ(FormatHolderName(holder, 0, true), "County Archive [CA]");
    EXPECT_EQ(FormatHolderName(holder, 0, false), "County Archive");
    EXPECT_EQ(FormatHolderAddress(holder, 0, false), "1 High St, Town, Shire.");
    EXPECT_EQ(FormatHolderAddress(holder, 0, true),
              "1 High St, Town, Shire. Phone: 555 1234. Email: "
              "a@b.org, c@d.org. Web Site: http://ca.example.");
    // Plain text drops the tags in the detail; the RTF and HTML texts below keep them as stored.
    EXPECT_EQ(FormatHolderText(holder, 0),
              "County Archive [CA]. 1 High St, Town, Shire. Phone: 555 1234. Email: a@b.org, "
              "c@d.org. Web Site: http://ca.example. Open Mondays.");
    EXPECT_EQ(FormatHolderText(holder, 1),
              "County Archive [CA]. 1 High St, Town, Shire. Phone: 555 1234. Email: a@b.org, "
              "c@d.org. Web Site: http://ca.example. <b>Open</b> Mondays.");
    EXPECT_EQ(FormatHolderText(holder, 2),
              "County Archive [CA]. 1 High St, Town, Shire. Phone: 555 1234. Email: a@b.org, "
              "c@d.org. Web Site: http://ca.example. <b>Open</b> Mondays.");
}

TEST_F(DisplayTexts, HolderContactLists)
{
    GenHolder phones;
    // Empty entries between bars are dropped and the rest trimmed, which leaves "1, 2".
    phones.Phone = "1 ||  2 ";
    // The contact part brings its own leading blank, which remains when no address stands before
    // it.
    EXPECT_EQ(FormatHolderAddress(phones, 0, true), " Phone: 1, 2.");
    EXPECT_EQ(FormatHolderAddress(phones, 0, false), "");

    GenHolder mailAndWeb;
    mailAndWeb.Email = "x@y";
    mailAndWeb.URL = "www";
    EXPECT_EQ(FormatHolderAddress(mailAndWeb, 0, true), " Email: x@y. Web Site: www.");

    GenHolder empty;
    EXPECT_EQ(FormatHolderText(empty, 0), "");
    empty.Name = "Attic";
    EXPECT_EQ(FormatHolderText(empty, 0), "Attic.");
}

TEST_F(DisplayTexts, HolderTextsAreEscaped)
{
    GenHolder holder;
    holder.Name = "Smith & Sons {Ltd}";
    // The literal is split because a hex escape takes in as many hex digits as follow: joined up,
    // the "e" would be read as part of \x9F.
    holder.AddressLine1 = "Stra\xC3\x9F"
                          "e 1";
    holder.Detail = "first\n\nsecond";
    // The empty line between the paragraphs turns into one paragraph tag in HTML, but into two
    // line commands in RTF.
    EXPECT_EQ(FormatHolderText(holder, 2),
              "Smith &amp; Sons {Ltd}. Stra&#223;e 1. first\n<p>second.");
    EXPECT_EQ(FormatHolderText(holder, 1),
              "Smith & Sons \\{Ltd\\}. Stra{\\'DF}e 1. first\\line\n\\line\nsecond.");
    ASSERT_TRUE(SetTextStr(TextTable::General, "STR_PHONE", "T\xC3\xA9l"));
    holder.Phone = "1";
    EXPECT_EQ(FormatHolderAddress(holder, 2, true), "Stra&#223;e 1. T&#233;l: 1.");
}

} // namespace
} // namespace kestrin
