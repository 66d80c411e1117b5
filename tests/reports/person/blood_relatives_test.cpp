// The list of relatives and the related causes of death: the rows of one
// family, the nearer term where cousins married, the generation-limit note,
// the progress threshold, and the fast candidate search against the plain
// walk of every person on random intermarried stores.

#include "reports/person/blood_relatives.h"

#include "model/clock.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "model/services.h"
#include "reports/framework/name_texts.h"
#include "reports/person/pedigree_chart.h"
#include "support/format_checks.h"
#include "support/hostile_store.h"
#include "support/report_checks.h"
#include "support/report_documents.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

namespace kestrin {
namespace {

// The tests build families with Child, run one of the two reports through Relatives or Causes, and
// read the tables back with Rows. The store is shared by the steps of one test, so loops that need
// a new family clear it first.
class BloodRelatives : public ::testing::Test
{
  protected:
    // Adds a child to the couple's family and makes that family only when there is none yet, so
    // children of the same two parents become full siblings. Either parent may be 0 for unknown,
    // but one has to be given, since the search for the family starts from it.
    RecordId Child(RecordId father, RecordId mother, const std::string& given, uint8_t sex)
    {
        const RecordId child = b.Person(given, "Kin", sex);
        RecordId family = 0;
        for (const GenFamily* known : store.FamiliesOfPartner(father != 0 ? father : mother)) {
            // Both sides have to match, 0 included. Dad's child with another woman thus gets a
            // second family and becomes a half-brother, and a child with one known parent doesn't
            // join a couple's family.
            if (known->PrimeID == father && known->PartnerID == mother)
                family = known->ID;
        }
        if (family == 0)
            family = b.Family(father, mother);
        b.Child(family, child);
        return child;
    }

