// The family lists use the store's indexes; these tests check them against
// plain walks over whole containers on a messy random store, record for
// record and in the same order.

#include "model/family_lists.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace kestrin {
namespace {

// Fills the store with people, families, links and union dates, then edits and deletes some of
// them. The seed repeats a store on the same standard library, but the distribution may map the
// numbers differently on another. That does no harm, since the tests compare two results from one
// store and expect no fixed values.
void MakeMessyStore(RecordStore& store, uint32_t seed)
{
    StoreBuilder b(store);
    std::mt19937 rng(seed);
    auto upTo = [&rng](int n) { return std::uniform_int_distribution<int>(0, n)(rng); };
    for (int i = 0; i < 60; ++i)
        b.Person("P", "X", static_cast<uint8_t>(upTo(3)));
    // Ids above the people count stand for missing people.
    auto anyone = [&]() { return static_cast<RecordId>(upTo(65)); };
    // The ids run from 0 to 65, so a partner may be absent (0), present, or an id that was never
    // created (61 to 65).
    for (int i = 0; i < 40; ++i)
        b.Family(anyone(), anyone());
    for (int i = 0; i < 150; ++i) {
        // Families 41 to 43 do not exist.
        const auto family = static_cast<RecordId>(1 + upTo(42));
        const ParentRelation p1{anyone(), upTo(6)};
        // About one link in four names the same parent in both slots, and relation 0 is made more
        // likely for the second slot. Without this, duplicate parents and full birth links would
        // be rare.
        const ParentRelation p2{upTo(3) == 0 ? p1.ParentID : anyone(), upTo(2) == 0 ? 0 : upTo(6)};
        // With ordinals from 0 to 4, ties and unnumbered links are common, which tests the order
        // among equals.
        b.Link(family, anyone(), p1, p2, upTo(4));
    }
    for (int i = 0; i < 30; ++i)
        b.FamilyFact(static_cast<RecordId>(1 + upTo(40)), 6, SortDate(upTo(5) * 100));
    // Some edits after the fact, so the indexes are not just append order.
    for (int i = 0; i < 40; ++i) {
        auto it = store.ChildLinks.begin();
        // The highest step is the size less one, so the iterator stays in front of the end. The
        // edits below change links but remove none.
        std::advance(it, upTo(static_cast<int>(store.ChildLinks.size()) - 1));
        if (i % 3 == 0)
            store.MoveChildLink(&it->second, static_cast<RecordId>(1 + upTo(40)));
        else if (i % 3 == 1)
            store.SetChildLinkPerson(it->second, anyone());
        else
            store.SetChildLinkParents(it->second, {anyone(), 0}, it->second.Parent1Relation);
    }
    // The ids are drawn at random and may repeat, so a deletion can also meet a person who is
    // already gone.
    for (int i = 1; i <= 10; ++i)
        DeletePerson(store, static_cast<RecordId>(upTo(60) + 1), i % 2 == 0);
}

// Returns the family ids in listing order and fills scratch with the packed relations, index for
// index. Birth families go to the front and the others to the back as the links are met.
std::vector<RecordId> WalkParentFamilies(RecordStore& store, RecordId person,
                                         std::vector<uint32_t>& scratch)
{
    // The plain walk over every child link.
    std::vector<std::pair<GenFamily*, uint32_t>> list;
    // Set once a link names two birth parents. From then on nothing more is put in front of that
    // family. A birth link with a single parent also goes to the front but leaves this false, so a
    // later birth link can still pass it.
    bool found = false;
    for (auto& [key, link] : store.ChildLinks) {
        if (link.PersonID != person)
            continue;
        GenFamily* f = store.Families.Find(link.FamilyID);
        if (f == nullptr)
            continue;
        // The capture makes its own reference named link, because a structured binding cannot be
        // captured directly in C++17. The lambda matches a partner by id, with the first slot
        // winning if both name the same one. A partner id of 0 matches no slot and gives 6.
        auto rel = [&link = link](RecordId partner) {
            if (link.Parent1Relation.ParentID != 0 && link.Parent1Relation.ParentID == partner)
                return link.Parent1Relation.Type;
            if (link.Parent2Relation.ParentID != 0 && link.Parent2Relation.ParentID == partner)
                return link.Parent2Relation.Type;
            return 6;
        };
        // Relations in this store lie between 0 and 6, so the sum stays small: 1 for the first
        // partner and 6 for the second give 262.
        uint32_t packed = static_cast<uint32_t>(rel(f->PrimeID) * 256 + rel(f->PartnerID));
        const bool s1 = link.Parent1Relation.ParentID != 0;
        const bool s2 = link.Parent2Relation.ParentID != 0;
        const bool b1 = s1 && link.Parent1Relation.Type == 0;
        const bool b2 = s2 && link.Parent2Relation.Type == 0;
        // Holds for two birth parents, or for one birth parent with the other slot empty. A link
        // with both slots filled and just one of them birth goes to the back.
        if (!found && ((b1 && b2) || (s1 != s2 && (b1 || b2)))) {
            // A birth link with one parent may have packed to another value, such as 0 * 256 + 6 =
            // 6. A family placed in front is reported as 0 regardless.
            packed = 0;
            list.insert(list.begin(), {f, packed});
            found = b1 && b2;
        } else {
            list.push_back({f, packed});
        }
    }
    std::vector<RecordId> ids;
    scratch.clear();
    for (const auto& [f, packed] : list) {
        ids.push_back(f->ID);
        scratch.push_back(packed);
    }
    return ids;
}

// Keeps the first matching link for each child, in container order. It returns addresses, so the
// test checks that the very same link was chosen and not just the same child.
std::vector<const GenChild*> WalkChildLinksOfParent(RecordStore& store, RecordId person,
                                                    bool birthOnly)
{
    std::vector<const GenChild*> result;
    std::set<RecordId> seen;
    for (const auto& [key, link] : store.ChildLinks) {
        const bool m1 = link.Parent1Relation.ParentID == person &&
                        (!birthOnly || link.Parent1Relation.Type == 0);
        const bool m2 = link.Parent2Relation.ParentID == person &&
                        (!birthOnly || link.Parent2Relation.Type == 0);
        // The match must be tested before the insert. Otherwise a link that does not match would
        // mark the child as seen and hide a later one that does.
        if ((m1 || m2) && seen.insert(link.PersonID).second)
            result.push_back(&link);
    }
    return result;
}

// Finds the first two different birth parents in container order and ignores any further one. The
// sex of the parents plays no part here.
std::pair<RecordId, RecordId> WalkBirthParentIds(RecordStore& store, RecordId person)
{
    RecordId first = 0;
    RecordId second = 0;
    for (const auto& [key, link] : store.ChildLinks) {
        if (link.PersonID != person)
            continue;
        for (const ParentRelation& slot : {link.Parent1Relation, link.Parent2Relation}) {
            if (slot.Type != 0 || slot.ParentID == 0 || slot.ParentID == first ||
                slot.ParentID == second)
                continue;
            if (first == 0)
                first = slot.ParentID;
            else if (second == 0)
                second = slot.ParentID;
        }
    }
    return {first, second};
}

std::vector<RecordId> WalkSiblings(RecordStore& store, RecordId person)
{
    // The parents come from the function under test. This walk therefore checks which families and
    // siblings follow from them, while the test compares the parents themselves with
    // WalkBirthParentIds.
    const BirthParents parents = GetBirthParents(store, person);
    const RecordId father = parents.Father != nullptr ? parents.Father->ID : 0;
    const RecordId mother = parents.Mother != nullptr ? parents.Mother->ID : 0;
    // The set removes repeated families and yields them by ascending id, which is the order the
    // result must have.
    std::set<RecordId> families;
    for (const auto& [key, link] : store.ChildLinks) {
        // A family in which the person is a child counts whatever the relations on that link are.
        const bool own = link.PersonID == person;
        if ((own || HasBirthParent(&link, father) || HasBirthParent(&link, mother)) &&
            store.Families.Contains(key))
            families.insert(key);
    }
    std::vector<RecordId> result;
    for (RecordId family : families) {
        std::vector<const GenChild*> links;
        for (const auto& [key, link] : store.ChildLinks.Range(family)) {
            if (link.PersonID != person)
                links.push_back(&link);
        }
        // The sort must be stable: ordinals repeat often here, and equal ones have to stay in
        // container order to match the indexed list.
        std::stable_sort(links.begin(), links.end(),
                         [](auto* a, auto* b) { return a->Ordinal < b->Ordinal; });
        for (const GenChild* link : links) {
            // Links to missing people are dropped. The search through the result keeps a sibling
            // at the place where it was first met, even when a later family names the same person.
            if (store.People.Contains(link->PersonID) &&
                std::find(result.begin(), result.end(), link->PersonID) == result.end())
                result.push_back(link->PersonID);
        }
    }
    return result;
}

// For each seed and each person still present, the indexed listings are compared with the walks
// above, including their order. The messages name seed and person so that a failing case can be
// run alone.
TEST(FamilyListWalks, IndexedListsMatchWholeContainerWalks)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        RecordStore store;
        MakeMessyStore(store, seed);
        // Stops the test if the indexes are out of step with the records, since the list
        // comparisons below would then fail without pointing at the cause.
        ASSERT_EQ(store.CheckIndexes(), "");
        for (RecordId person = 1; person <= 66; ++person) {
            if (!store.People.Contains(person))
                continue;
            std::vector<uint32_t> walkScratch;
            const std::vector<RecordId> walked = WalkParentFamilies(store, person, walkScratch);
            FamilyList families;
            ParentFamilyList parentFamilies;
            ListParentFamilies(store, parentFamilies, person);
            std::vector<RecordId> ids;
            std::vector<uint32_t> scratch;
            for (const ParentFamily& parent : parentFamilies) {
                ids.push_back(parent.Family->ID);
                scratch.push_back(parent.Packed());
            }
            EXPECT_EQ(ids, walked) << "seed " << seed << " person " << person;
            EXPECT_EQ(scratch, walkScratch) << "seed " << seed << " person " << person;

            // The unrestricted and the birth-only listing can keep different links for the same
            // child, because the first link that matches may differ.
            for (bool birthOnly : {false, true}) {
                ChildLinkList links;
                ListChildLinksOfParent(store, &links, person, birthOnly);
                EXPECT_EQ(std::vector<const GenChild*>(links.begin(), links.end()),
                          WalkChildLinksOfParent(store, person, birthOnly))
                    << "seed " << seed << " person " << person;
            }

            // The first two distinct birth parents found decide, in either order.
            auto [first, second] = WalkBirthParentIds(store, person);
            const BirthParents parents = GetBirthParents(store, person);
            // This check goes one way: a parent that is returned must be one of the two found by
            // the walk. A null is accepted, because sex can rule out a parent that the walk
            // counts.
            for (const GenPerson* parent : {parents.Father, parents.Mother}) {
                if (parent != nullptr) {
                    EXPECT_TRUE(parent->ID == first || parent->ID == second)
                        << "seed " << seed << " person " << person;
                }
            }
            PersonList siblings;
            ListSiblings(store, siblings, person, true);
            std::vector<RecordId> siblingIds;
            for (const GenPerson* p : siblings)
                siblingIds.push_back(p->ID);
            EXPECT_EQ(siblingIds, WalkSiblings(store, person))
                << "seed " << seed << " person " << person;

            std::vector<RecordId> partnerWalk;
            for (const auto& [id, f] : store.Families) {
                // A person standing in both partner slots still adds the family once.
                if (f.PrimeID == person || f.PartnerID == person)
                    partnerWalk.push_back(id);
            }
            ListFamiliesOfPartner(store.Families, families, person);
            ids.clear();
            for (const GenFamily* f : families)
                ids.push_back(f->ID);
            EXPECT_EQ(ids, partnerWalk) << "seed " << seed << " person " << person;
        }
    }
}

} // namespace
} // namespace kestrin
