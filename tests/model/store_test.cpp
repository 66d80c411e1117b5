/*
 * Drives a record store through inserts, edits, deletes, splices and swaps, then compares ids,
 * container contents and index listings with values worked out by hand. StoreBuilder fills a
 * store, and Couple and SpliceTarget are starting points built afresh where they are used, so no
 * records pass from one test to the next. EXPECT_CONSISTENT asks the store itself whether its
 * indexes still match its containers. Several tests keep pointers to records across later
 * operations, so they also depend on records staying at their addresses. The closing test mixes
 * random edits and checks the indexes after each step.
 */
#include "model/record_store.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kestrin {
namespace {

// CheckIndexes answers with a text that is empty when all is well, so comparing it with "" puts
// the description of the mismatch into the failure output. As a macro it reports the line of the
// calling test.
#define EXPECT_CONSISTENT(store) EXPECT_EQ((store).CheckIndexes(), "")

// Gives the child's person id of each link, not the link's own id, in the order listed. A person
// linked twice appears twice.
std::vector<RecordId> IdsOf(const std::vector<GenChild*>& links)
{
    std::vector<RecordId> ids;
    for (const GenChild* l : links)
        ids.push_back(l->PersonID);
    return ids;
}

// The lowest unused id from 1 up is wanted, not the highest plus one: {1, 2, 5} gives 3 and {2, 3}
// gives 1. Only without a gap does it move past the end, as {1, 2, 3} gives 4, and an empty
// container starts at 1.
TEST(RecordStore, NextFreeIdFillsTheLowestGap)
{
    struct Case
    {
        std::vector<RecordId> ids;
        RecordId expected;
    };
    const Case cases[] = {{{}, 1}, {{1, 2, 3}, 4}, {{1, 2, 5}, 3}, {{2, 3}, 1}, {{1, 3, 4, 7}, 2}};
    for (const Case& c : cases) {
        RecordStore store;
        for (RecordId id : c.ids) {
            GenNote note;
            note.ID = id;
            ASSERT_NE(store.InsertNote(note), nullptr);
        }
        EXPECT_EQ(NextFreeId(store.Notes), c.expected);
    }
}

// With 1, 5 and 9 taken, seven new families fill 2, 3, 4, 6, 7 and 8 before going on to 10.
// Deleting 3 must then reopen that gap even though the search has already moved past it; once it
// is refilled the next id is 11.
TEST(RecordStore, NextFreeIdReusesFreedIdsAfterFillingGaps)
{
    RecordStore store;
    for (RecordId id : {1u, 5u, 9u}) {
        GenFamily f;
        f.ID = id;
        store.InsertFamily(f);
    }
    std::vector<RecordId> given;
    for (int i = 0; i < 7; ++i)
        given.push_back(NewFamily(store.Families)->ID);
    EXPECT_EQ(given, (std::vector<RecordId>{2, 3, 4, 6, 7, 8, 10}));
    DeleteFamily(store, 3);
    EXPECT_EQ(NextFreeId(store.Families), 3u);
    NewFamily(store.Families);
    EXPECT_EQ(NextFreeId(store.Families), 11u);
    EXPECT_CONSISTENT(store);
}

// A default-constructed record has id 0, which means "no record" in reference fields and so cannot
// be a key. A refused insert returns null and leaves the store as it was, hence one person after
// three attempts.
TEST(RecordStore, InsertRefusesIdZeroAndTakenIds)
{
    RecordStore store;
    GenPerson p;
    EXPECT_EQ(store.InsertPerson(p), nullptr);
    p.ID = 4;
    EXPECT_NE(store.InsertPerson(p), nullptr);
    EXPECT_EQ(store.InsertPerson(p), nullptr);
    EXPECT_EQ(store.People.size(), 1u);
}

TEST(RecordStore, NewPersonHasOneUnpreferredName)
{
    RecordStore store;
    StoreBuilder b(store);
    b.Person("A", "First");
    GenPerson* p = NewPerson(store, "Smith");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ID, 2u);
    ASSERT_EQ(store.Names.Count(2), 1u);
    // The name is found under its owner's id: Names is keyed by person, not by the name's own id.
    const GenName& name = store.Names.Range(2).begin()->second;
    EXPECT_EQ(name.Surname, "Smith");
    EXPECT_FALSE(name.IsPreferred);

