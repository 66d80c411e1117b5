/*
 * Checks how surnames become index keys, letters and anchors, and how the surname index and the
 * letter pages use them. The key and letter functions are tested on plain strings, the token
 * expanders on the store that BuildWebFixture fills, and the page writer on a temporary folder.
 * The letter ties these together: it picks a surname's place in the index and names the page its
 * link leads to, where the anchor marks the spot.
 */
#include "web/web_name_index.h"

#include "model/access.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "web/web_commands.h"
#include "web/web_common_tokens.h"
#include "web_fixture.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

TEST(WebNameIndex, IndexKeyAndLetter)
{
    struct Case
    {
        std::string_view Text;
        std::string_view Key;
        char Letter;
    };
    // The key starts at the first character that counts as a letter, and just that one is folded
    // to ASCII. The letter is the key's first character in upper case, or 0 when the key is empty.
    // "Æsop" gives "AEsop" and 'A', while "12" has no letter to start from and gives "" and 0.
    const Case cases[] = {
        {"Smith", "Smith", 'S'},
        {"smith", "smith", 'S'},
        {"'t Hart", "t Hart", 'T'},
        {"  van Dyk", "van Dyk", 'V'},
        {"\xC3\x85"
         "berg",
         "Aberg", 'A'},                     // Åberg
        {"\xC3\x89tienne", "Etienne", 'E'}, // Étienne
        {"\xC3\x98rsted", "Orsted", 'O'},   // Ørsted
        {"\xC3\x86sop", "AEsop", 'A'},      // Æsop
        {"\xC3\x9F"
         "x",
         "ssx", 'S'},                  // ßx
        {"\xC5\xA0imek", "imek", 'I'}, // Šimek: Š is no letter here
        {"\xC3\x97"
         "Ab",
         "Ab", 'A'},                    // the multiplication sign is skipped
        {"\xD0\x98van", "van", 'V'},    // a Cyrillic letter is skipped
        {"\xC3\xA9mile", "emile", 'E'}, // only the first character folds
        {"?", "", 0},
        {"", "", 0},
        {"12", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IndexKey(c.Text), c.Key) << c.Text;
        EXPECT_EQ(IndexLetter(c.Text), c.Letter) << c.Text;
    }
    // The anchor keeps what the key drops or folds. Here the leading blank goes, the inner one
    // becomes an underscore and ASCII letters are raised, but the apostrophe stays.
    EXPECT_EQ(SurnameAnchor(" 't hart"), "'T_HART");
    EXPECT_EQ(SurnameAnchor("\xC3\xA5"
                            "berg"),
              "\xC3\xA5"
              "BERG"); // å stays
}

class WebSurnames : public ::testing::Test
{
  protected:
    // The body runs after run has been built, so the store exists when the records are added.
    WebSurnames() { f = BuildWebFixture(run.Store); }
    WebTestRun run;
    WebFixture f;
};

TEST_F(WebSurnames, SurnameIndexCells)
{
    const std::string table = ExpandSurnameToken(run.Context, 6);
    // Aaron before Åberg in A, Zola in the last cell.
    const size_t aaron = table.find(">Aaron</a>");
    // Characters beyond ASCII are written as numeric references in both the anchor and the text.
    // The bytes C3 85 are U+00C5, which is 197; the S with a caron further down is U+0160, which
    // is 352.
    const size_t aberg = table.find("<a href=\"Aind.htm#&#197;BERG\">&#197;berg</a>");
    ASSERT_NE(aaron, std::string::npos) << table;
    ASSERT_NE(aberg, std::string::npos) << table;
    EXPECT_LT(aaron, aberg);
    // X, Y and Z share one cell, which with A to W makes 23 + 1 = 24 cells.
    EXPECT_GT(table.find(">Zola</a>"), table.find(">XYZ</span>"));
    // The key decides the page, so the name goes to T, while the anchor keeps its apostrophe.
    EXPECT_NE(table.find("<a href=\"Tind.htm#'T_HART\">'t Hart</a>"), std::string::npos);
    EXPECT_NE(table.find("<a href=\"Iind.htm#&#352;IMEK\">&#352;imek</a>"), std::string::npos)
        << table;
    // One link for smith and Smith, as the first of them in name order.
    EXPECT_EQ(table.find("Sind.htm#SMITH"), table.rfind("Sind.htm#SMITH"));
    EXPECT_NE(table.find("<a href=\"Bind.htm#BAD&lt;NAME&quot;\">Bad&lt;Name&quot;</a>"),
              std::string::npos);
    // "?", an empty surname and no name at all are left out and noted.
    EXPECT_TRUE(run.Context.NameIndexOmitted);
    EXPECT_EQ(table.find("?"), std::string::npos);

    // 24 cells: four rows of six, or six rows of four.
    for (const uint32_t columns : {6u, 4u, 5u}) {
        // Five columns are not supported and give the same layout as six: 24 cells in 4 rows, each
        // 100 / 6 = 16 percent wide in whole numbers. Four columns give 6 rows at 25 percent.
        const std::string cells = ExpandSurnameToken(run.Context, columns);
        const int per = columns == 4 ? 4 : 6;
        size_t rows = 0, count = 0;
        for (size_t pos = cells.find("<tr"); pos != std::string::npos;
             pos = cells.find("<tr", pos + 1))
            ++rows;
        for (size_t pos = cells.find("<td"); pos != std::string::npos;
             pos = cells.find("<td", pos + 1))
            ++count;
        EXPECT_EQ(count, 24u) << columns;
        EXPECT_EQ(rows, per == 6 ? 4u : 6u) << columns;
        EXPECT_NE(cells.find("width=\"" + std::to_string(100 / per) + "%\""), std::string::npos);
    }
}

