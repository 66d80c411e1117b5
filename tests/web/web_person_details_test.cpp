/*
 * Checks the table of facts that ExpandPerDataToken writes for one person. Heading, Undated and
 * Dated build the expected rows; a test either joins them between TableStart and ClosingRow for an
 * exact match or searches the output for a few of them. The run needs a real folder, because cited
 * notes and sources get pages of their own and the album link depends on a file being present.
 */
#include "web/web_person_details.h"

#include "model/code_tables.h"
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

constexpr int32_t Birth = 5;
constexpr int32_t Death = 17;
constexpr int32_t Religion = 34;
constexpr int32_t Residence = 35;
constexpr int32_t Census = 10;

const std::string TableStart = "<table border=\"0\" cellspacing=\"0\">";
const std::string ClosingRow =
    "<tr valign=\"top\"><td class=\"pdata_fact\">&nbsp;</td><td class=\"pdata_date\">&nbsp;</td>"
    "<td class=\"pdata_detail\" width=\"90%\">&nbsp;</td></tr>\n</table>\n";

std::string Heading(const std::string& text)
{
    return "<tr valign=\"top\"><td class=\"pdata_head\" colspan=\"3\">" + text + "</td></tr>\n";
}

// Without a date the detail spans two columns, so this row fills the same three columns as a dated
// one. The detail is taken as finished markup, which is why callers pass "&nbsp;" for an empty one
// and escape the rest themselves.
std::string Undated(const std::string& label, const std::string& detail)
{
    return "<tr valign=\"top\"><td class=\"pdata_fact\" nowrap>" + label +
           "</td><td class=\"pdata_detail\" colspan=\"2\">" + detail + "</td></tr>\n";
}

std::string Dated(const std::string& label, const std::string& date, const std::string& detail)
{
    return "<tr valign=\"top\"><td class=\"pdata_fact\" nowrap>" + label +
           "</td><td class=\"pdata_date\" nowrap>" + date + "</td><td class=\"pdata_detail\">" +
           detail + "</td></tr>\n";
}

class WebPersonDetails : public ::testing::Test
{
  protected:
    WebPersonDetails() { InstallWebTokenHandlers(run.Context.Handlers); }
    ~WebPersonDetails() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // The first name record, which the builder makes preferred.
    std::string FullName(RecordId person) const
    {
        // The range is used without a check for being empty, so the person needs at least one name
        // record. The nameless person below must not be passed here.
        return FormatNameText(store.Names.Range(person).begin()->second, 2, 7, &DefaultPages());
    }

    // The run is built from folder, and store and b refer to run.Store, so these members have to
    // stay in this order.
    fs::path folder = MakeTempDir("kestrin-web-pdetails");
    WebTestRun run{WebSettings{}, folder};
    RecordStore& store = run.Store;
    StoreBuilder b{run.Store};
};

TEST_F(WebPersonDetails, PersonWithoutFactsAndSexes)
{
    // Values 1 to 3 have texts of their own; 0 and the undefined 7 both read "Unknown". The first
    // element spells out the pair type, because the loop cannot deduce one from the bare braces
    // after it.
    for (const auto& [sex, text] : {std::pair<uint8_t, std::string>{0, "Unknown"},
                                    {1, "Male"},
                                    {2, "Female"},
                                    {3, "Intersex"},
                                    {7, "Unknown"}}) {
        const RecordId person = b.Person("Ann", "Able", sex);
        EXPECT_EQ(ExpandPerDataToken(run.Context, person),
                  TableStart + Heading("Life Facts") + Undated("Full name", FullName(person)) +
                      Undated("Birth Sex", text) + ClosingRow)
            << int{sex};
    }
    // An ID without a person gives empty text, not an empty table.
    EXPECT_EQ(ExpandPerDataToken(run.Context, 999), "");

    // Nobody without a name record is left without the Full name row.
    const RecordId nameless = b.Nameless();
    EXPECT_EQ(ExpandPerDataToken(run.Context, nameless),
              TableStart + Heading("Life Facts") + Undated("Full name", "&nbsp;") +
                  Undated("Birth Sex", "Unknown") + ClosingRow);
}

