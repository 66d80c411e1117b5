/*
 * Checks the rows behind the people picker: which caption, choice and listing a mode number gives,
 * how rows are built, sorted, filtered and shaded, and the RTF summary of one person. The row
 * tests fill a RecordStore, call Build on a PeoplePickerRows, then Sort or Filter, and read the
 * result back as record ids. PeopleFixture hands out ids 1 to 6 in a fixed order, and the expected
 * lists are written with those numbers, so adding or moving a person there changes them. Random
 * stores then hold the sort against ComparePersonEntries.
 */
#include "pickers/pick_list_of_people_logic.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "support/store_builder.h"
#include "text/markup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace kestrin {
namespace {

// Fact type the fixtures pass for a death. Build turns it into the DeathSort value that the Died
// column sorts by.
constexpr int32_t Deat = 17;

// Reads through Count and Row, so the ids come in the current sort order and without the rows a
// filter or a listing leaves out. Total, in contrast, still counts those people.
std::vector<RecordId> ShownIds(const PeoplePickerRows& rows)
{
    std::vector<RecordId> ids;
    for (size_t i = 0; i < rows.Count(); ++i)
        ids.push_back(rows.Row(i).Id);
    return ids;
}

TEST(PeoplePickerModes, TableGivesCaptionsChoiceAndListing)
{
    struct Case
    {
        int Mode;
        const char* Caption;
        const char* Ok;
        bool Several;
        PeopleListing Listing;
    };
    using enum PeopleListing;
    // Only modes 11 and 15 narrow the listing; they take opposite shares of the people presumed
    // dead. A new mode needs a line here, and the line for 3 pins what a number without a mode
    // falls back to.
    const Case cases[] = {
        {0, "Select a Person", "Display", false, Everyone},
        {1, "Select a Child (shaded has birth family defined)", "Add to Family", false, Everyone},
        {2, "Select a Partner", "Add to Family", false, Everyone},
        {3, "Select a Person", "Display", false, Everyone}, // not a mode: shown as mode 0
        {4, "Select people for reports", "Report", true, Everyone},
        {5, "Select people for web pages", "Make Pages", true, Everyone},
        {6, "Select base person for report", "Report", false, Everyone},
        {7, "Select people for Treepad export", "Export", true, Everyone},
        {8, "Select reference person", "Select", false, Everyone},
        {9, "Select secondary person", "Select", false, Everyone},
        {10, "Select possible relative", "Select", false, Everyone},
        {11, "Select possibly living people to privatise", "Privatise", true, WithoutPresumedDead},
        {12, "Select people for GEDCOM export", "Export", true, Everyone},
        {13, "Select people for names", "Select", true, Everyone},
        {14, "Select People", "Select", true, Everyone},
        {15, "Select possibly deceased people", "Tag as Dead", true, OnlyPresumedDead},
    };
    for (const Case& c : cases) {
        const PickerMode& mode = PeoplePickerMode(c.Mode);
        EXPECT_EQ(mode.Caption(), c.Caption) << c.Mode;
        EXPECT_EQ(mode.OkCaption(), c.Ok) << c.Mode;
        EXPECT_EQ(mode.Several, c.Several) << c.Mode;
        EXPECT_EQ(mode.Listing, c.Listing) << c.Mode;
    }
}

// Six people: names with accents, one without any name, dates missing on
// some, a user id and a private mark.
struct PeopleFixture
{
    // Members are initialised in the order they are declared: the store must come before the
    // builder that refers to it, and the builder before the ids it hands out. Moving a person also
    // renumbers the ids.
    RecordStore store;
    StoreBuilder b{store};
    RecordId john = b.Man("John", "Smith");            // 1
    // The escapes are the UTF-8 bytes of É. A hex escape runs on as long as hex digits follow; it
    // ends here because m is not one.
    RecordId emile = b.Woman("\xC3\x89mile", "Zola");  // 2
    RecordId nameless = b.Nameless(2);                 // 3
    // The surname in lower case shows that case is folded: Zoë sorts among the Smiths by given
    // name, after Ann and John. Her sex digit 3 also puts her alone at the end of the Sex column.
    RecordId zoe = b.Person("Zo\xC3\xAB", "smith", 3); // 4
    RecordId bob = b.Man("Bob", "\xCE\xA9mega");       // 5, a name outside Windows-1252
    RecordId ann = b.Woman("Ann", "Smith");            // 6

