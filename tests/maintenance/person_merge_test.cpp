/*
 * Tests MergePeople, which replaces the names and facts of a reference person with the copies held
 * in a MergedData section and can delete a second person. MergeWorld builds two women with shared
 * relatives in a Database. The section is reset to the reference, filled with copies and merged
 * inside an EditScope, and the store is inspected afterwards. A text dump shows whether refused or
 * abandoned merges changed anything. The section is also tested alone, without a database.
 */
#include "maintenance/person_merge.h"

#include "model/database.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrin {
namespace {

// Every record a merge may touch, one line each, in container order.
std::string StoreText(const RecordStore& store)
{
    // Before and after are compared as text, so only the fields printed here count. A field that a
    // merge starts to change has to be added to be noticed.
    std::ostringstream out;
    for (const auto& [id, person] : store.People)
        out << "P" << id << " sex" << int(person.BirthSex) << "\n";
    for (const auto& [id, name] : store.Names)
        out << "N" << id << " " << name.Given << "/" << name.Surname << " n" << name.NoteID << " s"
            << name.SourceID << "\n";
    for (const auto& [id, fact] : store.PersonalFacts)
        out << "F" << id << " t" << fact.Type << " n" << fact.NoteID << " s" << fact.SourceID
            << "\n";
    for (const auto& [id, family] : store.Families)
        out << "Fam" << id << " " << family.PrimeID << "+" << family.PartnerID << "\n";
    for (const auto& [id, link] : store.ChildLinks)
        out << "L" << id << " child" << link.PersonID << " of" << link.Parent1Relation.ParentID
            << "," << link.Parent2Relation.ParentID << "\n";
    for (const auto& [id, attachment] : store.PersonalAttachments)
        out << "A" << id << " " << attachment.Filename << "\n";
    return out.str();
}

// Ann is the reference, Anne the secondary.
struct MergeWorld
{
    MergeWorld()
    {
        // Filled locally, then handed to the database as a whole. The ids collected here must stay
        // valid there, because the tests use them.
        RecordStore store;
        StoreBuilder b(store);
        ann = b.Woman("Ann", "Oak");
        anne = b.Woman("Anne", "Oakes");
        // Note and source go on Ann's records alone, the note on her name and the source on her
        // birth, so copied evidence can come only from her.
        note = b.Note("seen in the census");
        source = b.Source("Census 1901");
        GenName& annName = store.Names.Range(ann).begin()->second;
        store.SetNoteId(annName, note);
        GenFact& birth = b.Fact(ann, 5, DayDate(1900, 3, 1));
        store.SetSourceId(birth, source);
        b.Fact(anne, 17, DayDate(1970));

        // The secondary's relatives: a family with the reference herself,
        // one with another partner, a parent family she shares with the
        // reference, one of her own, and an attachment.
        const RecordId bob = b.Man("Bob", "Elm");
        shared = b.Family(ann, anne);
        sharedChild = b.Person("Cy", "Oak");
        b.Child(shared, sharedChild);
        other = b.Family(bob, anne);
        otherChild = b.Person("Di", "Elm");
        b.Child(other, otherChild);
        const RecordId mum = b.Woman("May", "Oak");
        parents = b.Family(0, mum);
        // Both women are children of this family, so moving Anne's link to Ann would duplicate it.
        b.Child(parents, ann);
        b.Child(parents, anne);
        ownParents = b.Family(b.Man("Al", "Oakes"), 0);
        b.Child(ownParents, anne);
        b.Attachment(anne, "/photos/anne.jpg");
        database.ReplaceContents(store);
        // Filling the database must not count as a change, since the tests read Modified to see
        // whether a merge happened.
        database.SetModified(false);
    }

    const RecordStore& Store() const { return database.Store(); }

    // Copies every name and fact of a person into the merged section.
    void CopyAll(RecordId person)
    {
        for (const auto& [id, name] : Store().Names.Range(person))
            merged.Add(name);
        for (const auto& [id, fact] : Store().PersonalFacts.Range(person))
            merged.Add(fact);
    }

    // The result is formed before the scope is destroyed, so the edit has ended when the caller
    // looks at the store.
    MergeResult Merge(const MergeOptions& options)
    {
        EditScope scope(database);
        return MergePeople(scope, ann, merged, options);
    }

