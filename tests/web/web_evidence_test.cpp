/*
 * Checks how notes and sources are shown as evidence on the web pages: the two index tables, the
 * list of records that cite one item, the text of a note or source, and the page written for a
 * note. A typical test builds people and families in the fixture's store, points records at a note
 * or source by id, and compares the HTML or the list that comes out. Building the index also
 * writes pages as a side effect, so the fixture gives each test a temporary folder and removes it
 * afterwards.
 */
#include "web/web_evidence.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "web/template_engine.h"
#include "web/web_commands.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Format flags for the expected names. They must lead to the same text that the evidence code puts
// in its tables, since the tests compare the two directly.
constexpr uint16_t LinkedPerson = 0x47;
// Fact type numbers. The tests expect the labels Birth, User defined, Witness and Marriage for
// them, but a user defined fact that carries its own type name shows that name.
constexpr int32_t BirthFact = 5;
constexpr int32_t UserDefinedFact = 39;
constexpr int32_t WitnessFact = 14;
constexpr int32_t MarriageFact = 6;

class WebEvidenceTest : public ::testing::Test
{
  protected:
    WebEvidenceTest() { InstallWebTokenHandlers(run.Context.Handlers); }
    ~WebEvidenceTest() override
    {
        // With an error code, a folder that cannot be removed is ignored. Without it the call
        // could throw, and an exception leaving a destructor ends the whole test program.
        std::error_code error;
        fs::remove_all(folder, error);
    }

    std::string Name(RecordId person) const
    {
        return FormatPersonName(&run.Store.Names, person, 2, LinkedPerson, &DefaultPages());
    }
    std::string Couple(RecordId family) const
    {
        return FormatFamilyName(run.Store, family, 2, LinkedPerson | 0x2000, &DefaultPages());
    }

    // Members are initialised in the order they are declared. The folder must come before the run
    // that receives it, and the run before the store reference and the builder that refer to its
    // store.
    fs::path folder = MakeTempDir("kestrin-web-evidence");
    WebTestRun run{WebSettings{}, folder};
    RecordStore& store = run.Store;
    StoreBuilder b{run.Store};
};

TEST_F(WebEvidenceTest, NoNotesOrSourcesGiveEmptyIndexTables)
{
    b.Man("Adam", "First");
    EXPECT_EQ(ExpandEvidence1Token(run.Context), "");
    EXPECT_EQ(ExpandEvidence2Token(run.Context), "");
    // Id 0 means no evidence and gives no link. No source 3 has been stored, so the next check
    // shows that the link is built from the id alone, with the last argument choosing the source
    // form.
    EXPECT_EQ(EvidenceLink(run.Context, 0, false), "");
    EXPECT_EQ(EvidenceLink(run.Context, 3, true), "<a href=\"S3.htm\">Source&nbsp;3</a>");
}

TEST_F(WebEvidenceTest, UsesOfOneNoteUnderOneLink)
{
    // Only note 1 is cited. Note 2 and Eve are there to show that an uncited note and a person
    // without evidence stay out of the tables.
    const RecordId person = b.Man("Adam", "First");
    const RecordId note = b.Note("Seen");
    b.Note("Nobody cites this");
    const RecordId other = b.Woman("Eve", "Second");
    // Cited in the opposite order of the walk: the rows keep the walk's.
    store.SetNoteId(b.Fact(person, BirthFact, DayDate(1900)), note);
    // Points into the store's own names and is used again for the expected text, so no person
    // should be added in between.
    GenName* name = &store.Names.Range(person).begin()->second;
    store.SetNoteId(*name, note);
    store.SetNoteId(*store.People.Find(person), note);

    const std::string key = "<table border=\"0\" cellspacing=\"0\"><tr valign=\"top\"><td "
                            "class=\"evid_keyid\">Evidence</td><td class=\"evid_keyitm\">Item</td>"
                            "<td class=\"evid_keyref\">Reference</td></tr>\n";
    // The note's cell stands only in the first row and spans all three, so its rowspan must equal
    // the number of uses. The citations are made as birth, name, person, but the rows come as
    // person, name, birth.
    const std::string expected =
        key +
        "<tr valign=\"top\"><td class=\"evid_id\" nowrap rowspan=\"3\"><a href=\"N1.htm\">Note "
        "1</a></td><td class=\"evid_item\" nowrap>Person</td><td class=\"evid_ref\">" +
        Name(person) +
        "</td></tr>\n<tr valign=\"top\"><td class=\"evid_item\" nowrap>Name</td><td "
        "class=\"evid_ref\">" +
        FormatNameText(*name, 2, LinkedPerson, &DefaultPages()) +
        "</td></tr>\n<tr valign=\"top\"><td class=\"evid_item\" nowrap>Birth</td><td "
        "class=\"evid_ref\">" +
        Name(person) + "</td></tr>\n</table>\n";
    EXPECT_EQ(ExpandEvidence1Token(run.Context), expected);
    // The index wrote the page it links, and only that one.
    EXPECT_TRUE(fs::exists(folder / "N1.htm"));
    EXPECT_FALSE(fs::exists(folder / "N2.htm"));

    // The second table turns the view round: one person's uses share a cell, separated by commas,
    // and the same note is linked once for each use.
    const std::string byPerson = ExpandEvidence2Token(run.Context);
    EXPECT_NE(
        byPerson.find("<td class=\"evid_ref\">Person:&nbsp;<a href=\"N1.htm\">Note&nbsp;1</a>, "
                      "Name:&nbsp;<a href=\"N1.htm\">Note&nbsp;1</a>, "
                      "Birth:&nbsp;<a href=\"N1.htm\">Note&nbsp;1</a></td>"),
        std::string::npos)
        << byPerson;
    EXPECT_EQ(byPerson.find(Name(other)), std::string::npos);
}

