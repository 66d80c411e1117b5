/*
 * Tests the relationship calculator from the list of people it offers, through the calculation for
 * two of them, to the RTF report. The fixture holds two first cousins and an unrelated man.
 * CalculateRelationship yields a sentence and a line of descent for each cousin, and these feed
 * BuildRelationshipReport together with the birth dates from BuildCalcPeople. The clock is fixed
 * so that the report can be compared with a stored file.
 */
#include "maintenance/relationship_calc.h"

#include "model/clock.h"
#include "model/relationship_text.h"
#include "model/services.h"
#include "support/format_checks.h"
#include "support/report_documents.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/markup.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrin {
namespace {

// The search resumes one character after each hit, so overlapping hits count too: aa occurs twice
// in aaa.
size_t CountOccurrences(std::string_view text, std::string_view part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Aborted is true from the first question on, so a calculation that asks at all has to stop.
class AbortingProgress final : public Progress
{
  public:
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    bool Aborted() const override { return true; }
    void Finish() override {}
};

// Two first cousins, Amy and Ben, grandchildren of George and Wilma; Amy's
// birth is known only from her christening; Zed is nobody's relative.
class RelationshipCalc : public testing::Test
{
  protected:
    RelationshipCalc() : clock_({2024, 3, 5, 10, 0, 0, 0})
    {
        StoreBuilder b(store);
        george = b.Man("George", "Elm");
        const RecordId wilma = b.Woman("Wilma", "Elm");
        const RecordId grand = b.Family(george, wilma);
        // Braces and the backslash have a meaning in RTF. The report must escape them so that a
        // reader shows the names unchanged.
        const RecordId fred = b.Man("Fred {x}", "Elm\\Oak");
        const RecordId mary = b.Woman("Mary", "Elm");
        b.Child(grand, fred);
        b.Child(grand, mary);
        amy = b.Woman("Amy", "Elm");
        b.Child(b.Family(fred, b.Woman("Iris", "Yew")), amy);
        ben = b.Man("Ben", "Ash");
        b.Child(b.Family(b.Man("Hal", "Ash"), mary), ben);
        zed = b.Man("Zed", "Fir");
        b.Fact(george, 5, DayDate(1850, 6, 1));
        b.Fact(amy, 11, DayDate(1900, 2, 3)); // christening
        b.Fact(ben, 5, DayDate(1902));
        store.Header.Researcher = "Jo {R}";
    }

    const GenPerson* Person(RecordId id) const { return store.People.Find(id); }

    // The input holds a pointer to the birth dates in people, so people has to outlive it. The
    // sentence is formatted again as plain text instead of taking the RTF one from the
    // calculation.
    RelationshipReportInput CousinsInput(const RelationshipCalculation& calculation,
                                         const CalcPeople& people) const
    {
        RelationshipReportInput input;
        input.Reference = Person(amy);
        input.Relative = Person(ben);
        input.SentenceText = FormatRelationshipText(store, calculation.Relation, MarkupPlain, {});
        input.ReferenceLine = calculation.ReferenceLine;
        input.RelativeLine = calculation.RelativeLine;
        input.BirthDates = &people.BirthDates;
        return input;
    }

    FixedClock clock_;
    RecordStore store;
    RecordId george = 0, amy = 0, ben = 0, zed = 0;
};

TEST(RelationshipGroups, ConsecutiveRunsOfSurnames)
{
    GenName oak, ash, bare;
    oak.Surname = "Oak";
    ash.Surname = "Ash";
    bare.Given = "Eve";
    // A missing name and a name without a surname share the "..." group, entries 0 and 1. Ash at
    // index 4 separates the Oaks, so Oak forms two groups: 2 entries from index 2 and 1 at index
    // 5.
    const std::vector<CalcPerson> entries = {{nullptr, nullptr}, {nullptr, &bare}, {nullptr, &oak},
                                             {nullptr, &oak},    {nullptr, &ash},  {nullptr, &oak}};
    const std::vector<SurnameGroup> groups = GroupBySurname(entries);
    ASSERT_EQ(groups.size(), 4u);
    const std::vector<std::tuple<std::string, size_t, size_t>> expected = {
        {"...", 0, 2}, {"Oak", 2, 2}, {"Ash", 4, 1}, {"Oak", 5, 1}};
    for (size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(std::tie(groups[i].Text, groups[i].First, groups[i].Count), expected[i]) << i;
}

TEST_F(RelationshipCalc, PeopleListIsSortedWithNamelessAndNoSurnameFirst)
{
    StoreBuilder b(store);
    const RecordId nameless = b.Nameless();
    // Eve has no surname, so she and the nameless person make up the first group of 2.
    b.Person("Eve", "");
    const CalcPeople people = BuildCalcPeople(store, {});
    ASSERT_EQ(people.Entries.size(), store.People.size());
    EXPECT_EQ(people.Entries[0].Person->ID, nameless);
    EXPECT_EQ(CalcPersonText(people.Entries[0], people.NameOptions), "Unnamed");
    const std::vector<SurnameGroup> groups = GroupBySurname(people.Entries);
    EXPECT_EQ(groups.front().Text, "...");
    EXPECT_EQ(groups.front().Count, 2u);
    for (size_t i = 1; i < people.Entries.size(); ++i)
        EXPECT_LE(CalcPersonSortKey(people.Entries[i - 1], people.NameOptions),
                  CalcPersonSortKey(people.Entries[i], people.NameOptions));
    // The local variable hides the fixture's george, so the lambda has to reach the id through
    // this.
    const auto george =
        std::find_if(people.Entries.begin(), people.Entries.end(),
                     [this](const CalcPerson& e) { return e.Person->ID == this->george; });
    ASSERT_NE(george, people.Entries.end());
    EXPECT_NE(CalcPersonText(*george, people.NameOptions).find("  - "), std::string::npos);
    // The dates are those of the program's birth and death maps.
    DateMap births, deaths;
    BuildBirthDeathMaps(store.PersonalFacts, births, deaths);
    for (const CalcPerson& entry : people.Entries) {
        for (const auto& [map, date] : {std::pair{&births, entry.Birth}, {&deaths, entry.Death}}) {
            const auto found = map->find(entry.Person->ID);
            // An entry without a date must have none in the map either, and the reverse.
            ASSERT_EQ(date != nullptr, found != map->end());
            if (date != nullptr) {
                EXPECT_TRUE(date->SortValue == found->second.SortValue &&
                            date->Flags == found->second.Flags);
            }
        }
    }
    // The christening serves as Amy's birth, so a date is present but carries the substitute flag.
    ASSERT_NE(people.BirthOf(amy), nullptr);
    EXPECT_NE(people.BirthOf(amy)->Flags & GenDate::SubstituteFlag, 0);
}

TEST_F(RelationshipCalc, SamePersonUnrelatedAndCousins)
{
    NullProgress progress;
    struct Case
    {
        const char* what;
        RecordId reference, relative;
        size_t rows;
    };
    // Comparing a person with herself, or two people without a common ancestor, is still a
    // complete result: there is a sentence but no line. The cousins have three rows: a
    // grandparent, then Fred or Mary, then Amy or Ben.
    for (const Case& c : {Case{"same person", amy, amy, 0}, Case{"unrelated", amy, zed, 0},
                          Case{"cousins", amy, ben, 3}}) {
        SCOPED_TRACE(c.what);
        const RelationshipCalculation calculation = CalculateRelationship(
            store, Person(c.reference), Person(c.relative), {}, progress, Services());
        EXPECT_TRUE(calculation.Complete);
        EXPECT_FALSE(calculation.SentenceRtf.empty());
        EXPECT_EQ(calculation.LineRows(), c.rows);
    }
    const RelationshipCalculation cousins =
        CalculateRelationship(store, Person(amy), Person(ben), {}, progress, Services());
    // The lines run downwards and end with the person asked about.
    EXPECT_EQ(cousins.ReferenceLine.back()->ID, amy);
    EXPECT_EQ(cousins.RelativeLine.back()->ID, ben);
    EXPECT_NE(cousins.SentenceRtf.find("cousin"), std::string::npos);

    AbortingProgress abort;
    const RelationshipCalculation aborted =
        CalculateRelationship(store, Person(amy), Person(ben), {}, abort, Services());
    EXPECT_FALSE(aborted.Complete);
    EXPECT_EQ(aborted.LineRows(), 0u);
    EXPECT_TRUE(aborted.SentenceRtf.empty());
    // The abort flag lives outside this test's objects, so it is cleared to keep it from affecting
    // later tests.
    SetAnimationAborted(false);
}

TEST_F(RelationshipCalc, CousinsReportGoldenAndWhatAReaderShows)
{
    NullProgress progress;
    const CalcPeople people = BuildCalcPeople(store, {});
    const RelationshipCalculation calculation =
        CalculateRelationship(store, Person(amy), Person(ben), {}, progress, Services());
    ReportContext context{store, ReportSettings(), "Elm {family}", progress, clock_};
    const std::string rtf =
        BuildRelationshipReport(context, CousinsInput(calculation, people)).Text;
    test::ExpectWellFormedRtf(rtf, "relationship report");

    // The environment variable is tested for null first, because a path can't be made from a null
    // pointer. The built-in default serves when it is unset.
    const auto golden = std::filesystem::path(std::getenv("KESTRIN_SOURCE_DIR") != nullptr
                                                  ? std::getenv("KESTRIN_SOURCE_DIR")
                                                  : KESTRIN_SOURCE_DIR_DEFAULT) /
                        "tests" / "maintenance" / "data" / "relationship_report.rtf";
    // In update mode the file is written first, so the comparison below reads back what was just
    // written.
    if (std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr)
        WriteBytes(golden, rtf);
    EXPECT_EQ(rtf, ReadBytes(golden)) << "KESTRIN_UPDATE_GOLDEN=1 rewrites " << golden;

    std::string visible;
    ASSERT_TRUE(test::UnrtfVisibleText(rtf, visible));
    // 1850 is George's birth and 1902 Ben's. The last two words belong to Amy, whose birth date
    // comes from her christening.
    for (const char* shown : {"Relationship Report", "Elm {family}", "Reference", "Relative",
                              "cousin", "Lines of descent", "Born", "Fred {x}", "Elm\\Oak", "1850",
                              "1902", "substituted", "christening"})
        EXPECT_NE(visible.find(shown), std::string::npos) << shown << " in\n" << visible;
    // One row per line entry: the header, then three rows.
    EXPECT_EQ(CountOccurrences(rtf, "\\row\n"), 4u);
    // A missing 1900 gives npos, the largest value, so it fails here as well.
    EXPECT_LT(visible.find("1900"), visible.find("substituted"));
}

} // namespace
} // namespace kestrin