    GenPerson* unnamed = NewPerson(store, "");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(store.Names.Range(unnamed->ID).begin()->second.Surname, "Unnamed");
    // The text follows the user's language.
    SetGeneralStr("STR_UNNAMED", "Sans nom");
    GenPerson* translated = NewPerson(store, "");
    // The text tables are shared by the whole process. Resetting them before the assertion keeps
    // the translated text from reaching later tests if that assertion ends this one early.
    ResetTextTables();
    ASSERT_NE(translated, nullptr);
    EXPECT_EQ(store.Names.Range(translated->ID).begin()->second.Surname, "Sans nom");
    EXPECT_CONSISTENT(store);
}

// Owned records are keyed by their owner, so owner 0 would file them under nobody. The creating
// functions return null then and must not leave a half-made entry behind.
TEST(RecordStore, CreateWithOwnerZeroMakesNothing)
{
    RecordStore store;
    EXPECT_EQ(NewName(store.Names, "X", 0), nullptr);
    EXPECT_EQ(NewFact(store.PersonalFacts, 0, false), nullptr);
    EXPECT_EQ(NewFact(store.FamilyFacts, 0, true), nullptr);
    EXPECT_EQ(NewAttachment(store.PersonalAttachments, 0, false), nullptr);
    EXPECT_TRUE(store.Names.empty() && store.PersonalFacts.empty() && store.FamilyFacts.empty() &&
                store.PersonalAttachments.empty());

    // Owner 3 doesn't exist in this store: only 0 is refused, and creating the owner first is up
    // to the caller. The last argument marks the record as belonging to a family, and has to agree
    // with the container passed in. A new fact starts with type -1.
    GenFact* fact = NewFact(store.FamilyFacts, 3, true);
    ASSERT_NE(fact, nullptr);
    EXPECT_TRUE(fact->IsFamilyFact());
    EXPECT_EQ(fact->Type, -1);
    GenAttach* att = NewAttachment(store.FamilyAttachments, 3, true);
    ASSERT_NE(att, nullptr);
    EXPECT_TRUE(att->IsFamilyAttachment());
}

// Numbering walks each container by owner, and by insertion within one owner. Names c and e of
// owner 1 get 1 and 2, then a, b and d of owner 2 get 3, 4 and 5. Personal facts, family facts and
// child links each count from 1 on their own.
TEST(RecordStore, SequentialIdsFollowOwnerThenInsertionOrder)
{
    RecordStore store;
    StoreBuilder b(store);
    std::vector<GenName*> names;
    names.push_back(&b.Name(2, "a", "x"));
    names.push_back(&b.Name(2, "b", "x"));
    names.push_back(&b.Name(1, "c", "x"));
    names.push_back(&b.Name(2, "d", "x"));
    names.push_back(&b.Name(1, "e", "x"));
    GenFact& pf = b.Fact(1, 5);
    GenFact& ff = b.FamilyFact(1, 6);
    GenChild& link = b.Link(4, 1, {}, {});

    AssignSequentialIds(store);
    EXPECT_EQ(names[2]->ID, 1u);
    EXPECT_EQ(names[4]->ID, 2u);
    EXPECT_EQ(names[0]->ID, 3u);
    EXPECT_EQ(names[1]->ID, 4u);
    EXPECT_EQ(names[3]->ID, 5u);
    EXPECT_EQ(pf.ID, 1u);
    EXPECT_EQ(ff.ID, 1u);
    EXPECT_EQ(link.ID, 1u);
}

