/*
 * Checks how the lists of albums for the index page are made. File names such as P12A.htm or
 * F7A.htm in the site folder give the ids, the store gives the names for them, and the entries are
 * sorted by name and written out as lines of HTML. An id without a record is dropped. Tests put
 * stub pages into a temporary folder; one also hands over a finished reading through
 * Context.AlbumPages, which then takes the folder's place.
 */
#include "web/web_album_index.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/format_checks.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/markup.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

TEST(AlbumIndex, PageNamesCountOnlyInTheirExactForm)
{
    struct Case
    {
        const char* Name;
        char Kind;
        const char* Extension;
        RecordId Expected;
    };
    // The id has to be in plain decimal: P012A.htm is refused, so that 12 is not reached under a
    // second number. 4294967295 is the largest 32-bit value and counts; the next number up gives
    // 0, which here means no album page.
    const Case cases[] = {
        {"P12A.htm", 'P', ".htm", 12},
        {"P12A.html", 'P', ".htm", 0},
        {"P12.htm", 'P', ".htm", 0},
        {"P12.jpg", 'P', ".htm", 0},
        {"P12A.html", 'P', ".html", 12},
        {"P12A.htm", 'P', ".html", 0},
        {"p12A.htm", 'P', ".htm", 0},
        {"P12a.htm", 'P', ".htm", 0},
        {"P12A.HTM", 'P', ".htm", 0},
        {"P012A.htm", 'P', ".htm", 0},
        {"PA.htm", 'P', ".htm", 0},
        {"P1xA.htm", 'P', ".htm", 0},
        {"P-1A.htm", 'P', ".htm", 0},
        {"P4294967296A.htm", 'P', ".htm", 0},
        {"F7A.htm", 'F', ".htm", 7},
        {"F7A.htm", 'P', ".htm", 0},
        {"P4294967295A.htm", 'P', ".htm", 4294967295u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlbumPageId(c.Name, c.Kind, c.Extension), c.Expected) << c.Name << c.Extension;

    // One reading of a folder holding every name finds the pages of both
    // kinds that the table names for the extension.
    test::TempFolder folder;
    for (const Case& c : cases)
        WriteBytes(folder.Path() / c.Name, "album");
    for (const bool html : {false, true}) {
        WebSettings settings;
        if (html)
            settings.Style.Options |= web_options::HtmlExtension;
        WebTestRun run(settings, folder.Path());
        WebAlbumPages expected;
        for (const Case& c : cases) {
            if (c.Expected != 0 && c.Extension == settings.PageExtension())
                (c.Kind == 'P' ? expected.People : expected.Families).push_back(c.Expected);
        }
        // FindAlbumPages is expected to give ascending ids: 12 and 4294967295 for .htm, 12 alone
        // for .html. Families needs no sort, as the table yields at most the one id 7.
        std::sort(expected.People.begin(), expected.People.end());
        const WebAlbumPages found = FindAlbumPages(run.Context);
        EXPECT_EQ(found.People, expected.People) << html;
        EXPECT_EQ(found.Families, expected.Families) << html;
    }
}

TEST(AlbumIndex, KeysCompareLettersAsCapitals)
{
    // As a capital, z is 5A and lies below the underscore's 5F; as a small letter it would be 7A
    // and sort after it. Equal keys are not less than each other, which a sort needs, and a key
    // comes before a longer one that begins with it.
    EXPECT_TRUE(AlbumKeyLess("abc", "ABD"));
    EXPECT_FALSE(AlbumKeyLess("ABC", "abc"));
    EXPECT_TRUE(AlbumKeyLess("ab", "ABC"));
    // "_" sorts after the capitals it lies above.
    EXPECT_TRUE(AlbumKeyLess("z", "_"));
    EXPECT_TRUE(AlbumKeyLess("", "a"));
}

class AlbumIndexFolder : public ::testing::Test
{
  protected:
    // The text is a stub: the lists are expected to follow from the file names alone.
    void Page(const std::string& name) { WriteBytes(folder.Path() / name, "album"); }
    std::string P(RecordId id, const char* tail = "A.htm")
    {
        return "P" + std::to_string(id) + tail;
    }
    std::string F(RecordId id) { return "F" + std::to_string(id) + "A.htm"; }

    test::TempFolder folder;
};

struct AlbumPeople
{
    RecordId Zola, Nameless, Markup, Anna, Unlisted;
};

// Braces evaluate from left to right, so the people are created in the order of the fields. Two
// stores filled by this function must get the same ids, as the .html part of the next test
// compares an id from one with an entry from the other.
AlbumPeople MakeAlbumPeople(RecordStore& store)
{
    StoreBuilder b(store);
    return {b.Woman("Zoe", "Zola"), b.Nameless(), b.Man("Tom", "Bad<script>"),
            b.Woman("Anna", "Aaron"), b.Woman("Una", "Abbot")};
}

TEST_F(AlbumIndexFolder, PeopleAreListedByNameFromTheFolder)
{
    WebTestRun run(WebSettings{}, folder.Path());
    const auto [zola, nameless, markup, anna, unlisted] = MakeAlbumPeople(run.Store);
    for (const RecordId id : {zola, nameless, markup, anna})
        Page(P(id));
    Page("P9999A.htm"); // the person was deleted since
    // This person has an .html album, a thumbnail and a personal page, but no .htm album, so the
    // default run must not list them.
    Page(P(unlisted, "A.html"));
    Page(P(unlisted, ".jpg"));
    Page(P(unlisted, ".htm"));

    std::vector<RecordId> order;
    for (const PersonAlbumEntry& entry : ListPersonAlbums(run.Context))
        order.push_back(entry.Person->ID);
    // The nameless person comes first, then Aaron, Bad and Zola.
    EXPECT_EQ(order, (std::vector<RecordId>{nameless, anna, markup, zola}));

    const std::string text = ExpandPersAlbumToken(run.Context);
    const std::string zolaLine =
        "<span class=\"albmidx_name\"><a href=\"" + P(zola) + "\">" +
        FormatPersonName(&run.Store.Names, zola, MarkupHtml, 0x7, &DefaultPages()) +
        "</a></span><br>\n";
    EXPECT_TRUE(text.ends_with(zolaLine)) << text;
    // Without a name the link text is empty, but the line is still written.
    EXPECT_TRUE(text.starts_with("<span class=\"albmidx_name\"><a href=\"" + P(nameless) +
                                 "\"></a></span><br>\n"))
        << text;
    EXPECT_EQ(text.find("<script>"), std::string::npos);
    EXPECT_NE(text.find("&lt;script&gt;"), std::string::npos);

    // With ".html" only the one page of that extension counts.
    WebSettings html;
    html.Style.Options |= web_options::HtmlExtension;
    WebTestRun htmlRun(html, folder.Path());
    MakeAlbumPeople(htmlRun.Store);
    const std::vector<PersonAlbumEntry> htmlEntries = ListPersonAlbums(htmlRun.Context);
    ASSERT_EQ(htmlEntries.size(), 1u);
    EXPECT_EQ(htmlEntries[0].Person->ID, unlisted);
}

TEST_F(AlbumIndexFolder, CouplesAreShownAndSortedManFirst)
{
    WebTestRun run(WebSettings{}, folder.Path());
    StoreBuilder b(run.Store);
    const RecordId adam = b.Man("Adam", "Young");
    const RecordId bella = b.Woman("Bella", "Abel");
    const RecordId carl = b.Man("Carl", "Moss");
    const RecordId dora = b.Woman("Dora", "Brand");
    const RecordId eve = b.Woman("Eve", "Cole");
    // In these four families the one given second is shown first: Adam beside a woman, Eve beside
    // another woman, Carl alone. A 0 in that place leaves First null. The expected order follows
    // from First: nobody, Cole, Moss, Young.
    const RecordId womanFirst = b.Family(bella, adam); // Young, Adam
    const RecordId twoWomen = b.Family(dora, eve);     // Cole, Eve
    const RecordId womanAlone = b.Family(eve, 0);      // nobody first
    const RecordId manAsPartner = b.Family(0, carl);   // Moss, Carl
    for (const RecordId id : {womanFirst, twoWomen, womanAlone, manAsPartner})
        Page(F(id));
    Page("F9999A.htm");

    const std::vector<FamilyAlbumEntry> entries = ListFamilyAlbums(run.Context);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Family->ID, womanAlone);
    EXPECT_EQ(entries[0].First, nullptr);
    EXPECT_EQ(entries[0].Second->ID, eve);
    EXPECT_EQ(entries[1].Family->ID, twoWomen);
    EXPECT_EQ(entries[1].First->ID, eve);
    EXPECT_EQ(entries[2].Family->ID, manAsPartner);
    EXPECT_EQ(entries[2].First->ID, carl);
    EXPECT_EQ(entries[3].Family->ID, womanFirst);
    EXPECT_EQ(entries[3].First->ID, adam);
    EXPECT_EQ(entries[3].SecondName->Given, "Bella");

    const std::string text = ExpandFamAlbumToken(run.Context);
    EXPECT_LT(text.find(F(womanAlone)), text.find(F(twoWomen)));
    EXPECT_LT(text.find(F(manAsPartner)), text.find(F(womanFirst)));
    // The names are searched from this family's link onwards, so earlier lines cannot supply a
    // match.
    const size_t line = text.find(F(womanFirst));
    EXPECT_LT(text.find("Adam", line), text.find("Bella", line)) << text;
}

