/*
 * Checks the family picker on six families that cover a woman entered first, two men, missing
 * partners, a nameless partner and people with several families. Build makes the rows from the
 * store, Filter and Sort then change which rows there are or their order, and the tests read them
 * by position. The summary test turns single rows into RTF and makes sure that listing the
 * children leaves the store as it was.
 */
#include "pickers/pick_list_of_families_logic.h"

#include "model/code_tables.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {
namespace {

constexpr int32_t Marr = 6;

// Follows the current order of the rows, so it shows the effect of a sort or a filter directly.
std::vector<RecordId> ShownIds(const FamilyPickerRows& rows)
{
    std::vector<RecordId> ids;
    for (size_t i = 0; i < rows.Count(); ++i)
        ids.push_back(rows.Row(i).Id);
    return ids;
}

TEST(FamilyPickerModes, TableGivesCaptionsAndChoice)
{
    struct Case
    {
        int Mode;
        const char* Caption;
        const char* Ok;
        bool Several;
    };
    // Mode 7 is none of the modes 0 to 3 and gets the captions and the single choice of mode 0.
    const Case cases[] = {
        {0, "Select a Family", "Display", false},
        {1, "Select families for reports", "Report", true},
        {2, "Select families for Treepad export", "Export", true},
        {3, "Select Families", "Select", true},
        {7, "Select a Family", "Display", false},
    };
    for (const Case& c : cases) {
        const PickerMode& mode = FamilyPickerMode(c.Mode);
        EXPECT_EQ(mode.Caption(), c.Caption) << c.Mode;
        EXPECT_EQ(mode.OkCaption(), c.Ok) << c.Mode;
        EXPECT_EQ(mode.Several, c.Several) << c.Mode;
    }
}

// The members run in the order of declaration and so fix the ids: the families get 1 to 6 as noted
// beside them. Tests write these ids as plain numbers, so moving or inserting a family changes
// what they mean.
struct Families
{
    RecordStore store;
    StoreBuilder b{store};
    RecordId tom = b.Man("Tom", "Smith");
    RecordId ann = b.Woman("Ann", "Jones");
    RecordId eve = b.Woman("Eve", "Mills");
    RecordId bob = b.Man("Bob", "Brown");
    RecordId sam = b.Person("Sam", "Gray");
    RecordId nameless = b.Nameless(1);
    RecordId womanFirst = b.Family(ann, tom); // 1: shown Tom, Ann
    RecordId second = b.Family(tom, eve);     // 2: Tom is in two families
    RecordId twoMen = b.Family(tom, bob);     // 3: same sex: always swapped
    RecordId single = b.Family(0, eve);       // 4
    RecordId empty = b.Family(0, 0);          // 5
    RecordId unnamed = b.Family(nameless, 0); // 6