    // Rows by the relative's id: the cells after the id.
    std::map<RecordId, std::vector<std::string>> Rows(const std::string& rtf)
    {
        // A second row for the same person would replace the first, so the size of the map counts
        // people rather than table rows.
        std::map<RecordId, std::vector<std::string>> rows;
        for (auto& cells : test::DataRows(rtf)) {
            if (cells.empty())
                continue;
            // The first cell has to begin with the id's digits; std::stoul throws on any other
            // text.
            const RecordId id = std::stoul(cells.front());
            // With the id gone, index 0 is the name in both reports.
            cells.erase(cells.begin());
            rows[id] = cells;
        }
        return rows;
    }
    // Expected names come from the formatter itself, so the tests check which name and options a
    // cell uses, not how names are spelled.
    std::string Name(RecordId id, uint16_t options)
    {
        return FormatPersonName(&store.Names, id, MarkupRtf, options);
    }
    std::string Relatives(RecordId reference, test::RecordingProgress* progress = nullptr)
    {
        ReportContext context = run.Context(store, progress);
        return BuildBloodRelativesReport(context, reference).Text;
    }
    std::string Causes(RecordId reference, test::RecordingProgress* progress = nullptr)
    {
        ReportContext context = run.Context(store, progress);
        return BuildRelativesCauseOfDeathReport(context, reference).Text;
    }

    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
};

// One family around the reference person: grandparents, parents, a
// half-brother, an aunt, a cousin, a child and a grandchild, a wife and a
// stranger.
TEST_F(BloodRelatives, RowsOfOneFamily)
{
    const RecordId grandpa = b.Man("Grandpa", "Kin");
    const RecordId granny = b.Woman("Granny", "Kin");
    const RecordId nana = b.Woman("Nana", "Kin");
    const RecordId dad = Child(grandpa, granny, "Dad", 1);
    const RecordId uncle = Child(grandpa, granny, "Uncle", 1);
    const RecordId cousin = Child(uncle, 0, "Cousin", 2);
    // Mum has only a mother on record. The aunt can then be reached through Nana alone, which
    // fixes the common ancestor expected on the mother's side.
    const RecordId mum = Child(0, nana, "Mum", 2);
    const RecordId aunt = Child(0, nana, "Aunt", 2);
    const RecordId me = Child(dad, mum, "Me", 1);
    const RecordId other = b.Woman("Other", "Kin");
    const RecordId half = Child(dad, other, "Half", 1);
    const RecordId wife = b.Woman("Wife", "Kin");
    const RecordId son = Child(me, wife, "Son", 1);
    const RecordId grandson = Child(son, 0, "Grandson", 1);
    const RecordId stranger = b.Man("Stranger", "Kin");
    // Dad has two causes, and the report is to show Heart, the one added first.
    b.Fact(dad, CauseOfDeathFactType).Detail = "Heart";
    b.Fact(dad, CauseOfDeathFactType).Detail = "Lung";
    // Death in June 1990 and birth in January 1920 give the age of 70 expected below.
    b.Fact(dad, 17, DayDate(1990, 6, 1));
    b.Fact(dad, 5, DayDate(1920, 1, 1));
    // The empty cause comes first and decides, so the Flu after it doesn't bring the half-brother
    // into the list of causes.
    b.Fact(half, CauseOfDeathFactType).Detail = "";
    b.Fact(half, CauseOfDeathFactType).Detail = "Flu";
    // Braces group text in RTF, so they have to come out escaped in the cell.
    b.Fact(cousin, CauseOfDeathFactType).Detail = "Fever {1}";
    b.Fact(wife, CauseOfDeathFactType).Detail = "Age";
    b.Fact(stranger, CauseOfDeathFactType).Detail = "Fall";
    b.Fact(stranger + 100, CauseOfDeathFactType).Detail = "Nobody's"; // an owner that is gone

    struct Expected
    {
        RecordId Id;
        std::string Term;
        std::string Letter;
        // Zero stands for an empty cell: ancestors and descendants in the direct line have no
        // separate common ancestor.
        RecordId Common;
    };
    const std::vector<Expected> expected = {
        {grandpa, "Grandfather", "F", 0}, {granny, "Grandmother", "F", 0},
        {nana, "Grandmother", "M", 0},    {dad, "Father", "P", 0},
        {mum, "Mother", "P", 0},          {uncle, "Uncle", "F", grandpa},
        {aunt, "Aunt", "M", nana},        {cousin, "1{\\'B0} Cousin", "F", grandpa},
        {half, "Brother", "S", dad},      {son, "Son", "C", 0},
        {grandson, "Grandson", "D", 0},
    };
    const auto rows = Rows(Relatives(me));
    // Eleven rows and no more: the reference person, the wife, the half-brother's mother and the
    // stranger must not be listed.
    EXPECT_EQ(rows.size(), expected.size());
    for (const Expected& e : expected) {
        // These two checks stop the test, because the lookups after them would throw or read past
        // the end of a short row.
        ASSERT_TRUE(rows.contains(e.Id)) << e.Term;
        const std::vector<std::string>& row = rows.at(e.Id);
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[0], Name(e.Id, 7));
        EXPECT_EQ(row[1], e.Term);
        EXPECT_EQ(row[2], e.Letter) << e.Term;
        EXPECT_EQ(row[3], e.Common != 0 ? Name(e.Common, 14) : "") << e.Term;
    }