// The album index page reads the folder once: both lists follow that
// reading, not the folder as it is later.
TEST_F(AlbumIndexFolder, BothListsFollowTheReadingOfThePage)
{
    WebTestRun run(WebSettings{}, folder.Path());
    StoreBuilder b(run.Store);
    const RecordId tom = b.Man("Tom", "Lee");
    const RecordId family = b.Family(tom, b.Woman("Ann", "Lee"));
    // Takes the part of a reading done earlier. Neither tom's nor the family's page is in the
    // folder, yet both must be listed; 9999 belongs to no person and is dropped.
    run.Context.AlbumPages =
        std::make_shared<const WebAlbumPages>(WebAlbumPages{{tom, 9999}, {family}});
    Page(F(b.Family(b.Man("Max", "Moss"), 0))); // written after the reading
    EXPECT_EQ(ExpandPersAlbumToken(run.Context),
              "<span class=\"albmidx_name\"><a href=\"" + P(tom) + "\">" +
                  FormatPersonName(&run.Store.Names, tom, MarkupHtml, 0x7, &DefaultPages()) +
                  "</a></span><br>\n");
    const std::vector<FamilyAlbumEntry> families = ListFamilyAlbums(run.Context);
    ASSERT_EQ(families.size(), 1u);
    EXPECT_EQ(families[0].Family->ID, family);
}

TEST_F(AlbumIndexFolder, NoAlbumPagesGiveEmptyTexts)
{
    WebTestRun run(WebSettings{}, folder.Path());
    // A person without an album page adds no line.
    StoreBuilder(run.Store).Man("Tom", "Lee");
    EXPECT_EQ(ExpandPersAlbumToken(run.Context), "");
    EXPECT_EQ(ExpandFamAlbumToken(run.Context), "");
    // A folder that does not exist gives the same empty text as one without album pages.
    WebTestRun nowhere(WebSettings{}, folder.Path() / "missing");
    EXPECT_EQ(ExpandPersAlbumToken(nowhere.Context), "");
}

} // namespace
} // namespace kestrin
