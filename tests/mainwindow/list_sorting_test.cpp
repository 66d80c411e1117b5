/*
 * Sorts rows of the fact, name and child lists by a clicked column. SortColumnClick updates a
 * list's last column and the direction; the compare functions take both and answer with a signed
 * number, by which StableSortRows orders the rows. ASCII letters compare without regard to case, a
 * missing date counts as the lowest, and rows with equal keys keep their order in either
 * direction.
 */
#include "mainwindow/list_sorting.h"

#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

// The row keeps only the pointer, so the fact must outlive it; null makes a row without a fact.
FactRow Fact(const GenFact* fact, std::string text, std::string place)
{
    FactRow row;
    row.Fact = fact;
    row.FactText = std::move(text);
    row.PlaceDetail = std::move(place);
    return row;
}

// The rows' fact texts in order after sorting by the column.
std::vector<std::string> SortedFacts(std::vector<FactRow> rows, int column, bool ascending)
{
    StableSortRows(rows, [&](const FactRow& a, const FactRow& b) {
        return CompareFactItems(a, b, column, ascending);
    });
    std::vector<std::string> texts;
    for (const FactRow& row : rows)
        texts.push_back(row.FactText);
    return texts;
}

// The two fact lists share one direction, but each has its own last column. A click on a new
// column sets ascending; a click on the same column flips the shared direction as it stands, even
// if the other list set it.
TEST(ListSorting, HeaderClicksShareTheFactsDirectionAndKeepALastColumnEach)
{
    ListSortState state;
    SortColumnClick(FactDateColumn, state.PersonFactSortColumn, state.FactListAscending);
    EXPECT_TRUE(state.FactListAscending);
    SortColumnClick(FactDateColumn, state.PersonFactSortColumn, state.FactListAscending);
    EXPECT_FALSE(state.FactListAscending);
    // The family list's first click on a new column: ascending again.
    SortColumnClick(0, state.FamilyFactSortColumn, state.FactListAscending);
    EXPECT_TRUE(state.FactListAscending);
    // Back on the person list the same column reverses what the family
    // list left.
    SortColumnClick(FactDateColumn, state.PersonFactSortColumn, state.FactListAscending);
    EXPECT_FALSE(state.FactListAscending);
    SortColumnClick(0, state.PersonFactSortColumn, state.FactListAscending);
    EXPECT_TRUE(state.FactListAscending);
    ResetListSortState(state);
    // -1 matches no column, so the next click on either list counts as its first.
    EXPECT_EQ(state.PersonFactSortColumn, -1);
    EXPECT_EQ(state.FamilyFactSortColumn, -1);
}

TEST(ListSorting, FactRowsByDateTextAndDirection)
{
    GenFact dated1900;
    dated1900.Date = DayDate(1900);
    GenFact dated1850;
    dated1850.Date = DayDate(1850);
    // Left without a date, to sort level with the row that has no fact at all.
    GenFact undated;
    const std::vector<FactRow> rows = {
        Fact(&dated1900, "birth", "Zeal"),         Fact(&undated, "Occupation", "abbey"),
        Fact(&dated1850, "Baptism", "Abbey"),      Fact(nullptr, "census", "b"),
        Fact(&undated, "Burial", "\xC3\x89pinal"), // accented letters are not folded
    };
    struct Case
    {
        int Column;
        bool Ascending;
        std::vector<std::string> Expected;
    } cases[] = {
        // Undated rows (sort value 0) first, equal keys in their old order.
        {FactDateColumn, true, {"Occupation", "census", "Burial", "Baptism", "birth"}},
        {FactDateColumn, false, {"birth", "Baptism", "Occupation", "census", "Burial"}},
        {0, true, {"Baptism", "birth", "Burial", "census", "Occupation"}},
        {0, false, {"Occupation", "census", "Burial", "birth", "Baptism"}},
        // "abbey" and "Abbey" are equal: they keep their order.
        {2, true, {"Occupation", "Baptism", "census", "birth", "Burial"}},
    };
    // Descending reverses the comparison, not the list: by date, Occupation, census and Burial
    // stand in their given order both ways. The accented place sorts after Zeal because its first
    // byte lies above the ASCII letters.
    for (const Case& c : cases)
        EXPECT_EQ(SortedFacts(rows, c.Column, c.Ascending), c.Expected) << c.Column;
}

TEST(ListSorting, NameRowsByDateAndText)
{
    GenName early;
    early.Date = DayDate(1800);
    GenName late;
    late.Date = DayDate(1900);
    NameRow a{&late, false, "smith, john", "", "", "", "Birth", ""};
    NameRow b{&early, false, "Brown, Ann", "", "", "", "Married", ""};
    // A null name counts as undated and comes before 1800. Its text differs from that of a in case
    // only, which makes column 0 a tie.
    NameRow c{nullptr, false, "SMITH, JOHN", "", "", "", "AKA", ""};
    EXPECT_LT(CompareNameItems(c, b, NameDateColumn, true), 0);
    EXPECT_LT(CompareNameItems(b, a, NameDateColumn, true), 0);
    EXPECT_GT(CompareNameItems(b, a, NameDateColumn, false), 0);
    EXPECT_EQ(CompareNameItems(a, c, 0, true), 0);
    EXPECT_LT(CompareNameItems(b, a, 0, true), 0);
    EXPECT_LT(CompareNameItems(c, b, 4, true), 0);
    EXPECT_GT(CompareNameItems(c, b, 4, false), 0);
}

TEST(ListSorting, ChildrenByEachKey)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("John", "Smith");
    const RecordId family = b.Family(dad, 0);
    const RecordId ann = b.Woman("ann", "Smith");
    const RecordId bob = b.Man("Bob", "Smith");
    GenChild& annLink = b.Child(family, ann, AdoptedRelation);
    GenChild& bobLink = b.Child(family, bob, BirthRelation);
    // The ordinals run against the order of adding, so that the two cannot be confused in a
    // result.
    annLink.Ordinal = 2;
    bobLink.Ordinal = 1;
    ChildInfo first{&annLink, store.People.Find(ann), nullptr, DayDate(1890), {}, 2};
    first.Name = &store.Names.Range(ann).begin()->second;
    ChildInfo second{&bobLink, store.People.Find(bob), nullptr, {}, DayDate(1950), 1};
    second.Name = &store.Names.Range(bob).begin()->second;

    // Column 0 puts ann before Bob only because case is ignored. In columns 1 and 2 just one side
    // has a date, 1890 or 1950, and the undated side is the lower. Column 7 has no key, so the
    // rows are equal.
    struct Case
    {
        int Column;
        int Sign; // of first against second, ascending
    } cases[] = {{0, -1}, {1, 1}, {2, -1}, {3, -1}, {4, 1}, {7, 0}};
    for (const Case& c : cases) {
        const int ascending = CompareChildItems(first, second, c.Column, true);
        const int descending = CompareChildItems(first, second, c.Column, false);
        // Reduced to -1, 0 or 1, since only the sign of the answer counts.
        EXPECT_EQ((ascending > 0) - (ascending < 0), c.Sign) << c.Column;
        EXPECT_EQ((descending > 0) - (descending < 0), -c.Sign) << c.Column;
    }
}

} // namespace
} // namespace kestrin