TEST_F(WebEvidenceTest, KindsOfCitingRecords)
{
    const RecordId man = b.Man("Hugo", "Hart");
    const RecordId woman = b.Woman("Ida", "Hart");
    const RecordId child = b.Man("Jon", "Hart");
    const RecordId family = b.Family(man, woman);
    const RecordId source = b.Source("Parish book");
    // The child link is cited first but is expected sixth. The order comes from the walk over the
    // records: personal facts, family facts, child links, personal attachments, family
    // attachments.
    GenChild& link = b.Child(family, child);
    store.SetSourceId(link, source);
    store.SetSourceId(b.FamilyFact(family, WitnessFact), source);
    store.SetSourceId(b.FamilyFact(family, MarriageFact, DayDate(1920)), source);
    // A type name stored in the detail becomes the label. The woman's fact has none and falls back
    // to "User defined".
    GenFact& trade = b.Fact(man, UserDefinedFact);
    trade.Detail = trade.BuildUserTypeDetail("Apprenticeship");
    store.SetSourceId(trade, source);
    store.SetSourceId(b.Fact(woman, UserDefinedFact), source);
    // A type name is data like any other, so its markup must come out escaped in the label.
    GenFact& hostile = b.Fact(child, UserDefinedFact);
    hostile.Detail = hostile.BuildUserTypeDetail("<script>x</script>");
    store.SetSourceId(hostile, source);
    store.SetSourceId(b.Attachment(woman, "a.jpg"), source);
    store.SetSourceId(b.Attachment(family, "f.jpg", true), source);

    // The last argument says whether the id belongs to a source or a note, since the number alone
    // does not tell.
    const EvidenceUseList uses = CollectEvidenceUses(run.Context, source, EvidenceOfSource);
    std::vector<std::pair<std::string, std::string>> rows;
    // Copied into plain pairs, so that one comparison covers the labels, the items and their
    // order.
    for (const WebEvidence& use : uses)
        rows.emplace_back(use.Kind, use.Item);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Apprenticeship", Name(man)},
        {"User defined", Name(woman)},
        {"&lt;script&gt;x&lt;/script&gt;", Name(child)},
        {"Witness", Couple(family)},
        {"Marriage", Couple(family)},
        {"Child", Name(child) + " &lt;child of&gt; " + Couple(family)},
        {"Personal attachment", Name(woman)},
        {"Family attachment", Couple(family)},
    };
    EXPECT_EQ(rows, expected);

    // The partners' own evidence leaves out the witness.
    const std::string byPerson = ExpandEvidence2Token(run.Context);
    EXPECT_EQ(byPerson.find("Witness"), std::string::npos);
    EXPECT_NE(byPerson.find("Marriage:&nbsp;"), std::string::npos);
    EXPECT_EQ(byPerson.find("<script>"), std::string::npos);

    // A child link whose family is gone shows only the child.
    store.EraseFamily(family);
    const EvidenceUseList orphan = CollectEvidenceUses(run.Context, source, EvidenceOfSource);
    // Searched by label, because erasing the family can change which rows stand before this one.
    const auto childRow = std::find_if(orphan.begin(), orphan.end(),
                                       [](const WebEvidence& use) { return use.Kind == "Child"; });
    ASSERT_NE(childRow, orphan.end());
    EXPECT_EQ(childRow->Item, Name(child));
}