    Database database;
    RecordId ann = 0, anne = 0, note = 0, source = 0;
    RecordId shared = 0, sharedChild = 0, other = 0, otherChild = 0, parents = 0, ownParents = 0;
    MergedData merged{0};
};

// The section replaces the reference's records instead of adding to them. Copying names only
// therefore leaves 0 facts, and Ann's birth is gone. Copying facts only gives her a made-up name
// and 2 facts, her own and Anne's. An empty section changes nothing, so her 1 fact stays.
TEST(PersonMerge, MergedSectionCasesTable)
{
    struct Case
    {
        const char* what;
        bool names; // copy the reference's and the secondary's names
        bool facts; // copy both people's facts
        // Gives a third name after Anne's: identical copies are kept, in the order they were
        // added.
        bool twice; // copy the reference's first name a second time
        bool copyEvidence;
        MergeStatus status;
        std::vector<std::string> namesAfter; // given/surname of the reference
        size_t factsAfter;
    };
    const Case cases[] = {
        {"nothing", false, false, false, true, MergeStatus::NothingToMerge, {"Ann/Oak"}, 1},
        {"facts only", false, true, false, true, MergeStatus::Merged, {"/UNNAMED MERGE"}, 2},
        {"names and facts",
         true,
         true,
         false,
         true,
         MergeStatus::Merged,
         {"Ann/Oak", "Anne/Oakes"},
         2},
        {"a row copied twice",
         true,
         false,
         true,
         true,
         MergeStatus::Merged,
         {"Ann/Oak", "Anne/Oakes", "Ann/Oak"},
         0},
        {"evidence cleared",
         true,
         true,
         false,
         false,
         MergeStatus::Merged,
         {"Ann/Oak", "Anne/Oakes"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MergeWorld fresh;
        fresh.merged.Reset(fresh.ann);
        if (c.names) {
            for (const RecordId person : {fresh.ann, fresh.anne})
                for (const auto& [id, name] : fresh.Store().Names.Range(person))
                    fresh.merged.Add(name);
        }
        if (c.twice)
            fresh.merged.Add(fresh.Store().Names.Range(fresh.ann).begin()->second);
        if (c.facts) {
            for (const RecordId person : {fresh.ann, fresh.anne})
                for (const auto& [id, fact] : fresh.Store().PersonalFacts.Range(person))
                    fresh.merged.Add(fact);
        }
        MergeOptions options;
        options.CopyEvidence = c.copyEvidence;
        options.Secondary = fresh.anne; // chosen but not deleted
        const std::string before = StoreText(fresh.Store());
        const MergeResult result = fresh.Merge(options);

        EXPECT_EQ(result.Status, c.status);
        EXPECT_EQ(fresh.database.Modified(), c.status == MergeStatus::Merged);
        if (c.status != MergeStatus::Merged) {
            EXPECT_EQ(StoreText(fresh.Store()), before);
            continue;
        }
        // In the facts only row her name afterwards is the made-up one, yet the name she had
        // before is expected here, so it has to be taken before the replacement.
        EXPECT_EQ(result.ReferenceName, "Oak, Ann [1]");
        std::vector<std::string> names;
        bool anyEvidence = false;
        for (const auto& [id, name] : fresh.Store().Names.Range(fresh.ann)) {
            names.push_back(name.Given + "/" + name.Surname);
            anyEvidence = anyEvidence || name.NoteID != 0;
        }
        for (const auto& [id, fact] : fresh.Store().PersonalFacts.Range(fresh.ann))
            anyEvidence = anyEvidence || fact.SourceID != 0;
        EXPECT_EQ(names, c.namesAfter);
        EXPECT_EQ(fresh.Store().PersonalFacts.Count(fresh.ann), c.factsAfter);
        // For copied names the evidence is the note, for copied facts the source of the birth.
        // With CopyEvidence off neither arrives, although Ann's own records had both.
        EXPECT_EQ(anyEvidence, c.copyEvidence && (c.names || c.facts));
        // The secondary keeps everything when she is not deleted.
        EXPECT_EQ(fresh.Store().Names.Count(fresh.anne), 1u);
        EXPECT_EQ(fresh.Store().PersonalFacts.Count(fresh.anne), 1u);
        EXPECT_EQ(fresh.Store().CheckIndexes(), "");
    }
}

TEST(PersonMerge, DeletedSecondaryLeavesHerRelativesWithTheReference)
{
    MergeWorld w;
    w.merged.Reset(w.ann);
    w.CopyAll(w.ann);
    // Counted before the merge, while Anne's records still exist. The sizes after it are checked
    // against these numbers.
    const SecondaryRemovals removals = CountSecondaryRemovals(w.Store(), w.ann, w.anne);
    EXPECT_EQ(removals.Names, 1u);
    EXPECT_EQ(removals.Facts, 1u);
    EXPECT_EQ(removals.DuplicateChildLinks, 1u); // both are children of the parents' family
    const size_t families = w.Store().Families.size();
    const size_t links = w.Store().ChildLinks.size();
    const size_t attachments = w.Store().PersonalAttachments.size();

    MergeOptions options;
    options.Secondary = w.anne;
    options.DeleteSecondary = true;
    const MergeResult result = w.Merge(options);

    ASSERT_EQ(result.Status, MergeStatus::Merged);
    EXPECT_TRUE(result.SecondaryDeleted);
    EXPECT_FALSE(w.Store().People.Contains(w.anne));
    EXPECT_EQ(w.Store().Names.Count(w.anne) + w.Store().PersonalFacts.Count(w.anne), 0u);
    // Only what the confirmation named is gone.
    EXPECT_EQ(w.Store().Families.size(), families);
    EXPECT_EQ(w.Store().ChildLinks.size(), links - removals.DuplicateChildLinks);
    EXPECT_EQ(w.Store().PersonalAttachments.size(), attachments);

    // Ann was the first partner and Anne the second, so swapping the id would pair Ann with
    // herself. The second place is emptied instead, in the family and in the child's link. Beside
    // Bob, Ann simply takes Anne's place.
    const GenFamily& withHerself = *w.Store().Families.Find(w.shared);
    EXPECT_EQ(withHerself.PrimeID, w.ann);
    EXPECT_EQ(withHerself.PartnerID, 0u);
    const GenChild& cy = *w.Store().LinksOfChild(w.sharedChild).front();
    EXPECT_EQ(cy.Parent1Relation.ParentID, w.ann);
    EXPECT_EQ(cy.Parent2Relation.ParentID, 0u);
    const GenFamily& withBob = *w.Store().Families.Find(w.other);
    EXPECT_EQ(withBob.PartnerID, w.ann);
    EXPECT_EQ(w.Store().LinksOfChild(w.otherChild).front()->Parent2Relation.ParentID, w.ann);

    std::vector<RecordId> parentFamilies;
    for (const GenChild* link : w.Store().LinksOfChild(w.ann))
        parentFamilies.push_back(link->FamilyID);
    // The shared family appears once, as Ann's link to it isn't doubled, and the family of Anne's
    // own parents comes after it.
    EXPECT_EQ(parentFamilies, (std::vector<RecordId>{w.parents, w.ownParents}));
    ASSERT_EQ(w.Store().PersonalAttachments.Count(w.ann), 1u);
    EXPECT_EQ(w.Store().PersonalAttachments.Range(w.ann).begin()->second.Filename,
              "/photos/anne.jpg");
    EXPECT_EQ(w.Store().CheckIndexes(), "");
}

TEST(PersonMerge, RefusedOrAbandonedMergesLeaveTheStoreAsItWas)
{
    MergeWorld w;
    const std::string before = StoreText(w.Store());
    w.merged.Reset(w.ann);
    // The section isn't empty, so the refusal below comes from choosing the reference as the
    // secondary.
    w.CopyAll(w.anne);

    MergeOptions same;
    same.Secondary = w.ann;
    same.DeleteSecondary = true;
    EXPECT_EQ(w.Merge(same).Status, MergeStatus::SamePerson);
    EXPECT_EQ(StoreText(w.Store()), before);

    MergeOptions all;
    all.Secondary = w.anne;
    all.DeleteSecondary = true;
    {
        EditScope scope(w.database);
        ASSERT_EQ(MergePeople(scope, w.ann, w.merged, all).Status, MergeStatus::Merged);
        // The merge itself succeeded inside the scope. Abandon takes it back, and the database
        // doesn't count as modified either.
        scope.Abandon();
    }
    EXPECT_EQ(StoreText(w.Store()), before);
    EXPECT_FALSE(w.database.Modified());

    // A merged section made for another reference merges nothing.
    MergedData stale(w.anne);
    stale.Add(w.Store().Names.Range(w.anne).begin()->second);
    // Declared after w, so the scope ends before the database it works on is destroyed.
    EditScope scope(w.database);
    EXPECT_EQ(MergePeople(scope, w.ann, stale, {}).Status, MergeStatus::NothingToMerge);
}

TEST(MergedData, CopiesBelongToTheReferenceAndRemoveByAddress)
{
    GenName name;
    name.PersonID = 7;
    name.Given = "Eve";
    name.NoteID = 3;
    MergedData none;
    // Without a reference there is nobody to own the copy, so nothing is stored.
    EXPECT_EQ(none.Add(name), nullptr);

    MergedData merged(2);
    GenName* first = merged.Add(name);
    // The same row twice gives two copies. The first pointer is used again further down, so adding
    // must not move copies already held.
    GenName* second = merged.Add(name);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->PersonID, 2u);
    EXPECT_EQ(first->NoteID, 3u);
    GenFact fact;
    fact.ReferenceID = 9;
    // The copy belongs to a person, so the family flag is dropped. The same is expected when
    // Replace is given this record below.
    fact.Flags = GenFact::FamilyFactFlag;
    GenFact* factCopy = merged.Add(fact);
    EXPECT_FALSE(factCopy->IsFamilyFact());
    // An edited record takes its copy's place and belongs to the reference.
    GenName renamed = name;
    renamed.Given = "Eva";
    // Overwrites the copy where it stands: the pointer stays valid, and the record's person 7
    // becomes 2 again.
    merged.Replace(first, renamed);
    EXPECT_EQ(first->Given, "Eva");
    EXPECT_EQ(first->PersonID, 2u);
    merged.Replace(factCopy, fact);
    EXPECT_EQ(factCopy->ReferenceID, 2u);
    EXPECT_FALSE(factCopy->IsFamilyFact());
    // Removal goes by address, not content, so the other copy of the same record stays. The
    // removed pointer must not be used afterwards.
    merged.Remove(first);
    ASSERT_EQ(merged.Names().size(), 1u);
    EXPECT_EQ(&merged.Names().front(), second);
    merged.RemoveAllNames();
    merged.RemoveAllFacts();
    EXPECT_TRUE(merged.Empty());
}

} // namespace
} // namespace kestrin