// Two parents with one family, and two children not linked to it yet, so that each test chooses
// its own links. Members are initialised in the order declared: the store has to come before the
// builder that fills it, and the builder before the ids it hands out.
struct Couple
{
    RecordStore store;
    StoreBuilder b{store};
    RecordId dad = b.Man("John", "Smith");
    RecordId mum = b.Woman("Mary", "Jones");
    RecordId fam = b.Family(dad, mum);
    RecordId kid1 = b.Person("Ann", "Smith");
    RecordId kid2 = b.Person("Bob", "Smith");
};

// A family outlives its partners. When the prime goes, the partner moves up so that the prime slot
// isn't left empty beside a filled partner slot. Child links don't shift in the same way: the
// mother stays in the second parent slot and the first is cleared.
TEST(RecordStore, DeletingPrimeMovesPartnerToPrimeAndClearsParentSlots)
{
    Couple c;
    c.b.Child(c.fam, c.kid1);
    c.b.Fact(c.dad, 5, SortDate(10));
    c.b.Attachment(c.dad, "dad.jpg");
    DeletePerson(c.store, c.dad, false);
    EXPECT_CONSISTENT(c.store);

    const GenFamily* f = c.store.Families.Find(c.fam);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PrimeID, c.mum);
    EXPECT_EQ(f->PartnerID, 0u);
    const GenChild& link = c.store.ChildLinks.Range(c.fam).begin()->second;
    // Clearing a parent slot resets its relation too: the id becomes 0 and the type 6, so no
    // relation to a deleted person lingers.
    EXPECT_EQ(link.Parent1Relation.ParentID, 0u);
    EXPECT_EQ(link.Parent1Relation.Type, 6);
    EXPECT_EQ(link.Parent2Relation.ParentID, c.mum);
    EXPECT_FALSE(c.store.People.Contains(c.dad));
    EXPECT_EQ(c.store.Names.Count(c.dad), 0u);
    EXPECT_EQ(c.store.PersonalFacts.Count(c.dad), 0u);
    EXPECT_EQ(c.store.PersonalAttachments.Count(c.dad), 0u);

    // The family pointer found earlier is used again after this call, which works because deleting
    // a person without the family flag leaves the family record in place. Both slots are now 0,
    // yet the child link remains.
    DeletePerson(c.store, c.mum, false);
    EXPECT_CONSISTENT(c.store);
    EXPECT_EQ(f->PrimeID, 0u);
    EXPECT_EQ(f->PartnerID, 0u);
    EXPECT_EQ(c.store.ChildLinks.Count(c.fam), 1u);
}

// The same person fills both slots with different relation types. Stopping at the first match
// would leave the second slot naming a deleted person.
TEST(RecordStore, DeletingAPersonNamedInBothParentSlotsClearsBoth)
{
    Couple c;
    c.b.Link(c.fam, c.kid1, {c.dad, 0}, {c.dad, 1});
    DeletePerson(c.store, c.dad, false);
    EXPECT_CONSISTENT(c.store);
    const GenChild& link = c.store.ChildLinks.Range(c.fam).begin()->second;
    EXPECT_EQ(link.Parent1Relation.ParentID, 0u);
    EXPECT_EQ(link.Parent2Relation.ParentID, 0u);
}

// With the last argument true, families go along with the person, whether he is the prime, as in
// the first family, or the partner, as in the second. Their child links, facts and attachments go
// with them, but the people on those links and the other partner stay.
TEST(RecordStore, DeletingWithPartnerFamiliesKeepsTheChildren)
{
    Couple c;
    RecordId other = c.b.Family(c.kid2, c.dad);
    c.b.Child(c.fam, c.kid1);
    c.b.FamilyFact(c.fam, 6, SortDate(5));
    c.b.Attachment(c.fam, "wedding.jpg", true);
    c.b.Child(other, c.kid1);
    DeletePerson(c.store, c.dad, true);
    EXPECT_CONSISTENT(c.store);
    EXPECT_TRUE(c.store.Families.empty());
    EXPECT_TRUE(c.store.ChildLinks.empty());
    EXPECT_TRUE(c.store.FamilyFacts.empty());
    EXPECT_TRUE(c.store.FamilyAttachments.empty());
    EXPECT_TRUE(c.store.People.Contains(c.kid1));
    EXPECT_TRUE(c.store.People.Contains(c.mum));
}

