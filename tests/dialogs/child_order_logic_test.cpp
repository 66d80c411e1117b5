/*
 * Runs the ordering of one family's four children, and then the editing of a single child link,
 * against a small database. Loaded() turns the stored links into a ChildOrder whose entries point
 * into the store, so the store must outlive the order. Moves and sorts rearrange those entries in
 * memory, and the stored numbers change when WriteOrder is called. The tests therefore look in two
 * places: People reads the order held in memory, Ordinals the numbers in the store.
 */
#include "dialogs/child_order_logic.h"

#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kestrin {
namespace {

class ChildOrderTest : public ::testing::Test
{
  protected:
    Database db;
    RecordId family = 0;
    RecordId note = 0;
    std::vector<RecordId> kids;

    void SetUp() override
    {
        RecordStore store;
        StoreBuilder b(store);
        family = b.Family(b.Man("John", "Smith"), b.Woman("Mary", "Jones"));
        note = b.Note("n");
        // B has no date, C and D share a year to show that the sort is stable, and A is the
        // latest, so a birth sort must give B, C, D, A.
        const GenDate births[] = {DayDate(1905), {}, DayDate(1901), DayDate(1901)};
        const int32_t ordinals[] = {1, 4, 7, 9}; // with gaps
        for (int i = 0; i < 4; ++i) {
            const RecordId kid = b.Person(std::string(1, char('A' + i)), "Smith");
            // Even the undated child gets a birth fact, because Loaded() takes the first fact
            // without testing for an empty range.
            b.Fact(kid, 5, births[i]);
            b.Child(family, kid).Ordinal = ordinals[i];
            kids.push_back(kid);
        }
        db.ReplaceContents(store);
        // Clears the flag so that a later Modified() can come only from what the test does.
        db.SetModified(false);
    }

    ChildOrder Loaded()
    {
        ChildOrder order;
        for (const auto& [key, link] : db.Store().ChildLinks.Range(family)) {
            ChildInfo entry;
            entry.Link = &link;
            entry.Person = db.Store().People.Find(link.PersonID);
            const GenFact& birth = db.Store().PersonalFacts.Range(link.PersonID).begin()->second;
            entry.BirthDate = birth.Date;
            order.Children.push_back(entry);
        }
        // Shown in reverse, as the page might after a sort.
        std::reverse(order.Children.begin(), order.Children.end());
        // This sort must leave Changed() false, or the first test would see a change before any
        // move.
        order.SortByOrder();
        return order;
    }