    // The reference person's own row; the first cause decides; spouses and
    // strangers are left out.
    const auto causes = Rows(Causes(me));
    // The three are the reference person, who is listed even without a cause, Dad and the cousin.
    ASSERT_EQ(causes.size(), 3u);
    EXPECT_EQ(causes.at(me)[2], "");
    EXPECT_EQ(causes.at(me)[4], "Reference person");
    EXPECT_EQ(causes.at(me)[5], "");
    // After the name come the date of death, the cause, the age and the relationship. The common
    // ancestor is in the last cell, index 6.
    EXPECT_EQ(causes.at(dad)[1], "1 Jun 1990");
    EXPECT_EQ(causes.at(dad)[2], "Heart");
    EXPECT_EQ(causes.at(dad)[3], "70");
    EXPECT_EQ(causes.at(dad)[4], "Father");
    EXPECT_EQ(causes.at(cousin)[2], "Fever \\{1\\}");
    EXPECT_EQ(causes.at(cousin)[6], Name(grandpa, 14));
}

// Cousins who married: the mother's line reaches the common ancestor one
// generation sooner than the father's, which the walk meets first.
TEST_F(BloodRelatives, CommonAncestorReachedTwiceGivesTheNearerTerm)
{
    const RecordId grandpa = b.Man("Grandpa", "Kin");
    const RecordId granny = b.Woman("Granny", "Kin");
    const RecordId me = Child(grandpa, granny, "Me", 1);
    const RecordId brother = Child(grandpa, granny, "Brother", 1);
    const RecordId sister = Child(grandpa, granny, "Sister", 2);
    const RecordId nephew = Child(brother, 0, "Nephew", 1);
    // The kid's father is the brother's son and the mother is the sister. Through the father,
    // Grandpa is three generations up; through the mother, two. Seen from the reference person,
    // one generation below Grandpa, the shorter way makes the kid a nephew.
    const RecordId kid = Child(nephew, sister, "Kid", 1);

    const auto rows = Rows(Relatives(me));
    ASSERT_TRUE(rows.contains(kid));
    EXPECT_EQ(rows.at(kid)[1], "Nephew");
    EXPECT_EQ(rows.at(kid)[2], "F");

    PersonList myLine;
    PersonList kidLine;
    // The same store is asked for the two lines of descent, which have to follow the way that gave
    // the term.
    const BloodRelative paths =
        FindRelationshipPaths(store, store.People.Find(me), store.People.Find(kid), &myLine,
                              &kidLine, SystemTime(), StandardErrorMessages());
    EXPECT_EQ(paths.RelationText, "Nephew");
    // The line runs from the common ancestor down to the person. It goes through the sister; the
    // longer way through brother and nephew would have four entries.
    ASSERT_EQ(kidLine.size(), 3u);
    EXPECT_EQ(kidLine[0]->ID, grandpa);
    EXPECT_EQ(kidLine[1]->ID, sister);
    EXPECT_EQ(kidLine[2]->ID, kid);
}

TEST_F(BloodRelatives, GenerationLimitNoteFromTheDeepestWalk)
{
    const std::string note = "This chart is limited to a maximum of 25 generations.";
    // A line of n people: the lowest has n - 1 generations above.
    for (const int people : {23, 24}) {
        // Clearing drops the line of the previous round, whose depth would otherwise count again.
        store.Clear();
        RecordId lowest = b.Man("Low", "Line");
        const RecordId me = lowest;
        for (int i = 1; i < people; ++i) {
            const RecordId father = b.Man("F" + std::to_string(i), "Line");
            b.Child(b.Family(father, 0), lowest);
            // The variable moves up with each father. After the loop it holds the topmost
            // ancestor, who is the reference person of both reports, while me stays at the bottom
            // of the line.
            lowest = father;
        }
        // The cause gives the second report someone to relate at the full depth of the line;
        // without it, that report would have no deep walk to take the note from.
        b.Fact(me, CauseOfDeathFactType).Detail = "Old age";
        for (const bool causes : {false, true}) {
            const std::string rtf = causes ? Causes(lowest) : Relatives(lowest);
            EXPECT_EQ(rtf.find(note) != std::string::npos, people == 24) << people;
            test::ExpectWellFormedRtf(rtf, "limit");
        }
    }
}

TEST_F(BloodRelatives, ProgressShownAboveFiveHundredCandidates)
{
    // The number counts the reference person too. At the threshold itself the window stays closed;
    // one more person opens it.
    for (const size_t people : {RelativesProgressThreshold, RelativesProgressThreshold + 1}) {
        store.Clear();
        const RecordId me = b.Man("Me", "Kin");
        // Counting starts at 1 because the reference person is already in the store. Everyone else
        // gets a cause, so both reports have the same number of candidates.
        for (size_t i = 1; i < people; ++i)
            b.Fact(b.Person("P" + std::to_string(i), "Kin"), CauseOfDeathFactType).Detail = "X";
        for (const bool causes : {false, true}) {
            test::RecordingProgress progress;
            causes ? Causes(me, &progress) : Relatives(me, &progress);
            EXPECT_EQ(progress.Starts, people > RelativesProgressThreshold ? 1 : 0) << people;
            if (progress.Starts == 0)
                continue;
            // The maximum covers everyone in the store, while the caption leaves out the reference
            // person and so names one less.
            EXPECT_EQ(progress.Maximum, static_cast<int>(people));
            EXPECT_EQ(progress.StartText,
                      (causes ? "Related C of D List (" : "List of Relatives (") +
                          std::to_string(people - 1) + " candidates)");
            EXPECT_EQ(progress.Finishes, 1);
        }
    }
}

TEST_F(BloodRelatives, AbortKeepsTheRowsSoFarAndClosesTheDocument)
{
    // The name sorts before the children's, so the reference person is the first step of the run
    // and adds no row.
    const RecordId me = b.Man("Aaron", "Kin");
    const RecordId family = b.Family(me, 0);
    // With the father, this is one person above the threshold. A smaller family would show no
    // window, and there would be nothing to abort. Numbering from 1000 keeps the names equally
    // long, so they sort by number.
    for (size_t i = 0; i < RelativesProgressThreshold; ++i)
        b.Child(family, b.Person("Child" + std::to_string(1000 + i), "Kin"));
    test::RecordingProgress progress;
    progress.AbortAt = 6; // after Aaron and five children
    ReportContext context = run.Context(store, &progress);
    const ReportDocument document = BuildBloodRelativesReport(context, me);
    EXPECT_TRUE(document.Aborted);
    // Step 1 is Aaron himself, and steps 2 to 6 are the five children whose rows are kept.
    EXPECT_EQ(Rows(document.Text).size(), 5u);
    // The explanation of the terms, the footer and the notice of an incomplete report still have
    // to be written after an abort.
    EXPECT_NE(document.Text.find("means \\ldblquote first cousin"), std::string::npos);
    EXPECT_NE(document.Text.find("{\\footer"), std::string::npos);
    EXPECT_NE(document.Text.find(GetMsgStr("MSG_RPT_INCOMPLETE")), std::string::npos);
    test::ExpectWellFormedRtf(document.Text, "aborted");
}

// Random stores where cousins marry: both searches relate every person
// alike and agree on the generation-limit note.
TEST_F(BloodRelatives, FastSearchMatchesThePlainWalkOnRandomStores)
{
    // Seeds 1 and 2 make broad stores with much intermarriage, and seed 3 a deep one that passes
    // the generation limit. The standard fixes the sequence of std::mt19937, so a failing seed can
    // be run again.
    for (const unsigned seed : {1u, 2u, 3u}) {
        store.Clear();
        std::mt19937 random(seed);
        std::vector<std::vector<RecordId>> men(1);
        std::vector<std::vector<RecordId>> women(1);
        for (int i = 0; i < 12; ++i) {
            men[0].push_back(b.Man("M", "Root"));
            women[0].push_back(b.Woman("W", "Root"));
        }
        // The broad stores come to 24 + 8 * 220 = 1784 people, the deep one to 24 + 25 * 20 = 524.
        // Its last generation has 25 above it.
        const int generations = seed == 3 ? 26 : 9;
        for (int g = 1; g < generations; ++g) {
            men.emplace_back();
            women.emplace_back();
            // Each generation needs at least one man and one woman, because the next one uses the
            // sizes of both lists as divisors. Keep that in mind when changing sizes or seeds.
            const int size = seed == 3 ? 20 : 220;
            for (int i = 0; i < size; ++i) {
                // Parents from the last two generations, often the same few.
                const size_t from = g >= 2 && random() % 4 == 0 ? g - 2 : g - 1;
                // The deep store has one parent a child, so that its walks
                // stay lines; the others give most children two.
                RecordId father = men[from][random() % men[from].size()];
                RecordId mother = women[from][random() % women[from].size()];
                // Exactly one parent is cleared, never both, which Child relies on to find or make
                // the family.
                if (seed == 3 || random() % 10 == 0)
                    (random() % 2 == 0 ? father : mother) = 0;
                const bool male = random() % 2 == 0;
                const RecordId child = Child(father, mother, "C" + std::to_string(i), male ? 1 : 2);
                (male ? men : women)[g].push_back(child);
            }
        }
        std::vector<const GenPerson*> people = CollectRelativeCandidates(store, false);
        NullProgress quiet;
        const Services services;
        Clock& clock = services.Time();
        MessageSink& messages = services.Messages();
        size_t related = 0;
        // The reference people come from the middle, the end and near the start of the list, so
        // that they have different mixes of ancestors and descendants.
        for (const size_t pick : {people.size() / 2, people.size() - 1, size_t{3}}) {
            const GenPerson* reference = people[pick];
            // The ancestry is declared before the searches that are given it, so it is destroyed
            // after them.
            const AncDescListPtr ancestry =
                BuildReferenceAncestry(store, reference, quiet, clock, messages);
            ASSERT_TRUE(ancestry);
            // Both searches work on the same ancestry but keep their own state. Only the fast one
            // is prepared; the other is used through RelateByWalk alone.
            RelativeSearch fast(store, *ancestry, clock, messages);
            RelativeSearch plain(store, *ancestry, clock, messages);
            ASSERT_TRUE(fast.Prepare());
            for (const GenPerson* person : people) {
                const BloodRelative a = fast.Relate(*person);
                // This name hides the fixture's builder inside the loop.
                const BloodRelative b = plain.RelateByWalk(*person, quiet);
                ASSERT_EQ(a.IsRelated, b.IsRelated) << seed << " " << person->ID;
                EXPECT_EQ(a.RelationText, b.RelationText) << seed << " " << person->ID;
                EXPECT_EQ(a.Side, b.Side) << seed << " " << person->ID;
                EXPECT_EQ(a.CommonAncestor, b.CommonAncestor) << seed << " " << person->ID;
                related += a.IsRelated ? 1 : 0;
            }
            // The depths are compared only once both searches have related everyone, since the
            // deepest walk may belong to the last person.
            EXPECT_EQ(fast.DeepestGeneration(), plain.DeepestGeneration()) << seed;
        }
        // Two searches that found nobody would agree as well. The minimum makes sure that the
        // comparison covered real relationships.
        EXPECT_GT(related, 30u) << seed;
    }
}

// Hostile records and language through the relatives reports and both
// pedigree modes: ASCII, balanced braces, and both readers show the texts.
TEST(PersonChartDocuments, HostileTextsComeThroughIntact)
{
    test::ReportRun run;
    RecordStore store;
    test::BuildHostileStore(store);
    StoreBuilder b(store);
    // The hostile man is the kid's father, so his cause of death has to turn up in the list of
    // causes.
    b.Fact(test::HostileManId, CauseOfDeathFactType).Detail = "Cause " + test::HostileText;
    // A birth child of the hostile couple is the reference person.
    const RecordId kid = b.Person("Kid", "Hostile");
    b.Child(test::HostileFamilyId, kid);
    // The order matters: the checks at the end pick out the causes report by its position, index
    // 1.
    const std::vector<std::function<ReportDocument(ReportContext&)>> reports = {
        [kid](ReportContext& c) { return BuildBloodRelativesReport(c, kid); },
        [kid](ReportContext& c) { return BuildRelativesCauseOfDeathReport(c, kid); },
        [kid](ReportContext& c) { return BuildPedigreeReport(c, kid, PedigreeSingleChart); },
        [kid](ReportContext& c) { return BuildPedigreeReport(c, kid, PedigreeFullAncestry); },
    };
    std::vector<std::string> documents;
    // The normal language has to come first, because the hostile texts stay in force once applied.
    for (const bool hostileLanguage : {false, true}) {
        if (hostileLanguage)
            test::ApplyHostileLanguage();
        for (const auto& build : reports) {
            ReportContext context = run.Context(store);
            documents.push_back(build(context).Text);
            // The label is the number of documents so far, so it counts from 1, while the index
            // printed by the later checks counts from 0.
            test::ExpectWellFormedRtf(documents.back(), std::to_string(documents.size()));
        }
    }
    // The tables are global to the program. They are reset before the first check that can leave
    // the test early, so later tests don't see the hostile language.
    ResetTextTables();
    std::vector<std::string> office;
    ASSERT_TRUE(test::LibreOfficeVisibleText(documents, office));
    for (size_t i = 0; i < documents.size(); ++i) {
        std::string unrtf;
        ASSERT_TRUE(test::UnrtfVisibleText(documents[i], unrtf));
        for (const std::string* visible : {&unrtf, &office[i]}) {
            EXPECT_NE(visible->find(test::HostileDbInfo), std::string::npos) << i;
            EXPECT_NE(visible->find(test::HostileGiven), std::string::npos) << i << *visible;
            // Eight documents were built, four for each language, so this picks numbers 1 and 5,
            // the two causes reports.
            if (i % reports.size() == 1) {
                EXPECT_NE(visible->find("Cause " + test::HostileText), std::string::npos) << i;
            }
        }
    }
}

} // namespace
} // namespace kestrin