// Removing a child takes away that child's links in every family but not the families themselves,
// nor the links of siblings. Of the three links made here only the one for the second child is
// left.
TEST(RecordStore, DeletingAChildOfTwoFamiliesKeepsBothFamilies)
{
    Couple c;
    RecordId adoptive = c.b.Family(0, 0);
    c.b.Child(c.fam, c.kid1);
    c.b.Child(adoptive, c.kid1, AdoptedRelation, AdoptedRelation);
    c.b.Child(c.fam, c.kid2);
    DeletePerson(c.store, c.kid1, false);
    EXPECT_CONSISTENT(c.store);
    EXPECT_EQ(c.store.Families.size(), 2u);
    EXPECT_EQ(c.store.ChildLinks.size(), 1u);
    EXPECT_EQ(c.store.ChildLinks.begin()->second.PersonID, c.kid2);
}

// Sources can be cited by attachments, facts, child links and people, and re-pointing has to reach
// all four kinds; a target of 0 drops the citation. Notes are followed through a fact and a
// family. The references held here are read after the change, so records must be edited in place.
TEST(RecordStore, RepointingSourcesReachesAttachmentsAndNotesDoNot)
{
    Couple c;
    RecordId src = c.b.Source("Census");
    RecordId note = c.b.Note("n");
    GenAttach& att = c.b.Attachment(c.dad, "a.jpg");
    GenFact& fact = c.b.Fact(c.dad, 5);
    GenChild& link = c.b.Child(c.fam, c.kid1);
    // Citations are set through the store rather than by writing the field, since the store also
    // keeps an index from each source or note to the records citing it.
    c.store.SetSourceId(att, src);
    c.store.SetSourceId(fact, src);
    c.store.SetSourceId(link, src);
    c.store.SetSourceId(*c.store.People.Find(c.mum), src);
    c.store.SetNoteId(fact, note);
    c.store.SetNoteId(*c.store.Families.Find(c.fam), note);
    EXPECT_CONSISTENT(c.store);

    ReplaceSourceReferences(c.store, src, 0);
    EXPECT_CONSISTENT(c.store);
    EXPECT_EQ(att.SourceID, 0u);
    EXPECT_EQ(fact.SourceID, 0u);
    EXPECT_EQ(link.SourceID, 0u);
    EXPECT_EQ(c.store.People.Find(c.mum)->SourceID, 0u);

    RecordId note2 = c.b.Note("m");
    ReplaceNoteReferences(c.store, note, note2);
    EXPECT_CONSISTENT(c.store);
    EXPECT_EQ(fact.NoteID, note2);
    EXPECT_EQ(c.store.Families.Find(c.fam)->NoteID, note2);
    // Both ends of the move are checked: the old note must lose its two citations and the new one
    // gain them, or the index would disagree with the fields.
    EXPECT_EQ(c.store.NoteCitations(note).size(), 0u);
    EXPECT_EQ(c.store.NoteCitations(note2).size(), 2u);

    // Re-pointing "no note" would give every record a note.
    ReplaceNoteReferences(c.store, 0, note2);
    EXPECT_EQ(c.store.People.Find(c.dad)->NoteID, 0u);

    RecordId repo = c.b.Repository("Archive");
    RecordId repo2 = c.b.Repository("Other");
    RecordId src2 = c.b.Source("Parish", repo);
    ReplaceRepositoryReferences(c.store, repo, repo2);
    EXPECT_EQ(c.store.Sources.Find(src2)->HolderID, repo2);
    EXPECT_CONSISTENT(c.store);
}