    // Runs once the ids above are set. Each date, user id and mark goes to some people only, so
    // the columns hold both filled and empty cells to sort.
    PeopleFixture()
    {
        b.Fact(john, codes::PersonalBirth, SortDate(1900));
        b.Fact(zoe, codes::PersonalBirth, SortDate(1800));
        b.Fact(ann, codes::PersonalBirth, SortDate(1900)); // a tie with John
        b.Fact(emile, Deat, SortDate(1950));
        b.Fact(bob, Deat, SortDate(1940));
        // The user ids run against the record ids' grain: B7 belongs to person 5 and A1 to person
        // 1, and four people have none. Ascending therefore ends in 1, 5, after the empty ones.
        store.People.Find(bob)->UserID = "B7";
        store.People.Find(john)->UserID = "A1";
        store.People.Find(emile)->IsPrivate = true;
    }
};

TEST(PeoplePickerRows, EveryColumnSortsBothWays)
{
    PeopleFixture f;
    PeoplePickerRows rows;
    rows.Build(f.store, {}, PeopleListing::Everyone, false);
    ASSERT_EQ(rows.Total(), 6u);
    struct Case
    {
        int Column;
        bool Ascending;
        std::vector<RecordId> Order; // 0 where a tie leaves the order open
    };
    // Sex ascending, traced: digit 1 gives John Smith (1) and Bob Ωmega (5); digit 2 gives the
    // nameless woman (3), Ann Smith (6) and Émile Zola (2); digit 3 gives Zoë (4). Born descending
    // starts with the two births of 1900 in either order, then 1800, then the three people without
    // a birth.
    const Case cases[] = {
        {PeoplePickerRows::IdColumn, true, {1, 2, 3, 4, 5, 6}},
        {PeoplePickerRows::IdColumn, false, {6, 5, 4, 3, 2, 1}},
        // Sex digit, then the name; the nameless woman sorts by her digit alone.
        {PeoplePickerRows::SexColumn, true, {1, 5, 3, 6, 2, 4}},
        {PeoplePickerRows::SexColumn, false, {4, 2, 6, 3, 5, 1}},
        // No name is an empty text: first ascending; a-z folded only; Ω after Z.
        {PeoplePickerRows::NameColumn, true, {3, 6, 1, 4, 2, 5}},
        {PeoplePickerRows::NameColumn, false, {5, 2, 4, 1, 6, 3}},
        // Missing dates last both ways; John and Ann tie.
        {PeoplePickerRows::BornColumn, true, {4, 0, 0, 0, 0, 0}},
        {PeoplePickerRows::BornColumn, false, {0, 0, 4, 0, 0, 0}},
        {PeoplePickerRows::DiedColumn, true, {5, 2, 0, 0, 0, 0}},
        {PeoplePickerRows::DiedColumn, false, {2, 5, 0, 0, 0, 0}},
        {PeoplePickerRows::UserIdColumn, true, {0, 0, 0, 0, 1, 5}},
        {PeoplePickerRows::UserIdColumn, false, {5, 1, 0, 0, 0, 0}},
        {PeoplePickerRows::PrivateColumn, false, {2, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The cases share one rows object, so a descending case that follows the ascending one of
        // its column turns the present order round instead of sorting afresh. That path may swap
        // ties, which is why those places hold 0.
        rows.Sort(c.Column, c.Ascending);
        const std::vector<RecordId> ids = ShownIds(rows);
        // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
        ASSERT_EQ(ids.size(), c.Order.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            if (c.Order[i] != 0) {
                EXPECT_EQ(ids[i], c.Order[i])
                    << "column " << c.Column << " asc " << c.Ascending << " row " << i;
            }
        }
    }
    // The table leaves the tied places open, so they are checked here: after Zoë (1800), rows 1
    // and 2 must be John and Ann in either order, and the comparison must call them equal.
    rows.Sort(PeoplePickerRows::BornColumn, true);
    const std::vector<RecordId> born = ShownIds(rows);
    EXPECT_TRUE((born[1] == f.john && born[2] == f.ann) || (born[1] == f.ann && born[2] == f.john));
    EXPECT_EQ(
        rows.ComparePersonEntries(rows.Row(1), rows.Row(2), PeoplePickerRows::BornColumn, true), 0);
}

TEST(PeoplePickerRows, RowsTakeThePreferredNameAndTheVitalDates)
{
    PeopleFixture f;
    // Takes the mark off John's only name, so that Johnny, added next, is the single preferred
    // one.
    f.store.Names.Range(f.john).begin()->second.IsPreferred = false;
    f.b.Name(f.john, "Johnny", "Smith", true); // the preferred name, though not the first
    f.b.Name(f.ann, "Annie", "Smith");         // a later name that is not preferred
    // At 1790 it lies before the birth of 1800, so a rule that took the earliest date would show
    // up as a wrong BirthSort.
    f.b.Fact(f.zoe, 11, SortDate(1790));       // a christening loses to the birth
    PeoplePickerRows rows;
    rows.Build(f.store, {}, PeopleListing::Everyone, false);
    for (size_t i = 0; i < rows.Count(); ++i) {
        const PersonListEntry& e = rows.Row(i);
        // The expected values come from the model's own lookups, not from literals. The list must
        // agree with them for people without a name or without dates too.
        EXPECT_EQ(e.Name, GetPreferredName(f.store.Names, e.Id)) << e.Id;
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(f.store.PersonalFacts, birth, death, e.Id);
        EXPECT_EQ(e.BirthSort, birth.SortValue) << e.Id;
        EXPECT_EQ(e.DeathSort, death.SortValue) << e.Id;
        EXPECT_EQ(rows.RowDate(e, PeoplePickerRows::BornColumn).SortValue, birth.SortValue);
    }
    // Row 0 is John because nothing has sorted the rows since Build, which lists people by id.
    EXPECT_EQ(rows.Row(0).Name->Given, "Johnny");
}

// Checks neighbours only: if no row compares greater than the next one, the whole list is in
// order. Ties may stand either way, so this holds for a reversed order as well as for a fresh
// sort.
TEST(PeoplePickerRows, KeySortAgreesWithTheComparator)
{
    PeopleFixture f;
    PeoplePickerRows rows;
    rows.Build(f.store, {}, PeopleListing::Everyone, false);
    for (int column = 0; column < PeoplePickerRows::ColumnCount; ++column) {
        // Ascending, reversed by a second click, and sorted descending afresh.
        for (const bool fresh : {true, false}) {
            rows.Sort(column, true);
            // Sorting by another column in between makes the descending sort below start afresh.
            // Without it, the second sort on the same column just reverses the ascending order.
            if (fresh)
                rows.Sort(PeoplePickerRows::IdColumn, true);
            rows.Sort(column, false);
            for (size_t i = 0; i + 1 < rows.Count(); ++i)
                EXPECT_LE(rows.ComparePersonEntries(rows.Row(i), rows.Row(i + 1), column, false), 0)
                    << "column " << column << " row " << i << " fresh " << fresh;
        }
        // The last sort on this column was descending, so this one covers the turn back to
        // ascending.
        rows.Sort(column, true);
        for (size_t i = 0; i + 1 < rows.Count(); ++i)
            EXPECT_LE(rows.ComparePersonEntries(rows.Row(i), rows.Row(i + 1), column, true), 0)
                << "column " << column << " row " << i;
    }
}

// A store of random people: names that tie, differ in case or accents, or
// are missing; sexes of one and two digits; dates, user ids and private marks
// on some.
void FillRandomPeople(RecordStore& store, uint32_t seed, int people)
{
    // A fixed seed gives the same people on each run of a build, so a failing order can be
    // reproduced.
    StoreBuilder b{store};
    std::mt19937 random(seed);
    const char* const given[] = {"Ann", "ann", "\xC3\x89mile", "Bob", "", "Zo\xC3\xAB"};
    const char* const surnames[] = {"Smith", "smith", "Smithson", "\xCE\xA9mega", "", "de la Cruz"};
    for (int i = 0; i < people; ++i) {
        // Every 97th person gets the two-digit sex 12; with 400 people these are i = 0, 97, 194,
        // 291 and 388. The others get 0 to 3.
        const uint8_t sex = static_cast<uint8_t>(i % 97 == 0 ? 12 : random() % 4);
        const RecordId id = random() % 9 == 0
                                ? b.Nameless(sex)
                                : b.Person(given[random() % 6], surnames[random() % 6], sex);
        // Five possible values, from -200 to 200 in steps of 100, make many ties and some negative
        // dates. The cast comes before the subtraction because the generator's numbers are
        // unsigned, and a small one minus 200 would wrap round.
        if (random() % 3 == 0)
            b.Fact(id, codes::PersonalBirth,
                   SortDate(static_cast<int32_t>(random() % 5) * 100 - 200));
        if (random() % 3 == 0)
            b.Fact(id, Deat, SortDate(static_cast<int32_t>(random() % 5) * 100));
        GenPerson& person = *store.People.Find(id);
        // About a quarter of the people get one of the ids a, b or c; the rest stay empty and tie
        // with each other.
        person.UserID = random() % 4 == 0 ? std::string(1, static_cast<char>('a' + random() % 3))
                                          : std::string();
        person.IsPrivate = random() % 5 == 0;
    }
}

// The sort by keys puts the rows in the order of a stable sort by the plain
// comparison, for every column both ways: ties keep the id order.
TEST(PeoplePickerRows, KeyedSortIsTheStablePlainSort)
{
    for (const bool digitSexesOnly : {true, false}) {
        RecordStore store;
        FillRandomPeople(store, digitSexesOnly ? 7 : 8, 400);
        // Taking the sex modulo 4 turns 12 into 0 and leaves 0 to 3 as they are. One round thus
        // has single digits throughout, and the other keeps the five people with two digits.
        if (digitSexesOnly) {
            for (auto& [id, person] : store.People)
                person.BirthSex = static_cast<uint8_t>(person.BirthSex % 4);
        }
        PeoplePickerRows rows;
        rows.Build(store, {}, PeopleListing::Everyone, false, {}, 1);
        // Copied before any Sort, so these rows are in id order. The stable sort starts from this
        // copy for each case, which is what makes its ties keep the id order.
        std::vector<PersonListEntry> plain;
        for (size_t i = 0; i < rows.Count(); ++i)
            plain.push_back(rows.Row(i));
        for (int column = 0; column < PeoplePickerRows::ColumnCount; ++column) {
            for (const bool ascending : {true, false}) {
                std::vector<PersonListEntry> expected = plain;
                std::stable_sort(expected.begin(), expected.end(),
                                 [&](const PersonListEntry& a, const PersonListEntry& b) {
                                     return rows.ComparePersonEntries(a, b, column, ascending) < 0;
                                 });
                // Sorted afresh (a second click on the column turns the
                // order round instead, ties too).
                rows.Sort((column + 1) % PeoplePickerRows::ColumnCount, true);
                rows.Sort(column, ascending);
                // Whole id lists are compared, so unlike the neighbour check above this also fails
                // when tied rows come in another order.
                std::vector<RecordId> wanted;
                for (const PersonListEntry& e : expected)
                    wanted.push_back(e.Id);
                EXPECT_EQ(ShownIds(rows), wanted) << "column " << column << " ascending "
                                                  << ascending << " digits " << digitSexesOnly;
            }
        }
    }
}

// The name ranks outlive a show while the revision stays; another revision
// (the records changed) sorts by the new names.
TEST(PeoplePickerRows, NameRanksAreKeptUntilTheRevisionChanges)
{
    PeopleFixture f;
    PeoplePickerRows rows;
    rows.Build(f.store, {}, PeopleListing::Everyone, false, {}, 5);
    rows.Sort(PeoplePickerRows::NameColumn, true);
    EXPECT_EQ(ShownIds(rows), (std::vector<RecordId>{3, 6, 1, 4, 2, 5}));
    rows.Clear();
    // Ann Smith becomes Zara Smith and moves behind John but stays before Zoë: 3, 6, 1, 4 turns
    // into 3, 1, 6, 4. The name is changed in place, so it is the revision passed to Build, 6
    // instead of 5, that brings in new ranks.
    f.store.Names.Range(f.ann).begin()->second.Given = "Zara";
    rows.Build(f.store, {}, PeopleListing::Everyone, false, {}, 6);
    rows.Sort(PeoplePickerRows::NameColumn, true);
    EXPECT_EQ(ShownIds(rows), (std::vector<RecordId>{3, 1, 6, 4, 2, 5}));
    // A listing of some people ranks its own rows.
    std::vector<char> marks(8, 0);
    // Marks are indexed by record id, so eight entries cover ids 0 to 6. John's mark takes him out
    // of the next listing and shifts the rows after him. The revision is still 6, so ranks kept
    // for the full list would land on the wrong people.
    marks[f.john] = 1;
    rows.Build(f.store, {}, PeopleListing::WithoutPresumedDead, false, marks, 6);
    rows.Sort(PeoplePickerRows::NameColumn, true);
    EXPECT_EQ(ShownIds(rows), (std::vector<RecordId>{3, 6, 4, 2, 5}));
}

TEST(PeoplePickerRows, CellsShowTheColumnTexts)
{
    PeopleFixture f;
    PeoplePickerRows rows;
    rows.Build(f.store, {}, PeopleListing::Everyone, false);
    // No Sort has run, so rows 0, 1 and 2 are John, Émile and the nameless woman. Name and birth
    // are only required not to be empty, which leaves their format open; the Sex cell has no text.
    EXPECT_EQ(rows.CellText(0, PeoplePickerRows::IdColumn), "1");
    EXPECT_EQ(rows.CellText(0, PeoplePickerRows::SexColumn), "");
    EXPECT_FALSE(rows.CellText(0, PeoplePickerRows::NameColumn).empty());
    EXPECT_FALSE(rows.CellText(0, PeoplePickerRows::BornColumn).empty());
    EXPECT_EQ(rows.CellText(0, PeoplePickerRows::DiedColumn), "");
    EXPECT_EQ(rows.CellText(0, PeoplePickerRows::UserIdColumn), "A1");
    EXPECT_EQ(rows.CellText(1, PeoplePickerRows::PrivateColumn), "Y");
    EXPECT_EQ(rows.CellText(2, PeoplePickerRows::NameColumn), "");
    EXPECT_EQ(SexColour(1), (RgbColour{0, 0, 255}));
    EXPECT_EQ(SexColour(2), (RgbColour{255, 0, 0}));
    EXPECT_EQ(SexColour(3), (RgbColour{0, 176, 0}));
    EXPECT_EQ(SexColour(9), (RgbColour{153, 102, 0}));
}

TEST(PeoplePickerRows, FilterNarrowsTheSortedRowsAndKeepsNamelessPeople)
{
    PeopleFixture f;
    PeoplePickerRows rows;
    rows.Build(f.store, {}, PeopleListing::Everyone, false);
    rows.Sort(PeoplePickerRows::IdColumn, false);
    PickListNameFilter filter;
    std::string error;
    int offset = 0;
    // The pattern has a small s yet matches Smith, so case does not count. Sorted by falling id
    // the matches are 6, 4 and 1, and person 3 stays among them because she has no surname to
    // test.
    ASSERT_TRUE(filter.CompileFilter("^smith$", error, offset, SurnameMatches));
    EXPECT_TRUE(rows.Filter(filter, SurnameMatches));
    EXPECT_EQ(ShownIds(rows), (std::vector<RecordId>{6, 4, 3, 1}));
    rows.Sort(PeoplePickerRows::IdColumn, true); // the filter stays
    EXPECT_EQ(ShownIds(rows), (std::vector<RecordId>{1, 3, 4, 6}));
    // The compiled pattern is the same; ShowAllNames alone brings back all six rows.
    EXPECT_TRUE(rows.Filter(filter, ShowAllNames));
    EXPECT_EQ(rows.Count(), 6u);
}

TEST(PeoplePickerRows, ModeOneShadesPeopleWithTwoBirthParents)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("Dad", "Ross");
    const RecordId mum = b.Woman("Mum", "Ross");
    const RecordId fam = b.Family(dad, mum);
    const RecordId born = b.Person("Born", "Ross");
    const RecordId adopted = b.Person("Adopted", "Ross");
    const RecordId half = b.Person("Half", "Ross");
    // Three children of one family, of whom one may be shaded: Born has a birth relation to both
    // parents, Adopted is adopted by one of them, and Half has a birth relation on both sides but
    // id 0 in place of the second parent.
    b.Child(fam, born);
    b.Child(fam, adopted, BirthRelation, AdoptedRelation);
    b.Link(fam, half, {dad, BirthRelation}, {0, BirthRelation});
    PeoplePickerRows rows;
    rows.Build(store, {}, PeopleListing::Everyone, true);
    std::vector<RecordId> shaded;
    for (size_t i = 0; i < rows.Count(); ++i) {
        if (rows.IsShaded(rows.Row(i)))
            shaded.push_back(rows.Row(i).Id);
    }
    EXPECT_EQ(shaded, std::vector<RecordId>{born});
    // Building again without the shading flag must also drop the shade of the earlier build.
    rows.Build(store, {}, PeopleListing::Everyone, false);
    for (size_t i = 0; i < rows.Count(); ++i)
        EXPECT_FALSE(rows.IsShaded(rows.Row(i)));
}

TEST(PeoplePickerRows, PresumedDeadModesListTheirShareAndCountEveryone)
{
    PeopleFixture f;
    // One entry per id up to the highest, plus the unused entry 0: seven for this fixture. The
    // marks are set by hand, so the test does not depend on how someone comes to be presumed dead.
    std::vector<char> marks(f.store.People.MaxId() + 1, 0);
    marks[f.john] = 1;
    marks[f.zoe] = 1;
    PeoplePickerRows rows;
    rows.Build(f.store, {}, PeopleListing::OnlyPresumedDead, false, marks);
    EXPECT_EQ(ShownIds(rows), (std::vector<RecordId>{1, 4}));
    EXPECT_EQ(rows.Total(), 6u);
    rows.Build(f.store, {}, PeopleListing::WithoutPresumedDead, false, marks);
    EXPECT_EQ(ShownIds(rows), (std::vector<RecordId>{2, 3, 5, 6}));
    PickListNameFilter filter;
    std::string error;
    int offset = 0;
    // Filters within the listing: of 2, 3, 5 and 6 only Zola begins with z, and the nameless
    // person 3 stays. Zoë is absent because she is marked, and her surname would not match either.
    ASSERT_TRUE(filter.CompileFilter("^z", error, offset, SurnameMatches));
    rows.Filter(filter, SurnameMatches);
    EXPECT_EQ(ShownIds(rows), (std::vector<RecordId>{2, 3}));
}

TEST(PeoplePickerSummary, NameIsColouredEscapedAndParentsFollow)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("Dad", "Ross");
    const RecordId mum = b.Woman("Mum", "Ross");
    const RecordId fam = b.Family(dad, mum);
    // Braces and the backslash are RTF syntax, so left as they are they would open groups or start
    // control words. The é is outside ASCII and must come out as its code E9 in an escape.
    const RecordId kid = b.Woman("J{o}\xC3\xA9", "Ro\\ss");
    b.Child(fam, kid);
    b.Fact(kid, codes::PersonalBirth, DayDate(1901, 2, 3), "Le{e}ds");
    const std::string rtf = PersonSummaryRtf(store, *store.People.Find(kid));
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(rtf.rfind("{\\cf1 ", 0), 0u) << rtf; // red for a woman
    EXPECT_NE(rtf.find("J\\{o\\}{\\'E9}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Ro\\\\ss"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Le\\{e\\}ds"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\ul Birth Parents\\ul0 : "), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Dad"), std::string::npos);
    EXPECT_NE(rtf.find("Mum"), std::string::npos);
    // Dad has no parents in the store, so his summary must leave out the heading as well as the
    // names.
    const std::string orphan = PersonSummaryRtf(store, *store.People.Find(dad));
    EXPECT_EQ(orphan.find("Birth Parents"), std::string::npos);
}

} // namespace
} // namespace kestrin