TEST_F(WebSurnames, LetterPageListsDatesAndPartners)
{
    const std::string t = ExpandLetterToken(run.Context, 'T');
    // One banner for the surname, both people under it.
    EXPECT_EQ(t.find("<a name=\"'T_HART\"></a>\n<div class=\"letr_banner\">'t Hart</div>\n"), 0u)
        << t;
    // The first and the last find agree when the text occurs once; the check above has already
    // shown that it occurs.
    EXPECT_EQ(t.find("letr_banner"), t.rfind("letr_banner"));
    EXPECT_NE(t.find("<span class=\"letr_bddate\"> [b: 1899 d: 2 May 1960]</span>"),
              std::string::npos)
        << t;
    // The undated second marriage comes first.
    const size_t mary = t.find("Partner 1: ");
    const size_t anna = t.find("Partner 2: ");
    ASSERT_NE(mary, std::string::npos);
    ASSERT_NE(anna, std::string::npos);
    // The text between the two labels is the first partner's entry, so a name found there belongs
    // to that partner and not to the next.
    EXPECT_NE(t.substr(mary, anna - mary).find("Mary"), std::string::npos);
    EXPECT_NE(t.find("<span class=\"letr_mdate\"> [m: 1 Jun 1925]</span>"), std::string::npos) << t;

    const std::string a = ExpandLetterToken(run.Context, 'A');
    EXPECT_NE(a.find("[b: 1 Mar 1900]</span>"), std::string::npos) << a;
    EXPECT_NE(a.find("[d: 1970]</span>"), std::string::npos);
    // A letter without surnames gives empty text, with no banner or other markup.
    EXPECT_EQ(ExpandLetterToken(run.Context, 'Q'), "");
    const std::string z = ExpandLetterToken(run.Context, 'Z');
    // Zola has no facts, so even the span for the dates is left out.
    EXPECT_EQ(z.find("bddate"), std::string::npos);
}