// Free ids must start again at 1 in each container, not continue after the cleared records. The
// second clear shows that an already empty store is accepted.
TEST(RecordStore, ClearEmptiesEverythingAndRestartsIds)
{
    Couple c;
    c.b.Child(c.fam, c.kid1);
    c.b.Note("n");
    c.b.Source("s", c.b.Repository("r"));
    ClearRecordStore(c.store);
    EXPECT_CONSISTENT(c.store);
    EXPECT_TRUE(c.store.People.empty() && c.store.Names.empty() && c.store.ChildLinks.empty());
    EXPECT_EQ(NextFreeId(c.store.People), 1u);
    EXPECT_EQ(NextFreeId(c.store.Families), 1u);
    EXPECT_EQ(NextFreeId(c.store.Notes), 1u);
    EXPECT_EQ(NextFreeId(c.store.Sources), 1u);
    EXPECT_EQ(NextFreeId(c.store.Repositories), 1u);
    ClearRecordStore(c.store);
    EXPECT_CONSISTENT(c.store);
}

// Swapping exchanges the header, the records, the indexes and the state behind free ids. An index
// still pointing into the other store would show up in either consistency check.
TEST(RecordStore, SwapExchangesRecordsAndIndexes)
{
    Couple c;
    GenChild& link = c.b.Child(c.fam, c.kid1);
    c.store.Header.DBInfo = "open";
    RecordStore loaded;
    StoreBuilder lb(loaded);
    lb.Note("n");
    lb.Note("m");
    // Leaves only note 2, so that the free id 1 is a gap below a used id. It has to be found in
    // the other store after the swap.
    DeleteNote(loaded.Notes, 1);
    loaded.Header.DBInfo = "loaded";

    c.store.Swap(loaded);
    EXPECT_CONSISTENT(c.store);
    EXPECT_CONSISTENT(loaded);
    EXPECT_TRUE(c.store.People.empty());
    EXPECT_EQ(c.store.Header.DBInfo, "loaded");
    EXPECT_EQ(NextFreeId(c.store.Notes), 1u);
    // The index entry still points at the very record made before the swap: records change stores
    // without being copied, so pointers to them stay good.
    EXPECT_EQ(loaded.LinksOfChild(c.kid1).front(), &link);
    // The couple's family holds id 1 in this store now, so the next one gets 2.
    EXPECT_EQ(NewFamily(loaded.Families)->ID, 2u);
    EXPECT_CONSISTENT(loaded);
}

// A store, empty or with a family of its own, and people with the next ids
// to splice into it.
struct SpliceTarget
{
    // The new ids begin just above the highest in use, so they can't collide with the store's own.
    // A filled store holds two people and one family, which makes base 3 and fam 2; which of the
    // two people was numbered first doesn't matter.
    SpliceTarget(bool filled, RecordId newPeople)
    {
        StoreBuilder b(store);
        if (filled)
            b.Child(b.Family(b.Man("Old", "Dad"), 0), b.Person("Old", "Kid"));
        base = store.People.MaxId() + 1;
        fam = store.Families.MaxId() + 1;
        for (RecordId id = base; id < base + newPeople; ++id)
            people[id].ID = id;
    }

    // The splice tests unpack these members by position with structured bindings, so a change of
    // order here changes what those names refer to.
    RecordStore store;
    RecordId base = 0;
    RecordId fam = 0;
    PERSONMAP::Map people;
};

