/*
 * Checks the store commands behind the fact and name lists of a page: storing a dragged order,
 * pasting a fact, changing names, and the name shown when a fact is to be deleted. SetUp gives
 * each test the same small store, and the ids it saves in the fixture are how the tests reach the
 * records. A command runs against the database, then its result is read back from the store. Where
 * the modified flag matters it starts cleared, so a later true comes from the command under test.
 */
#include "mainwindow/page_list_commands.h"

#include "mainwindow/list_sorting.h"
#include "page_view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kestrin {
namespace {

class PageListCommandsTest : public PageViewTest
{
  protected:
    RecordId person = 0;
    RecordId other = 0;
    RecordId family = 0;
    RecordId note = 0;
    RecordId source = 0;

    void SetUp() override
    {
        Make([this](StoreBuilder& b) {
            person = b.Man("John", "Smith");
            other = b.Woman("Mary", "Jones");
            family = b.Family(person, other);
            note = b.Note("a note");
            source = b.Source("a source");
            b.Fact(person, 5, DayDate(1900), "York");   // Birth
            b.Fact(person, 29, {}, "");                 // Occupation
            b.Fact(person, 17, DayDate(1970), "Leeds"); // Death
        });
    }

    // The pointers refer to the stored facts themselves, in their stored order, so comparing two
    // results tells whether the same objects changed places.
    std::vector<GenFact*> StoredFacts(RecordId owner, bool familyFacts = false)
    {
        std::vector<GenFact*> facts;
        // An empty scope: the stored records for writing, no change told.
        EditScope scope(db, EditScope::Housekeeping);
        FACTMULTIMAP& map = familyFacts ? scope.Store().FamilyFacts : scope.Store().PersonalFacts;
        for (auto& [key, fact] : map.Range(owner))
            facts.push_back(&fact);
        return facts;
    }
};

TEST_F(PageListCommandsTest, ADraggedOrderIsStoredAndMarksModified)
{
    const std::vector<GenFact*> before = StoredFacts(person);
    ASSERT_EQ(before.size(), 3u);

    // Dropped onto itself: the same order, nothing stored or marked.
    EXPECT_FALSE(StoreFactOrder(db, false, person, before));
    EXPECT_FALSE(db.Modified());

    // The last fact dragged to the top.
    const std::vector<GenFact*> top = {before[2], before[0], before[1]};
    // Birth, Occupation, Death becomes Death, Birth, Occupation. The next check compares pointers,
    // so the facts must be reordered, not replaced by copies.
    EXPECT_TRUE(StoreFactOrder(db, false, person, top));
    EXPECT_EQ(StoredFacts(person), top);
    EXPECT_TRUE(db.Modified());
    EXPECT_EQ(db.Store().CheckIndexes(), "");

    // Sorted by place and a drag cancelled: the sorted order is stored.
    db.SetModified(false);
    std::vector<FactRow> rows;
    for (GenFact* fact : StoredFacts(person)) {
        FactRow row;
        row.Fact = fact;
        row.PlaceDetail = fact->Place;
        rows.push_back(row);
    }
    // Column 2 with false as the last argument sorts the places downwards: Leeds, York, "" turns
    // into York, Leeds, "". That differs from the stored order, so the call below must report a
    // change.
    StableSortRows(
        rows, [](const FactRow& a, const FactRow& b) { return CompareFactItems(a, b, 2, false); });
    std::vector<GenFact*> sorted;
    for (const FactRow& row : rows)
        sorted.push_back(const_cast<GenFact*>(row.Fact));
    EXPECT_TRUE(StoreFactOrder(db, false, person, sorted));
    std::vector<std::string> places;
    for (GenFact* fact : StoredFacts(person))
        places.push_back(fact->Place);
    EXPECT_EQ(places, (std::vector<std::string>{"York", "Leeds", ""}));
    EXPECT_TRUE(db.Modified());
}

TEST_F(PageListCommandsTest, APasteKeepsTheFactAndTakesTheNewOwner)
{
    GenFact copied = *StoredFacts(person)[0];
    copied.Detail = "at home";
    copied.Surety = 3;
    copied.NoteID = note;
    copied.SourceID = source;
    copied.Flags = 0x0001;
    db.SetModified(false);

    const GenFact* pasted = PasteFact(db, copied, other, false);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->ReferenceID, other);
    EXPECT_EQ(pasted->Type, copied.Type);
    EXPECT_EQ(pasted->Date.GetSortValue(), copied.Date.GetSortValue());
    EXPECT_EQ(pasted->Place, "York");
    EXPECT_EQ(pasted->Detail, "at home");
    EXPECT_EQ(pasted->Surety, 3);
    EXPECT_EQ(pasted->NoteID, note);
    EXPECT_EQ(pasted->SourceID, source);
    // The bit 0x0001 set on the copy is dropped for a person's fact, while the family paste below
    // must keep it.
    EXPECT_EQ(pasted->Flags, 0);
    EXPECT_TRUE(db.Modified());