TEST_F(WebEvidenceTest, PeopleOfTheSameNameStandTogether)
{
    const RecordId note = b.Note("n");
    // Zed is created first but must be listed last. The surnames differ only in case, so they
    // count as equal and the given names decide.
    const RecordId zed = b.Man("Zed", "Able");
    const RecordId first = b.Man("Ann", "able");
    const RecordId second = b.Man("Ann", "ABLE");
    for (const RecordId person : {zed, first, second})
        store.SetNoteId(*store.People.Find(person), note);
    const std::string table = ExpandEvidence2Token(run.Context);
    const size_t zedAt = table.find(Name(zed));
    const size_t firstAt = table.find(Name(first));
    const size_t secondAt = table.find(Name(second));
    ASSERT_NE(zedAt, std::string::npos);
    // A name that is not found gives npos, the largest value, so this also fails if either Ann is
    // missing.
    EXPECT_LT(std::max(firstAt, secondAt), zedAt);
    EXPECT_TRUE(ComparePersonsByName("able, ann", "ABLE, Zed"));
    // Names that differ only in case are equal, and a comparison used for sorting must return
    // false for equal items.
    EXPECT_FALSE(ComparePersonsByName("ABLE, ANN", "able, ann"));
}

TEST_F(WebEvidenceTest, NoteAndSourceData)
{
    struct Case
    {
        std::string Detail;
        std::string Expected;
    };
    // An empty detail gives no label at all. A single line loses its trailing spaces and stays
    // beside the label. Several lines start below it, each newline becoming a break. The ampersand
    // is escaped while the italic tags are kept.
    const Case notes[] = {
        {"", ""},
        {"One line  ", "<b>Detail:</b> One line<br>"},
        {"First & <i>second</i>\nthird",
         "<b>Detail:</b><br>\nFirst &amp; <i>second</i><br>\nthird"},
    };
    for (const Case& c : notes) {
        const RecordId note = b.Note(c.Detail);
        EXPECT_EQ(ExpandNoteDataToken(run.Context, note), c.Expected) << c.Detail;
    }
    const RecordId dated = b.Note("x");
    store.Notes.Find(dated)->Date = DayDate(1901, 2, 3);
    EXPECT_EQ(ExpandNoteDataToken(run.Context, dated),
              "<b>Date:</b> 3 Feb 1901<br><b>Detail:</b> x<br>");
    // A note that does not exist gives an empty text.
    EXPECT_EQ(ExpandNoteDataToken(run.Context, 999), "");

    // A repository text of 81 characters goes onto a line of its own.
    for (const size_t length : {80u, 81u}) {
        // The text adds a full stop to the name, so the name is one character shorter than the
        // length tested: 79 letters make 80 and stay on the line, 80 letters make 81 and move
        // down.
        const RecordId repository = b.Repository(std::string(length - 1, 'r'));
        const RecordId source = b.Source("T<i>itle</i>", repository);
        GenSource& record = *store.Sources.Find(source);
        record.SourceAuthor = "A & B";
        record.Detail = "two\nlines";
        const std::string heldBy =
            std::string(length > 80 ? "<br>\n" : "") + std::string(length - 1, 'r') + ".";
        EXPECT_EQ(ExpandSourceDataToken(run.Context, source),
                  "<b>Title:</b> T<i>itle</i><br><b>Author:</b> A &amp; B<br>"
                  "<b>Detail:</b><br>\ntwo<br>\nlines<br>\n<b>Held By:</b> " +
                      heldBy + "<br>")
            << length;
    }
}

TEST_F(WebEvidenceTest, NoteAndSourcePagesListTheirUses)
{
    const RecordId person = b.Man("Adam", "First");
    // Script tags are escaped, unlike the italic tags in the note data test.
    const RecordId note = b.Note("About <script>alert(1)</script>");
    store.SetNoteId(*store.People.Find(person), note);
    WriteNotePage(run.Context, note);
    const std::string page = ReadBytes(folder / "N1.htm");
    EXPECT_NE(page.find("About &lt;script&gt;"), std::string::npos) << page;
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"evid_item\" nowrap>Person</td><td class=\"evid_ref\">" +
                        Name(person) + "</td>"),
              std::string::npos);
    // Written once per run: a second call leaves the file alone.
    fs::remove(folder / "N1.htm");
    WriteNotePage(run.Context, note);
    EXPECT_FALSE(fs::exists(folder / "N1.htm"));
    // A note nothing cites has no uses table.
    EXPECT_EQ(BuildEvidenceUseTable(CollectEvidenceUses(run.Context, 999, EvidenceOfNote)), "");
}

} // namespace
} // namespace kestrin