TEST(RecordStore, SplicedRecordsAreIndexedAndKeepTheirAddresses)
{
    // Into an empty store and into one with records of its own.
    for (const bool filled : {false, true}) {
        SpliceTarget target(filled, 3);
        auto& [store, base, fam, people] = target;
        FAMILYMAP::Map families;
        GenFamily& family = families[fam];
        family.ID = fam;
        family.PrimeID = base;
        family.PartnerID = base + 1;
        CHILDMULTIMAP::Map links;
        // Remembered so that the index can be compared with this exact address after the splice.
        // Copying the link into the store instead of moving its map node would break the match.
        GenChild* link = &links.emplace(fam, GenChild())->second;
        link->FamilyID = fam;
        link->PersonID = base + 2;
        link->Parent1Relation = {base, 0};
        link->Parent2Relation = {base + 1, 0};
        FACTMULTIMAP::Map facts;
        for (RecordId id = 1; id <= 3; ++id) {
            GenFact& fact = facts.emplace(base, GenFact())->second;
            fact.ReferenceID = base;
            fact.ID = id;
            fact.Flags = GenFact::FamilyFactFlag; // the container decides
        }

        // People go in first, then the families that name them, then the links that name both. A
        // successful splice empties the map it was given, as the next checks confirm.
        EXPECT_TRUE(store.SplicePeople(people));
        EXPECT_TRUE(store.SpliceFamilies(families));
        EXPECT_TRUE(store.SpliceChildLinks(links));
        store.SpliceFacts(facts, false);
        EXPECT_TRUE(people.empty() && families.empty() && links.empty() && facts.empty());
        EXPECT_CONSISTENT(store);
        ASSERT_EQ(store.LinksOfChild(base + 2).size(), 1u);
        EXPECT_EQ(store.LinksOfChild(base + 2).front(), link);
        EXPECT_EQ(store.LinksOfParent(base + 1).front(), link);
        ASSERT_EQ(store.FamiliesOfPartner(base).size(), 1u);
        RecordId expected = 1;
        for (const auto& [key, fact] : store.PersonalFacts.Range(base)) {
            EXPECT_EQ(fact.ID, expected++);
            EXPECT_FALSE(fact.IsFamilyFact());
        }
        // Ending at 4 proves that all three facts were visited; the loop alone would also pass
        // with none.
        EXPECT_EQ(expected, 4u);

        // A taken id is refused.
        PERSONMAP::Map again;
        again[base].ID = base;
        // The refused person must not be counted: three were spliced in, on top of the two a
        // filled store began with.
        EXPECT_FALSE(store.SplicePeople(again));
        EXPECT_EQ(store.People.size(), filled ? 5u : 3u);
    }
}

TEST(RecordStore, SplicedFamiliesListTheirPartnersInIdOrder)
{
    // Enough families for the pass over an empty store to read ahead, with
    // partners shared, missing, given twice, and out of the people's order.
    for (const bool filled : {false, true}) {
        SpliceTarget target(filled, 5);
        auto& [store, base, fam, people] = target;
        FAMILYMAP::Map families;
        for (RecordId i = 0; i < 20; ++i) {
            GenFamily& family = families[fam + i];
            family.ID = fam + i;
            // Primes run downwards from base + 4 while family ids run upwards, and families 3, 10
            // and 17 have none. For i = 1 this gives base + 3 as prime and base + 1 as partner.
            family.PrimeID = i % 7 == 3 ? 0 : base + 4 - i % 5;
            // Every fourth family names one person twice: i = 4 gives base in both slots. None of
            // these coincides with a missing prime, so each family has at least one partner.
            family.PartnerID = i % 4 == 0 ? family.PrimeID : base + i % 3;
        }
        ASSERT_TRUE(store.SplicePeople(people));
        ASSERT_TRUE(store.SpliceFamilies(families));
        EXPECT_CONSISTENT(store);
        for (RecordId person = base; person < base + 5; ++person) {
            std::vector<RecordId> expected;
            for (RecordId i = 0; i < 20; ++i) {
                const GenFamily& family = *store.Families.Find(fam + i);
                // A single test for both slots, so a family naming the person twice is expected
                // once in the list, not twice.
                if (family.PrimeID == person || family.PartnerID == person)
                    expected.push_back(family.ID);
            }
            std::vector<RecordId> listed;
            for (const GenFamily* family : store.FamiliesOfPartner(person))
                listed.push_back(family->ID);
            EXPECT_EQ(listed, expected) << "person " << person << (filled ? ", filled" : "");
        }
    }
}

