// The Family Group Sheet's body: partner order, union facts and ages,
// children with their facts, unions and relationships, evidence and
// pictures.

#include "reports/person/family_group_sheet.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "reports/person/summary_sections.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Builds family group sheets from small in-memory stores and checks the RTF that comes back, by
// searching it for fragments or by comparing whole table rows joined with bars. A test fills the
// store through the builder first and then asks for the sheet, which is made from the store as it
// stands at that moment. Expected names, dates and labels come from the model's own formatters and
// code tables, while the RTF around them is spelled out here.
bool HasRow(const std::vector<std::string>& rows, const std::string& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

class FamilyGroupSheetTest : public ::testing::Test
{
  protected:
    ~FamilyGroupSheetTest() override { fs::remove_all(folder); }

    // Settings and sections are made anew per call, so the options of one sheet don't reach the
    // next. The sections get the fixture's folder, where TagPicture writes its files.
    std::string Sheet(RecordId family, uint32_t options = 0)
    {
        ReportSettings settings;
        settings.ReportOptions = options;
        SummarySections sections(store, settings, folder);
        return BuildFamilyGroupSheetBody(sections, family);
    }
    // Where a person's banner starts.
    size_t Banner(const std::string& sheet, RecordId person)
    {
        // The line break before \par tells a banner from a child's header, where \par follows the
        // brace directly. The result is npos when the person has no banner, which the tests use to
        // check for absence.
        return sheet.find("{PID: " + std::to_string(person) + "}\n\\par ");
    }
    std::string Name(RecordId id)
    {
        // The person must have a preferred name, because the pointer is dereferenced here.
        return FormatNameText(*GetPreferredName(store.Names, id), 1, 6);
    }
    void TagPicture(RecordId owner, bool family)
    {
        // The letter keeps a person and a family with the same id apart: id 3 gives 3p.png or
        // 3f.png.
        const std::string file = std::to_string(owner) + (family ? "f" : "p") + ".png";
        // The eight bytes are the PNG signature, with no image data after it. The temporary stream
        // closes at the end of the statement, so the file is complete before a sheet is built.
        std::ofstream(folder / file, std::ios::binary) << "\x89PNG\r\n\x1a\n";
        b.Attachment(owner, file, family).Fileinfo = "#TAGGED4REPORT#";
    }

    RecordStore store;
    StoreBuilder b{store};
    fs::path folder = [] {
        // Process id and test name together keep parallel runs, and the tests of one run, out of
        // each other's folders.
        const fs::path path = fs::temp_directory_path() /
                              ("kestrin-sheet-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path);
        return path;
    }();
};

TEST_F(FamilyGroupSheetTest, PartnersUnionFactsAndAges)
{
    const RecordId dad = b.Man("Dad", "Grey");
    const RecordId mum = b.Woman("Mum", "Grey");
    // The wife stored first; an engagement after the marriage still comes
    // first; a user id and a user-defined fact.
    const RecordId couple = b.Family(mum, dad);
    b.FamilyFact(couple, 6, DayDate(1900), "York");
    b.FamilyFact(couple, 5, DayDate(1950));
    b.FamilyFact(couple, 13).Detail = "Own";
    // The braces must come back escaped, as F\{1\}, because bare ones would open and close an RTF
    // group.
    store.Families.Find(couple)->UserID = "F{1}";
    // Gives Mum a second family, so each of the two sheets has one other family of hers to list.
    const RecordId alone = b.Family(0, mum);

    const std::string sheet = Sheet(couple);
    ASSERT_NE(Banner(sheet, dad), std::string::npos);
    EXPECT_LT(Banner(sheet, dad), Banner(sheet, mum));
    const std::string label5 = "\\b " + FamilyFacts().Label(5) + "\\b0";
    const std::string label6 = "\\b " + FamilyFacts().Label(6) + "\\b0";
    const std::string label13 = "\\b " + FamilyFacts().Label(13) + "\\b0";
    const std::vector<std::string> rows = test::JoinedDataRows(sheet);
    const auto at = [&](const std::string& prefix) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].rfind(prefix, 0) == 0)
                return i;
        }
        // A row that isn't found counts as lying past the end, so a less-than check with it on the
        // left fails.
        return rows.size();
    };
    EXPECT_LT(at(label5 + "|"), at(label6 + "|" + DayDate(1900).GetText() + "|York"));
    EXPECT_LT(at(label6 + "|"), at("\\b User ID\\b0||F\\{1\\}"));
    EXPECT_LT(at("\\b User ID\\b0|"), at(label13 + "||Own"));
    // Label 13 stands only on the right-hand side above, where a missing row would pass, so its
    // presence is checked by itself.
    EXPECT_LT(at(label13), rows.size());
    // With both partners known the union table has no Partner row; rows.size() here means not
    // found.
    EXPECT_EQ(at("\\b Partner\\b0"), rows.size());
    // Mum's other family is listed apart from the sheet's own.
    EXPECT_EQ(test::Occurrences(sheet, "Other Partners"), 1u);

    // Only a second partner: one summary, the union table starts with the
    // undefined partner, a blank union row, no age known.
    const std::string lone = Sheet(alone);
    EXPECT_EQ(Banner(lone, dad), std::string::npos);
    EXPECT_NE(Banner(lone, mum), std::string::npos);
    // The other family of the partner is listed apart from the sheet's own.
    EXPECT_EQ(test::Occurrences(lone, "Other Partners"), 1u);
    const std::vector<std::string> loneRows = test::JoinedDataRows(lone);
    const auto first = std::find_if(loneRows.begin(), loneRows.end(), [](const std::string& row) {
        return row.rfind("\\b Partner\\b0", 0) == 0;
    });
    ASSERT_NE(first, loneRows.end());
    EXPECT_EQ(*first, "\\b Partner\\b0||Undefined");
    EXPECT_EQ(*(first + 1), "\\b " + FamilyFacts().Label(12) + "\\b0||");
    EXPECT_TRUE(HasRow(loneRows, "\\b Age(s)\\b0||Unknown"));
    // An id without a family record gives an empty body, not a sheet with blank rows.
    EXPECT_TRUE(Sheet(999).empty());
}

