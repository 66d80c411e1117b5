#pragma once

// The lists that follow the links between records: a family's children in
// their order, a parent's children, birth parents, the families in which a
// person is a child or a partner, siblings, and id sets for filters and
// clean-up.
//
// The look-ups only read: they take a const store and hand out const
// records. The two tidy-ups that windows want before they show a family are
// separate steps that write through an edit scope (a Housekeeping one when
// the program does it on its own): NormalizeChildOrder renumbers a family's
// child order 1 to n, AlignPartnerFamilies turns a person into one partner
// slot of each of his families. A look-up run before them lists the same
// records in the same order; only the stored numbers and slots differ.

#include "model/access.h"
#include "model/record_store.h"

#include <map>
#include <set>
#include <vector>

namespace kestrin {

class EditScope;

// One child of a family as ListFamilyChildren lists it.
struct ChildInfo
{
    const GenChild* Link = nullptr;    // never null in a listed entry
    const GenPerson* Person = nullptr; // null when the link names no existing person
    const GenName* Name = nullptr;     // the preferred name, or null
    GenDate BirthDate;
    GenDate DeathDate;
    uint8_t BirthSex = 0;
    // The child's place in the family's order, 1 first: the Ordinal that
    // NormalizeChildOrder gives the link.
    int32_t Position = 0;
};
using ChildInfoList = std::vector<ChildInfo>;

using GENIDSET = std::set<RecordId>;

struct BirthParents
{
    const GenPerson* Father = nullptr;
    const GenPerson* Mother = nullptr;
};
using BirthParentMap = std::map<RecordId, BirthParents>;

// Sort flags of ListFamilyChildren.
constexpr int ChildSortByBirth = 1;
constexpr int ChildSortByOrdinal = 2;

// Kinds of CollectUnusedEvidence.
constexpr int UnusedNotes = 6;
constexpr int UnusedSources = 7;
constexpr int UnusedRepositories = 10;

// The person's birth father (male) and mother (female); neither when the two
// birth parents have the same sex.
BirthParents GetBirthParents(const RecordStore& store, RecordId personId);
void CollectBirthParents(const RecordStore& store, BirthParentMap& parents);
bool HasBirthParent(const GenChild* link, RecordId personId);

// The family's children, as the sort flags order them (with parentId, only
// that parent's birth children). When memory runs out the list is left empty
// and std::bad_alloc goes on to the caller.
int ListFamilyChildrenFiltered(const RecordStore& store, ChildInfoList& list, RecordId familyId,
                               int sortFlags, RecordId parentId);
int ListFamilyChildren(const RecordStore& store, ChildInfoList& list, RecordId familyId,
                       int sortFlags);
// The family's child links in the order ListFamilyChildren gives them.
std::vector<const GenChild*> ListFamilyChildLinksInOrder(const RecordStore& store,
                                                         RecordId familyId);
// Renumbers the family's child links 1 to n in the listed order; only links
// whose number changes are written.
void NormalizeChildOrder(EditScope& scope, RecordId familyId);
// The same for every family of the store (before an export, or a save of a
// store no database holds).
void NormaliseChildOrders(RecordStore& store);
// What a database's save does first, through a Housekeeping scope: the
// records kept by owners (child links, names, facts, attachments) are
// numbered 1 to n in store order (as AssignSequentialIds numbers them) and
// every family's children 1 to n in their order. Only numbers that change
// are written.
void NumberRecordsForSaving(EditScope& scope);
void ClearOwnedList(ChildInfoList& list);

// Distinct children of the person, one link each (the first in container
// order); list may be null.
int ListChildLinksOfParent(const RecordStore& store, ChildLinkList* list, RecordId personId,
                           bool birthOnly);
int CountChildrenOf(const RecordStore& store, RecordId personId, bool birthOnly);

// A family in which a person is a child, with the child's relation codes
// to its prime and to its partner (both 0 for a birth family placed first).
struct ParentFamily
{
    const GenFamily* Family = nullptr;
    int32_t ToPrime = 0;
    int32_t ToPartner = 0;

    // The two codes in one word, prime times 256 plus partner, the way the
    // exports and reports take them apart (unsigned, so that odd codes from
    // damaged files wrap instead of overflowing).
    uint32_t Packed() const
    {
        return static_cast<uint32_t>(ToPrime) * 256u + static_cast<uint32_t>(ToPartner);
    }
};
using ParentFamilyList = std::vector<ParentFamily>;

// Families in which the person is a child, the birth family first.
int ListParentFamilies(const RecordStore& store, ParentFamilyList& list, RecordId personId);
int ListParentFamilies(const RecordStore& store, FamilyList& list, RecordId personId);

// Families in which the person is a partner, ascending id.
int ListFamiliesOfPartner(const FAMILYMAP& families, FamilyList& list, RecordId personId);
// The same ordered by union date when byUnionDate is set (families without
// a union date first; equal dates keep the id order).
int ListFamiliesOfPartnerSorted(const RecordStore& store, FamilyList& list, RecordId personId,
                                bool byUnionDate);
// Turns the person into the prime slot (firstSide) or the partner slot of
// each of his families; only families that turn are written.
void AlignPartnerFamilies(EditScope& scope, RecordId personId, bool firstSide);

int ListSiblings(const RecordStore& store, PersonList& list, RecordId personId, bool halfSiblings);

bool IdSetContains(const GENIDSET& set, RecordId id);
void CollectPersonsWithBirthParents(const RecordStore& store, GENIDSET& set);
// Ids of the kind that are in exactly one of "records that exist" and
// "ids referred to": unused records and dangling references.
void CollectUnusedEvidence(const RecordStore& store, GENIDSET& set, int kind);

} // namespace kestrin