TEST(RecordStore, IndexesListLinksAndFamiliesInContainerOrder)
{
    Couple c;
    RecordId fam2 = c.b.Family(c.dad, 0);
    // Inserted out of family order: the index still follows the container.
    GenChild& late = c.b.Child(fam2, c.kid2);
    GenChild& early = c.b.Child(c.fam, c.kid2);
    GenChild& second = c.b.Child(c.fam, c.kid1);
    // Order follows the family id first and insertion within a family second. The link made first
    // belongs to the later family and therefore comes last.
    auto links = c.store.LinksOfParent(c.dad);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0], &early);
    EXPECT_EQ(links[1], &second);
    EXPECT_EQ(links[2], &late);
    auto fams = c.store.FamiliesOfPartner(c.dad);
    ASSERT_EQ(fams.size(), 2u);
    EXPECT_EQ(fams[0]->ID, c.fam);

    // Moving a link to another family re-sorts it.
    c.store.MoveChildLink(&early, fam2);
    EXPECT_EQ(IdsOf({c.store.LinksOfChild(c.kid2).begin(), c.store.LinksOfChild(c.kid2).end()}),
              (std::vector<RecordId>{c.kid2, c.kid2}));
    // The moved link joins its new family behind the link already there, so the one that used to
    // be last for this child is now first.
    EXPECT_EQ(c.store.LinksOfChild(c.kid2)[0], &late);
    EXPECT_CONSISTENT(c.store);
}

// Facts named in the list come first, in its order, and any left out follow. Null entries, repeats
// and facts of another person are skipped, so the list here yields e, a, then the unnamed d, and
// the mother's fact stays where it was.
TEST(RecordStore, ReorderFactsKeepsEveryFact)
{
    Couple c;
    GenFact& a = c.b.Fact(c.dad, 5);
    GenFact& other = c.b.Fact(c.mum, 5);
    GenFact& d = c.b.Fact(c.dad, 17);
    GenFact& e = c.b.Fact(c.dad, 7);
    // The list names only two of the three facts, one twice, and a stranger.
    std::vector<GenFact*> order = {&e, nullptr, &other, &a, &e};
    c.store.ReorderFacts(c.store.PersonalFacts, c.dad, order);
    std::vector<GenFact*> now;
    for (auto& [key, fact] : c.store.PersonalFacts.Range(c.dad))
        now.push_back(&fact);
    EXPECT_EQ(now, (std::vector<GenFact*>{&e, &a, &d}));
    EXPECT_EQ(c.store.PersonalFacts.Count(c.mum), 1u);
    EXPECT_CONSISTENT(c.store);
}

TEST(RecordStore, UpdateRecordKeepsKeyAndReindexes)
{
    Couple c;
    RecordId src = c.b.Source("s");
    GenFamily edited = *c.store.Families.Find(c.fam);
    // The id is the container's key, so the update has to ignore this one. The family is still
    // found under its old id afterwards, with the other edited fields taken over.
    edited.ID = 99;
    edited.PrimeID = c.kid1;
    edited.SourceID = src;
    c.store.UpdateRecord(*c.store.Families.Find(c.fam), edited);
    EXPECT_EQ(c.store.Families.Find(c.fam)->PrimeID, c.kid1);
    // The index must drop the former prime as well as add the new one; a stale entry would list a
    // family that no longer names him.
    EXPECT_TRUE(c.store.FamiliesOfPartner(c.dad).empty());
    EXPECT_EQ(c.store.FamiliesOfPartner(c.kid1).size(), 1u);
    EXPECT_EQ(c.store.SourceCitations(src).size(), 1u);
    EXPECT_CONSISTENT(c.store);
}

// A long random mix of operations with the consistency check after each.
// The citation index is built on first use; both ways through the edits are
// checked.
class RandomEdits : public testing::TestWithParam<bool>
{
};