    // Still carries the person's ReferenceID, which PasteFact has to replace with the family id.
    GenFact familyFact = copied;
    familyFact.Type = 6;
    familyFact.Flags = 0x0001 | GenFact::FamilyFactFlag;
    const GenFact* onFamily = PasteFact(db, familyFact, family, true);
    ASSERT_NE(onFamily, nullptr);
    EXPECT_EQ(onFamily->ReferenceID, family);
    EXPECT_TRUE(onFamily->IsFamilyFact());
    EXPECT_EQ(onFamily->Flags & 0x0001, 0x0001);
    EXPECT_EQ(StoredFacts(family, true).size(), 1u);
    EXPECT_EQ(db.Store().CheckIndexes(), "");

    // Nothing copied: nothing pasted.
    EXPECT_EQ(PasteFact(db, GenFact{}, other, false), nullptr);

    ForgetCopiedEvidence(copied);
    EXPECT_EQ(copied.NoteID, 0u);
    EXPECT_EQ(copied.SourceID, 0u);
    EXPECT_EQ(copied.Place, "York");
}

TEST_F(PageListCommandsTest, NamesAreAddedUpdatedAndDeletedThroughTheStore)
{
    const GenName* added = AddNewName(db, person);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Surname, "Unnamed");
    EXPECT_EQ(db.Store().Names.Count(person), 2u);

    db.SetModified(false);
    // Old and new values are the same record, so nothing may be marked.
    UpdateStoredName(db, *added, *added);
    EXPECT_FALSE(db.Modified());

    GenName edited = *added;
    edited.Surname = "Smyth";
    edited.NoteID = note;
    edited.SourceID = source;
    UpdateStoredName(db, *added, edited);
    EXPECT_TRUE(db.Modified());
    // The pointer leads to the stored record, so an update in place shows through it.
    EXPECT_EQ(added->Surname, "Smyth");
    EXPECT_EQ(added->NoteID, note);
    EXPECT_EQ(db.Store().CheckIndexes(), "");
    EXPECT_EQ(db.Store().NoteCitations(note).size(), 1u);

    // The record is removed here, so the checks that follow ask the store by person and note id
    // and no longer use the pointer. Its citation of the note must go with it.
    DeleteStoredName(db, *added);
    EXPECT_EQ(db.Store().Names.Count(person), 1u);
    EXPECT_TRUE(db.Store().NoteCitations(note).empty());
    EXPECT_EQ(db.Store().CheckIndexes(), "");
}

TEST_F(PageListCommandsTest, DeleteQuestionNamesTheFactType)
{
    GenFact fact;
    fact.Type = 29;
    EXPECT_EQ(FactDeleteName(fact), "Occupation");
    fact.Type = 39;
    fact.Detail = fact.BuildUserTypeDetail("Hobby");
    EXPECT_EQ(FactDeleteName(fact), "Hobby");
    // Without a type name built into Detail, a user-defined fact falls back to the general label.
    fact.Detail = "no type";
    EXPECT_EQ(FactDeleteName(fact), "User defined");
    // With the family flag the code is looked up among the family facts, where 13 is the
    // user-defined type, as 39 is for a person.
    fact.Flags = GenFact::FamilyFactFlag;
    fact.Type = 13;
    fact.Detail = fact.BuildUserTypeDetail("Feud");
    EXPECT_EQ(FactDeleteName(fact), "Feud");
}

} // namespace
} // namespace kestrin