TEST_F(FamilyGroupSheetTest, ChildrenGetFactsUnionsAndRelationshipsWhereNotByBirth)
{
    const RecordId dad = b.Man("Dad", "Grey");
    const RecordId mum = b.Woman("Mum", "Grey");
    const RecordId family = b.Family(dad, mum);
    const RecordId adopted = b.Person("Ada", "Grey", 2);
    const RecordId born = b.Person("Bob", "Grey", 1);
    b.Fact(born, 5, DayDate(1905));
    b.Child(family, adopted, BirthRelation, AdoptedRelation);
    b.Child(family, born);
    // The adopted child's own union, without a marriage fact.
    const RecordId husband = b.Man("Hal", "Blue");
    const RecordId union_ = b.Family(husband, adopted);

    for (const uint32_t options : {0u, RptIncludeIds}) {
        const std::string sheet = Sheet(family, options);
        const std::vector<std::string> rows = test::JoinedDataRows(sheet);
        const std::string relation = "|\\b Relationship\\b0||";
        // Both rows are Ada's. One relation that isn't by birth is enough to list both parents,
        // her birth relation to Dad included, while Bob, linked with the default relations, gets
        // none.
        EXPECT_EQ(
            std::count_if(rows.begin(), rows.end(),
                          [&](const std::string& row) { return row.rfind(relation, 0) == 0; }),
            2);
        EXPECT_TRUE(HasRow(rows, relation + "To " + Name(dad) + ": " + Relations().Label(0)));
        EXPECT_TRUE(HasRow(rows, relation + "To " + Name(mum) + ": " + Relations().Label(1)));
        // The adopted child's rows come before the birth child's header.
        EXPECT_LT(sheet.rfind("\\b Relationship\\b0"),
                  sheet.find("{PID: " + std::to_string(born) + "}\\par"));
        EXPECT_NE(sheet.find("{F}\\tab {\\b {" + Name(adopted) + "}"), std::string::npos);
        EXPECT_NE(sheet.find("{M}\\tab {\\b {" + Name(born) + "}"), std::string::npos);
        // Every child has Birth and Death rows.
        EXPECT_EQ(test::Occurrences(sheet, "Child Facts Table"), 2u);
        EXPECT_TRUE(HasRow(rows, "|\\b Birth\\b0|" + DayDate(1905).GetText() + "|"));
        EXPECT_TRUE(HasRow(rows, "|\\b Death\\b0||"));
        // The blank before the bracket is visible text. The one after \i0 in the row below only
        // ends the control word, so both are needed when ids are on.
        const std::string id = options != 0 ? " [FID:\\~" + std::to_string(union_) + "]" : "";
        EXPECT_TRUE(HasRow(rows, "|\\b Union\\b0||\\i No details recorded\\i0 " + id)) << sheet;
        // Only the partner's name takes another option value when ids are on. Names in child
        // headers and relationship rows are expected with 6 in both passes, through Name.
        const uint16_t partnerOptions = options != 0 ? 14 : 6;
        EXPECT_TRUE(HasRow(rows, "|\\b Partner\\b0||" +
                                     FormatPersonName(&store.Names, husband, 1, partnerOptions)));
    }
    const RecordId empty = b.Family(b.Man("No", "Kids"), 0);
    EXPECT_NE(Sheet(empty).find("No children recorded for this family.\\par "), std::string::npos);
}