TEST_P(RandomEdits, IndexesStayConsistent)
{
    RecordStore store;
    StoreBuilder b(store);
    // Asking for any citation list builds the index before there are records, so the edits below
    // have to keep it up to date from the start.
    if (GetParam())
        store.NoteCitations(1);
    // The fixed seed makes a failing step come back on the next run with the same standard
    // library.
    std::mt19937 rng(12345);
    // Returns a pointer to a random record, or null when there is none. The empty case must leave
    // early, because size() - 1 would wrap round to a huge upper bound. The spelled-out return
    // type lets both null and a pointer be returned.
    auto pick = [&rng](auto& container) -> decltype(&container.begin()->second) {
        if (container.empty())
            return nullptr;
        auto it = container.begin();
        std::advance(it, std::uniform_int_distribution<size_t>(0, container.size() - 1)(rng));
        return &it->second;
    };
    // Gives 0 when the store has no people, so operations that use it also try the "no person"
    // reference.
    auto anyPerson = [&]() -> RecordId {
        GenPerson* p = pick(store.People);
        return p != nullptr ? p->ID : 0;
    };
    for (int step = 0; step < 600; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 13)(rng);
        switch (op) {
        case 0:
        case 1:
            b.Person("G", "S", static_cast<uint8_t>(step % 3));
            break;
        case 2:
            b.Family(anyPerson(), anyPerson());
            break;
        case 3:
            if (GenFamily* f = pick(store.Families))
                b.Child(f->ID, anyPerson());
            break;
        case 4:
            if (GenPerson* p = pick(store.People))
                DeletePerson(store, p->ID, step % 2 == 0);
            break;
        case 5:
            if (GenFamily* f = pick(store.Families))
                DeleteFamily(store, f->ID);
            break;
        case 6:
            // Moves the partner up to prime and draws a new partner, who may be the same person or
            // nobody.
            if (GenFamily* f = pick(store.Families))
                store.SetFamilyPartners(*f, f->PartnerID, anyPerson());
            break;
        case 7:
            if (GenChild* l = pick(store.ChildLinks))
                store.SetChildLinkParents(*l, {anyPerson(), 0}, l->Parent1Relation);
            break;
        case 8:
            if (GenChild* l = pick(store.ChildLinks))
                store.SetChildLinkPerson(*l, anyPerson());
            break;
        case 9: {
            RecordId src = b.Source("s");
            if (GenFact* f = pick(store.PersonalFacts))
                store.SetSourceId(*f, src);
            if (GenChild* l = pick(store.ChildLinks))
                store.SetSourceId(*l, src);
            if (GenName* n = pick(store.Names))
                store.SetNoteId(*n, b.Note("n"));
            break;
        }
        case 10:
            // Adding 1 keeps the owner from being 0, which can't own a fact. The result may name a
            // person who doesn't exist, and the indexes have to cope with that.
            b.Fact(anyPerson() + 1, 5, SortDate(step));
            break;
        case 11:
            if (GenSource* s = pick(store.Sources))
                DeleteSource(store.Sources, s->ID);
            break;
        case 12: {
            // The two are drawn independently and may be the same source, so replacing an id by
            // itself is covered too.
            GenSource* from = pick(store.Sources);
            GenSource* to = pick(store.Sources);
            if (from != nullptr && to != nullptr)
                ReplaceSourceReferences(store, from->ID, to->ID);
            break;
        }
        case 13:
            // A person's id plus one serves as the family id: never 0, but possibly a family that
            // doesn't exist.
            if (GenChild* l = pick(store.ChildLinks))
                store.MoveChildLink(l, anyPerson() + 1);
            break;
        }
        ASSERT_EQ(store.CheckIndexes(), "") << "after step " << step << " (operation " << op << ")";
    }
}

// Runs the mix once for each way of building the citation index. The names returned become part of
// the test names, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(RecordStore, RandomEdits, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "CitationsFromTheStart" : "CitationsOnFirstUse";
                         });

} // namespace
} // namespace kestrin
