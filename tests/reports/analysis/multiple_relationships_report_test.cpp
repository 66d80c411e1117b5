// The multiple relationships report: the parents' and partners' tables,
// the two groups and the two passes of the progress window.

#include "reports/analysis/multiple_relationships_report.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Gives each test an empty store and a builder on it. The store has to be declared before the
// builder, which takes it on construction.
class MultipleRelationships : public ::testing::Test
{
  protected:
    MultipleRelationships() { run.Settings.ReportOptions &= ~RptIncludeIds; }
    // The name as the report is expected to write it without ids; the tests pass the same 7 to the
    // section builders.
    std::string Name(RecordId id) { return FormatPersonName(&store.Names, id, 1, 7); }

    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
};

// Each parent family with the father first and the child's relation to
// each parent; an empty slot is "Undefined parent".
TEST_F(MultipleRelationships, ParentsFatherFirst)
{
    const RecordId kid = b.Person("Kit", "Bo");
    const RecordId dad = b.Man("Dad", "Bo");
    const RecordId mum = b.Woman("Mum", "Ash");
    const RecordId step = b.Man("Step", "Cy");
    const RecordId birth = b.Family(mum, dad); // the mother in the first slot
    // The second slot stays empty and must appear as an undefined parent.
    const RecordId adoptive = b.Family(step, 0);
    const RecordId alone = b.Family(mum, 0);
    b.Child(birth, kid);
    // The two relations belong to the first and second partner slot, so Step is the adoptive
    // father and the empty slot is unknown.
    b.Child(adoptive, kid, AdoptedRelation, UnknownRelation);
    // Mum fills the first slot, yet is written second. Her relation, 2 for step-child, has to move
    // with her.
    b.Child(alone, kid, 2, UnknownRelation);
    // Dad has no parent families, which gives an empty text and not a table with only its header.
    EXPECT_EQ(BuildMultiParentsSection(store, dad, 7), "");

    const auto rows = test::DataRows(BuildMultiParentsSection(store, kid, 7));
    const std::vector<std::vector<std::string>> expected = {
        {std::to_string(birth), Name(dad), "Birth/Biological", Name(mum), "Birth/Biological"},
        {std::to_string(adoptive), Name(step), "Adopted", "Undefined parent", "Unknown"},
        {std::to_string(alone), "Undefined parent", "Unknown", Name(mum), "Step-child"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(MultipleRelationships, PartnersWithUnionPlaceAndDetail)
{
    const RecordId ben = b.Man("Ben", "Bo");
    const RecordId ann = b.Woman("Ann", "Ash");
    struct Case
    {
        std::string place;
        std::string detail;
        std::string cell;
    };
    // The separator is written only when both place and detail are present, and braces are escaped
    // for RTF.
    const Case cases[] = {
        {"York", "St Mary's", "York / St Mary's"},
        {"York", "", "York"},
        {"", "Chapel {x}", "Chapel \\{x\\}"},
    };
    for (const Case& c : cases) {
        const RecordId family = b.Family(ben, ann);
        // This fact is earlier than the wedding, so its date or place would show up in the row if
        // it were wrongly taken for the union.
        b.FamilyFact(family, 3, DayDate(1890), "Banns place"); // not a union fact
        GenFact& wedding = b.FamilyFact(family, 6, DayDate(1900), c.place);
        wedding.Detail = c.detail;
    }
    // Created last, so only sorting by date can bring it to the top.
    const RecordId undated = b.Family(ben, 0);
    const auto rows = test::DataRows(BuildMultiPartnersSection(store, ben, 7));
    ASSERT_EQ(rows.size(), 4u);
    // The family without a union date first, then the others by date.
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{std::to_string(undated), "Undefined partner", "", ""}));
    for (size_t i = 0; i < 3; ++i) {
        // The three weddings share the year 1900 and stay in the order they were created, so row i
        // + 1 belongs to case i.
        EXPECT_EQ(rows[i + 1][1], Name(ann));
        EXPECT_EQ(rows[i + 1][2], "1900");
        EXPECT_EQ(rows[i + 1][3], cases[i].cell);
    }
}

// A person in both groups is listed in each under his own name line;
// nobody in either gives neither heading.
TEST_F(MultipleRelationships, GroupsAndTheirHeadings)
{
    ReportContext context = run.Context(store);
    std::string rtf = BuildMultipleRelationshipsReport(context).Text;
    EXPECT_EQ(rtf.find("Multiple Parents..."), std::string::npos);
    EXPECT_EQ(rtf.find("Multiple Partners..."), std::string::npos);

    const RecordId kid = b.Man("Kit", "Bo");
    // Families without partners are enough here, as two parent families alone put the person in
    // the group.
    b.Child(b.Family(0, 0), kid);
    b.Child(b.Family(0, 0), kid);
    b.Family(kid, 0);
    // Kit stands in the first slot of one family and the second slot of the other; both must count
    // as partnerships.
    b.Family(0, kid);
    rtf = BuildMultipleRelationshipsReport(context).Text;
    const size_t parents = rtf.find("{\\b Multiple Parents...\\b0 }");
    const size_t partners = rtf.find("{\\b Multiple Partners...\\b0 }");
    const std::string nameLine = "\\ltrpar\\fs20{" + Name(kid) + "}\\par ";
    ASSERT_NE(parents, std::string::npos);
    ASSERT_NE(partners, std::string::npos);
    // The first name line after the heading is also the first in the whole report, so none was
    // written ahead of the heading.
    EXPECT_EQ(rtf.find(nameLine, parents), rtf.find(nameLine));
    EXPECT_LT(rtf.find("Multi-Parents Table"), partners);
    EXPECT_GT(rtf.find(nameLine, partners), partners);
    EXPECT_GT(rtf.find("Multi-Partners Table"), partners);
}

// Above 1000 people the window counts both passes; an Abort in the first
// pass also ends the second.
TEST_F(MultipleRelationships, ProgressCountsBothPassesAndAbortEndsBoth)
{
    // Makes 1001 people, one above the threshold. The first three have two parent families and two
    // partner families each, so both passes find rows early.
    for (size_t i = 0; i <= MultipleRelationshipsProgressThreshold; ++i) {
        const RecordId person = b.Person("P" + std::to_string(i), "Q");
        if (i < 3) {
            b.Child(b.Family(0, 0), person);
            b.Child(b.Family(0, 0), person);
            b.Family(person, 0);
            b.Family(person, 0);
        }
    }
    // With -1 the run goes to its end; with 2 it is stopped in the first pass.
    for (const int abortAt : {-1, 2}) {
        test::RecordingProgress progress;
        progress.AbortAt = abortAt;
        ReportContext context = run.Context(store, &progress);
        const ReportDocument document = BuildMultipleRelationshipsReport(context);
        EXPECT_EQ(progress.Starts, 1);
        EXPECT_EQ(progress.StartText, "Multi-Relation Report (2002 records)");
        // Each of the 1001 people is counted once per pass, which makes 2002.
        EXPECT_EQ(progress.Maximum, 2002);
        EXPECT_EQ(progress.Texts.at(1), "Multi-Relation Report (1 of 2002 records)");
        EXPECT_EQ(document.Aborted, abortAt >= 0);
        if (abortAt < 0) {
            // The texts count from 0, so the last of 2002 shows 2001.
            EXPECT_EQ(progress.Texts.back(), "Multi-Relation Report (2001 of 2002 records)");
            EXPECT_NE(document.Text.find("Multi-Partners Table"), std::string::npos);
        } else {
            // Texts 0, 1 and 2 were written before the stop, and the second pass added none.
            EXPECT_EQ(progress.Texts.size(), 3u);
            EXPECT_EQ(document.Text.find("Multi-Partners Table"), std::string::npos);
            // Even a stopped report must close its RTF group.
            EXPECT_EQ(document.Text.substr(document.Text.size() - 2), "}\n");
        }
    }
}

} // namespace
} // namespace kestrin