    std::vector<RecordId> People(const ChildOrder& order)
    {
        std::vector<RecordId> people;
        for (const ChildInfo& entry : order.Children)
            people.push_back(entry.Link->PersonID);
        return people;
    }
    std::vector<int32_t> Ordinals()
    {
        std::vector<int32_t> ordinals;
        // Walks the children in creation order, so slot i is the number of child i wherever it now
        // stands.
        for (RecordId kid : kids)
            ordinals.push_back(db.Store().LinksOfChild(kid).front()->Ordinal);
        return ordinals;
    }
};

TEST_F(ChildOrderTest, MovesAtTheEndsChangeNothing)
{
    ChildOrder order = Loaded();
    EXPECT_EQ(People(order), kids);
    EXPECT_EQ(order.MoveUp(0), 0);
    EXPECT_EQ(order.MakeFirst(0), 0);
    EXPECT_EQ(order.MoveDown(3), 3);
    EXPECT_EQ(order.MakeLast(3), 3);
    EXPECT_FALSE(order.Changed());
    EXPECT_EQ(People(order), kids);

    // Each call returns the row's new index, and the next call counts in the already changed list:
    // MakeFirst(2) moves kids[3], which MakeLast(0) has shifted from 3 to 2.
    EXPECT_EQ(order.MakeLast(0), 3);
    EXPECT_EQ(People(order), (std::vector<RecordId>{kids[1], kids[2], kids[3], kids[0]}));
    EXPECT_EQ(order.MakeFirst(2), 0);
    EXPECT_EQ(People(order), (std::vector<RecordId>{kids[3], kids[1], kids[2], kids[0]}));
    EXPECT_EQ(order.MoveDown(0), 1);
    EXPECT_EQ(order.MoveUp(3), 2);
    EXPECT_EQ(People(order), (std::vector<RecordId>{kids[1], kids[3], kids[0], kids[2]}));
    EXPECT_TRUE(order.Changed());
}

TEST_F(ChildOrderTest, BirthSortPutsUndatedFirstAndKeepsEqualDatesInOrder)
{
    ChildOrder order = Loaded();
    order.SortByBirth();
    EXPECT_EQ(People(order), (std::vector<RecordId>{kids[1], kids[2], kids[3], kids[0]}));
    EXPECT_TRUE(order.Changed());
    order.WriteOrder(db);
    // The sorted rows are numbered B=1, C=2, D=3, A=4 and read back here as A, B, C, D.
    EXPECT_EQ(Ordinals(), (std::vector<int32_t>{4, 1, 2, 3}));
    EXPECT_TRUE(db.Modified());
    EXPECT_EQ(db.Store().CheckIndexes(), "");
}

TEST_F(ChildOrderTest, OkWithoutMovesRenumbersButDoesNotMarkModified)
{
    ChildOrder order = Loaded();
    order.WriteOrder(db);
    EXPECT_EQ(Ordinals(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(db.Modified());
    // A sort that leaves the order counts as a change all the same.
    ChildOrder sorted = Loaded();
    sorted.SortByOrder();
    sorted.SortByBirth();
    // Drops the change left by the first birth sort, so only the repeated sort can mark the
    // database.
    sorted.ResetChanged();
    sorted.SortByBirth();
    sorted.WriteOrder(db);
    EXPECT_TRUE(db.Modified());
}

TEST_F(ChildOrderTest, CancelLeavesEveryOrderNumber)
{
    ChildOrder order = Loaded();
    order.MakeLast(0);
    order.SortByBirth();
    // Cancel: the caller does not write.
    EXPECT_EQ(Ordinals(), (std::vector<int32_t>{1, 4, 7, 9}));
    EXPECT_FALSE(db.Modified());
}

TEST_F(ChildOrderTest, ALinkIsEditedInPlaceThroughTheStore)
{
    // The reference return type is needed: a deduced one would be a copy, and the writes below
    // must reach the stored link.
    GenChild& link = [this]() -> GenChild& {
        // An empty scope: the stored link for writing, no change told.
        EditScope scope(db, EditScope::Housekeeping);
        return scope.Store().ChildLinks.Range(family).begin()->second;
    }();
    const GenChild shown = link;
    struct Case
    {
        int32_t Relation1, Relation2;
        RecordId Note, Source;
        bool Modified;
    } cases[] = {
        {0, 0, 0, 0, false}, // as shown
        {1, 0, 0, 0, true},    {1, 5, 0, 0, true},
        {1, 5, note, 0, true}, {0, 0, 0, 0, true}, // back again
    };
    // The rows build on one another because link keeps the previous values: the last row is a
    // change only since the row before left 1, 5 and a note.
    for (const Case& c : cases) {
        db.SetModified(false);
        const GenChild before = link;
        WriteChildLink(db, link, c.Relation1, c.Relation2, c.Note, c.Source);
        EXPECT_EQ(link.Parent1Relation.Type, c.Relation1);
        EXPECT_EQ(link.Parent2Relation.Type, c.Relation2);
        EXPECT_EQ(link.NoteID, c.Note);
        EXPECT_EQ(db.Modified(), c.Modified);
        EXPECT_EQ(ChildLinkIsChanged(link, before), c.Modified);
        EXPECT_EQ(db.Store().CheckIndexes(), "");
    }
    EXPECT_FALSE(ChildLinkIsChanged(link, shown));
    GenChild renumbered = shown;
    renumbered.Ordinal = 42;
    EXPECT_TRUE(ChildLinkIsChanged(renumbered, shown));

    // A link not stored yet is written as a value and marks nothing.
    GenChild fresh = shown;
    db.SetModified(false);
    WriteChildLink(db, fresh, 6, 6, note, 0);
    EXPECT_EQ(fresh.Parent1Relation.Type, 6);
    EXPECT_EQ(fresh.NoteID, note);
    EXPECT_FALSE(db.Modified());
    EXPECT_EQ(db.Store().CheckIndexes(), "");
}

} // namespace
} // namespace kestrin