// The index pages' date lists give every owner the date of the run's maps,
// substitutes included, and partner families the maps' order.
TEST_F(WebSurnames, IndexDatesAreTheRunMapsDates)
{
    StoreBuilder b(run.Store);
    b.Fact(f.Zola, 1, DayDate(1880, 2, 2)); // a christening for the birth
    b.Fact(f.Zola, 7, DayDate(1950));       // a burial for the death
    b.Fact(f.Zola, WebBirth);               // undated: not chosen
    b.Fact(f.AnnaSmith, WebBirth, DayDate(1901));
    b.Fact(f.AnnaSmith, 1, DayDate(1902)); // the exact birth wins
    const RecordId third = b.Family(f.Hart, b.Woman("Eve", "Hart"));
    b.FamilyFact(third, WebMarriage, DayDate(1921));
    b.FamilyFact(f.HartMary, 3, DayDate(1940)); // dated only by its end

    // Both calls come after the last fact has been added, so the maps and the lists are made from
    // the same records and can be compared.
    PrepareRunDates(run.Context);
    const WebIndexDates dates = BuildIndexDates(run.Store);
    // Absence looks different on the two sides: the map has no entry, while Find returns a date
    // that is not set. The lambda treats these as equal.
    const auto same = [](const DateMap& map, const WebIndexDates::List& list, RecordId id) {
        const auto found = map.find(id);
        const GenDate& date = WebIndexDates::Find(list, id);
        if (found == map.end())
            return !date.IsSet();
        // The flags are compared along with the value and the text, so a substitute date does not
        // pass for an exact one of the same day.
        return date.SortValue == found->second.SortValue && date.Flags == found->second.Flags &&
               date.GetText() == found->second.GetText();
    };
    // The loop covers people without facts too, so an owner who has a date on one side only is
    // noticed.
    for (const auto& [id, person] : run.Store.People) {
        EXPECT_TRUE(same(run.Context.BirthDates, dates.Births, id)) << id;
        EXPECT_TRUE(same(run.Context.DeathDates, dates.Deaths, id)) << id;
        EXPECT_EQ(PartnerFamilies(run.Context, id), PartnerFamilies(run.Store, dates, id)) << id;
    }
    for (const auto& [id, family] : run.Store.Families)
        EXPECT_TRUE(same(run.Context.UnionStarts, dates.UnionStarts, id)) << id;
    // The fact of 1940 is no start of a union, so Mary's family still counts as undated and comes
    // first. Eve's of 1921 and Anna's of 1925 follow by date, although Eve's was added last.
    EXPECT_EQ(PartnerFamilies(run.Store, dates, f.Hart),
              (std::vector<const GenFamily*>{FindFamilyById(run.Store.Families, f.HartMary),
                                             FindFamilyById(run.Store.Families, third),
                                             FindFamilyById(run.Store.Families, f.HartAnna)}));
    // The christening of 1880 stands in for the missing birth date and has to be marked as a
    // substitute.
    EXPECT_TRUE(WebIndexDates::Find(dates.Births, f.Zola).Flags & GenDate::SubstituteFlag);
}

TEST(WebLetterPages, WrittenForLettersInUseAndOldOnesDeleted)
{
    // Both passes share this folder, so the second one can show that it leaves the pages of the
    // first alone.
    const fs::path folder = MakeTempDir("kestrin-web-letters");
    for (const std::string_view extension : {".htm", ".html"}) {
        WebSettings settings;
        if (extension == ".html")
            settings.Style.Options |= web_options::HtmlExtension;
        WebTestRun run(settings, folder);
        InstallNameIndexTokens(run.Context.Handlers);
        StoreBuilder b(run.Store);
        b.Person("A", "\xC3\x89tienne"); // Étienne
        b.Person("B", "\xC3\x98rsted");  // Ørsted
        // No surname starts with B, so this page is out of date and must go. The file below has
        // another extension and is not a letter page of this run.
        WriteBytes(folder / ("Bind" + std::string(extension)), "stale");
        WriteBytes(folder / "Cind.other", "kept");
        WriteLetterPages(run.Context, "<!--@CHAR@-->: <!--@LETTER@-->");
        std::vector<std::string> written = run.Context.PagesWritten;
        EXPECT_EQ(written, (std::vector<std::string>{"Eind" + std::string(extension),
                                                     "Oind" + std::string(extension)}));
        EXPECT_FALSE(fs::exists(folder / ("Bind" + std::string(extension))));
        EXPECT_TRUE(fs::exists(folder / "Cind.other"));
        // The template's CHAR token gives the folded letter, so Étienne's page starts with "E: ".
        EXPECT_TRUE(ReadBytes(folder / ("Eind" + std::string(extension))).starts_with("E: "))
            << ReadBytes(folder / ("Eind" + std::string(extension)));
    }
    // The other extension's pages stay.
    EXPECT_TRUE(fs::exists(folder / "Eind.htm"));
    // There is no fixture here to remove the folder. It has to last until both passes are done, as
    // the check above still reads it.
    fs::remove_all(folder);
}

TEST(WebLetterPages, HtmlExtensionInSurnameLinks)
{
    WebSettings settings;
    settings.Style.Options |= web_options::HtmlExtension;
    WebTestRun run(settings);
    StoreBuilder b(run.Store);
    b.Person("A", "Smith");
    // The option has to change the links as well as the file names, or they would lead to pages
    // that are not written.
    EXPECT_NE(ExpandSurnameToken(run.Context, 6).find("href=\"Sind.html#SMITH\""),
              std::string::npos);
}

} // namespace
} // namespace kestrin