TEST_F(FamilyGroupSheetTest, EvidenceByOptionAndPictures)
{
    const RecordId dad = b.Man("Dad", "Grey");
    const RecordId mum = b.Woman("Mum", "Grey");
    const RecordId family = b.Family(dad, mum);
    const RecordId partnerNote = b.Note("Dad's note");
    store.SetNoteId(*store.People.Find(dad), partnerNote);
    const RecordId familyNote = b.Note("Family note");
    store.SetNoteId(*store.Families.Find(family), familyNote);
    TagPicture(family, true);

    // Without the option the sheet lists the family's own notes and refers to the personal
    // summaries. With it the partner's note joins in, the title becomes Notes and the reference
    // goes.
    const struct
    {
        uint32_t Options;
        std::string NotesTitle;
        bool PartnerNoteListed;
        bool Reference;
    } cases[] = {{0, "Family Notes", false, true},
                 {RptPersonalEvidenceInFgs, "Notes", true, false}};
    for (const auto& c : cases) {
        const std::string sheet = Sheet(family, c.Options);
        EXPECT_NE(sheet.find(SummarySectionTitleRtf(c.NotesTitle, SummaryTitleRule::Bottom)),
                  std::string::npos)
            << c.Options;
        EXPECT_EQ(sheet.find("Dad's note") != std::string::npos, c.PartnerNoteListed);
        EXPECT_NE(sheet.find("Family note"), std::string::npos);
        EXPECT_EQ(sheet.find("\\par \\pard\\plain\\fs18\n\\b Note:\\b0  Refer to separate Personal "
                             "Summaries") != std::string::npos,
                  c.Reference)
            << sheet;
        EXPECT_EQ(test::Occurrences(sheet, "INCLUDEPICTURE"), 1u);
        EXPECT_NE(sheet.find("{\\b Picture\\b0}"), std::string::npos);
    }

    // Added after the loop, which counts on the family's picture being the only one.
    TagPicture(dad, false);
    TagPicture(mum, false);
    const std::string three = Sheet(family);
    EXPECT_EQ(test::Occurrences(three, "INCLUDEPICTURE"), 3u);
    // The paragraph gap stands between pictures, not before the first: three pictures give two
    // gaps.
    EXPECT_EQ(test::Occurrences(three, "\\par \\par {\\field"), 2u);
    EXPECT_NE(three.find("{\\b Pictures\\b0}"), std::string::npos);
    // Partners first, the family last.
    EXPECT_LT(three.find(std::to_string(dad) + "p.png"), three.find(std::to_string(mum) + "p.png"));
    EXPECT_LT(three.find(std::to_string(mum) + "p.png"),
              three.find(std::to_string(family) + "f.png"));
}

} // namespace
} // namespace kestrin