TEST_F(WebPersonDetails, FactOrderFormsAndLabels)
{
    const RecordId person = b.Man("Carl", "Cole");
    store.People.Find(person)->UserID = "U-1";
    b.Fact(person, Census, DayDate(1850));
    b.Fact(person, Residence, DayDate(1900), "Oslo");
    b.Fact(person, Religion, DayDate(1950));
    GenFact& early = b.Fact(person, Residence, DayDate(1880));
    early.Detail = "farm & field";
    // This fact has neither date nor text, yet it still gets a row, and it stands under Life Facts
    // although it is added after several others.
    b.Fact(person, Birth);
    GenFact& trade = b.Fact(person, codes::PersonalUserDefined, {}, "Bergen");
    // The prefix in Detail becomes the label, and what follows it is joined to the fact's other
    // text, giving "Bergen / smith". The next fact has no such prefix and falls back to the label
    // "User defined".
    trade.Detail = trade.BuildUserTypeDetail("Apprenticeship") + "smith";
    b.Fact(person, codes::PersonalUserDefined, DayDate(1870));

    // The kind of fact decides the order first and the date second. Census of 1850 therefore comes
    // after Religion of 1950, while the Residence of 1880 comes before that of 1900 although it
    // was added later. The user ID stands between the known kinds and the user defined facts.
    const std::string expected =
        TableStart + Heading("Life Facts") + Undated("Full name", FullName(person)) +
        Undated("Birth Sex", "Male") + Undated("Birth", "&nbsp;") + Heading("Other Facts") +
        Dated("Religion", "1950", "&nbsp;") + Dated("Residence", "1880", "farm &amp; field") +
        Dated("Residence", "1900", "Oslo") + Dated("Census", "1850", "&nbsp;") +
        Undated("User ID", "U-1") + Undated("Apprenticeship", "Bergen / smith") +
        Dated("User defined", "1870", "&nbsp;") + ClosingRow;
    // The whole text is compared, so an extra, missing or misplaced row fails the test.
    EXPECT_EQ(ExpandPerDataToken(run.Context, person), expected);
}

TEST_F(WebPersonDetails, OtherNamesAndEvidence)
{
    const RecordId person = b.Woman("Dora", "Dahl");
    GenName& other = b.Name(person, "Dora", "Berg");
    // The type picks the label of the row under Other Names.
    other.Type = 3; // spousal
    const RecordId note = b.Note("n");
    const RecordId source = b.Source("s");
    GenFact& death = b.Fact(person, Death, DayDate(1990));
    store.SetNoteId(death, note);
    store.SetSourceId(death, source);
    // The source is now cited by both the name and the death. Each of them gets its own mark, but
    // the Evidence row is expected to list S1 once.
    store.SetSourceId(store.Names.Range(person).begin()->second, source);
    // A note that is gone gets neither a mark nor a place in the evidence row.
    store.SetNoteId(other, 77);

    // In a mark notes stand before sources with a bare comma between them; the Evidence row puts a
    // blank after the comma.
    const std::string mark = "<sup>&nbsp;<a href=\"N1.htm\">N1</a>,<a href=\"S1.htm\">S1</a></sup>";
    const std::string text = ExpandPerDataToken(run.Context, person);
    EXPECT_NE(
        text.find(Undated("Full name<sup>&nbsp;<a href=\"S1.htm\">S1</a></sup>", FullName(person))),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(Dated("Death" + mark, "1990", "&nbsp;")), std::string::npos) << text;
    EXPECT_NE(text.find(Heading("Other Names") +
                        Undated("Spousal Name", FormatNameText(other, 2, 7, &DefaultPages()))),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find(Undated("Evidence", "<a href=\"N1.htm\">N1</a>, <a href=\"S1.htm\">S1</a>")),
        std::string::npos)
        << text;
    // Expanding the table also writes the pages of the cited note and source, while the missing
    // note gets no page.
    EXPECT_TRUE(fs::exists(folder / "N1.htm"));
    EXPECT_TRUE(fs::exists(folder / "S1.htm"));
    EXPECT_FALSE(fs::exists(folder / "N77.htm"));
    EXPECT_EQ(text.find("N77"), std::string::npos);
    // The list of cited notes is empty again afterwards, so nothing is carried over into the next
    // person's Evidence row.
    EXPECT_TRUE(run.Context.PersonCited.Notes.empty());
}

TEST_F(WebPersonDetails, AlbumLinkAlone)
{
    const RecordId person = b.Man("Egil", "Eng");
    const std::string album = "P" + std::to_string(person) + "A.htm";
    // The file has to be in the run's folder before the table is built, as the link is made for an
    // album that exists.
    WriteBytes(folder / album, "album");
    // Nothing is cited here, so the album link alone is enough to bring up the Evidence row.
    EXPECT_NE(ExpandPerDataToken(run.Context, person)
                  .find(Undated("Evidence",
                                "&#10063;&nbsp;<a href=\"" + album + "\">PERSONAL&nbsp;ALBUM</a>")),
              std::string::npos);
}

} // namespace
} // namespace kestrin