    Families()
    {
        // Families 1, 2 and 4 get marriage dates, entered out of order; 3, 5 and 6 stay undated
        // for the sort by date.
        b.FamilyFact(second, Marr, SortDate(1950));
        b.FamilyFact(womanFirst, Marr, SortDate(1940));
        b.FamilyFact(single, Marr, SortDate(1960));
    }
};

TEST(FamilyPickerRows, ManFirstSwapAndPartnerCounts)
{
    Families f;
    FamilyPickerRows rows;
    rows.Build(f.store, {});
    ASSERT_EQ(rows.Count(), 6u);
    struct Case
    {
        RecordId Partner1;
        RecordId Partner2;
        bool Bold1;
        bool Bold2;
    };
    // Bold marks a partner with more than one family: Tom is in 1, 2 and 3, Eve in 2 and 4, the
    // others in one each. Family 1 was entered as Ann, Tom and shows Tom first; family 3 was
    // entered as Tom, Bob and shows Bob first.
    const Case cases[] = {
        {f.tom, f.ann, true, false}, {f.tom, f.eve, true, true}, {f.bob, f.tom, false, true},
        {0, f.eve, false, true},     {0, 0, false, false},       {f.nameless, 0, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FamilyListEntry& e = rows.Row(i);
        // A missing partner is a null pointer and is compared as id 0.
        EXPECT_EQ(e.Partner1 ? e.Partner1->ID : 0, cases[i].Partner1) << i;
        EXPECT_EQ(e.Partner2 ? e.Partner2->ID : 0, cases[i].Partner2) << i;
        EXPECT_EQ(FamilyPickerRows::IsBold(e, FamilyPickerRows::Partner1Column), cases[i].Bold1)
            << i;
        EXPECT_EQ(FamilyPickerRows::IsBold(e, FamilyPickerRows::Partner2Column), cases[i].Bold2)
            << i;
        // The id is not bold even in row 1, where both partners are.
        EXPECT_FALSE(FamilyPickerRows::IsBold(e, FamilyPickerRows::IdColumn));
    }
    // Row 3 has no first partner: that cell takes the colour for sex 0, Eve's cell the one for sex
    // 2, and the id the default colour.
    EXPECT_EQ(FamilyPickerRows::TextColour(rows.Row(3), FamilyPickerRows::Partner1Column),
              SexColour(0));
    EXPECT_EQ(FamilyPickerRows::TextColour(rows.Row(3), FamilyPickerRows::Partner2Column),
              SexColour(2));
    EXPECT_EQ(FamilyPickerRows::TextColour(rows.Row(3), FamilyPickerRows::IdColumn), RgbColour{});
}

TEST(FamilyPickerRows, FilterTestsBothPartnersAndKeepsCountsOfHiddenRows)
{
    Families f;
    FamilyPickerRows rows;
    rows.Build(f.store, {});
    PickListNameFilter filter;
    std::string error;
    int offset = 0;
    // The filter has to be compiled for the same kind that is passed to Filter next; ASSERT ends
    // the test if the pattern was refused.
    ASSERT_TRUE(filter.CompileFilter("^mills", error, offset, SurnameMatches));
    rows.Filter(filter, SurnameMatches);
    // Only the second partner matches in 2; 5 and 6 have no named partner.
    EXPECT_EQ(ShownIds(rows), (std::vector<RecordId>{2, 4, 5, 6}));
    // Row 0 is now family 2. Tom's families 1 and 3 are hidden, yet he stays bold, because the
    // count covers all his families and not just the visible ones.
    EXPECT_TRUE(FamilyPickerRows::IsBold(rows.Row(0), FamilyPickerRows::Partner1Column));
}

TEST(FamilyPickerRows, ColumnsSortBothWaysWithMissingDatesLast)
{
    Families f;
    FamilyPickerRows rows;
    rows.Build(f.store, {});
    struct Case
    {
        int Column;
        bool Ascending;
        std::vector<RecordId> Order; // 0: open
    };
    // Trace for the second partner ascending: families 5 and 6 have no text there, then Jones (1),
    // Mills (2 and 4), Smith (3). Rows with equal texts are left open as 0. Dates behave
    // differently: the undated families come last both ways.
    const Case cases[] = {
        {FamilyPickerRows::IdColumn, false, {6, 5, 4, 3, 2, 1}},
        {FamilyPickerRows::MarriedColumn, true, {1, 2, 4, 0, 0, 0}},
        {FamilyPickerRows::MarriedColumn, false, {4, 2, 1, 0, 0, 0}},
        // Empty texts are first ascending and last descending here.
        {FamilyPickerRows::Partner2Column, true, {0, 0, 1, 0, 0, 3}},
        {FamilyPickerRows::Partner2Column, false, {3, 0, 0, 1, 0, 0}},
        {FamilyPickerRows::Partner1Column, true, {0, 0, 0, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        // The same rows are sorted again for each case without a new Build, so no case may depend
        // on the order left by the one before.
        rows.Sort(c.Column, c.Ascending);
        // Neighbours are compared as well, which also checks the places left open. Writing i + 1 <
        // Count() avoids the wrap-around that Count() - 1 would give for an empty list.
        for (size_t i = 0; i + 1 < rows.Count(); ++i)
            EXPECT_LE(
                rows.CompareFamilyEntries(rows.Row(i), rows.Row(i + 1), c.Column, c.Ascending), 0);
        const std::vector<RecordId> ids = ShownIds(rows);
        for (size_t i = 0; i < ids.size(); ++i) {
            if (c.Order[i] != 0) {
                EXPECT_EQ(ids[i], c.Order[i]) << "column " << c.Column << " row " << i;
            }
        }
    }
}

TEST(FamilyPickerSummary, PartnersUnionAndChildren)
{
    Families f;
    const RecordId kid1 = f.b.Person("Kim", "Smith");
    const RecordId kid2 = f.b.Person("Lu", "Other");
    const RecordId kid3 = f.b.Nameless();
    // The children are entered with the ordinals 2, 3, 1, so a summary in order of entry would not
    // start with Kim.
    f.b.Child(f.second, kid2, BirthRelation, BirthRelation, 2);
    f.b.Child(f.second, kid3, BirthRelation, BirthRelation, 3);
    f.b.Child(f.second, kid1, BirthRelation, BirthRelation, 1);
    f.b.Fact(f.tom, codes::PersonalBirth, DayDate(1920));
    // Taken before any summary is made, to be compared with the ordinals afterwards.
    std::vector<int32_t> ordinals;
    for (const auto& [key, link] : f.store.ChildLinks.Range(f.second))
        ordinals.push_back(link.Ordinal);

    FamilyPickerRows rows;
    rows.Build(f.store, {});
    // Row 1 is family 2, Tom and Eve.
    const std::string withKids = FamilySummaryRtf(f.store, rows.Row(1), true);
    EXPECT_EQ(withKids.rfind("{\\cf2 ", 0), 0u) << withKids; // Tom in blue
    EXPECT_NE(withKids.find("\\line\n{\\cf1 "), std::string::npos) << withKids;
    // Kim shares Tom's surname and appears by given name alone, while Lu Other keeps the surname.
    // The text ends with Lu, so the nameless child, though last by ordinal, must not follow.
    EXPECT_NE(withKids.find("\\line\n\\b CHILDREN: \\b0 {Kim}, "), std::string::npos) << withKids;
    EXPECT_TRUE(withKids.ends_with("{Other, Lu}.")) << withKids;
    const std::string withoutKids = FamilySummaryRtf(f.store, rows.Row(1), false);
    EXPECT_EQ(withoutKids.find("CHILDREN"), std::string::npos);

    // Listing the children renumbered nothing.
    std::vector<int32_t> after;
    for (const auto& [key, link] : f.store.ChildLinks.Range(f.second))
        after.push_back(link.Ordinal);
    EXPECT_EQ(after, ordinals);

    // Row 3 is Eve's family without a first partner. It has no children, so asking for them gives
    // "None recorded." and not an empty list.
    const std::string single = FamilySummaryRtf(f.store, rows.Row(3), true);
    EXPECT_EQ(single.rfind("{\\cf3 Partner 1 undefined. }\\line\n{\\cf1 ", 0), 0u) << single;
    EXPECT_TRUE(single.ends_with("None recorded.")) << single;
    // With both partners missing, each still gets its own line.
    const std::string empty = FamilySummaryRtf(f.store, rows.Row(4), false);
    EXPECT_EQ(empty.rfind("{\\cf3 Partner 1 undefined. }\\line\n{\\cf3 Partner 2 undefined. }", 0),
              0u)
        << empty;
}

} // namespace
} // namespace kestrin
