#pragma once

// The lists that follow the links between records: a family's children in
// their order, a parent's children, birth parents, the families in which a
// person is a child or a partner, siblings, and id sets for filters and
// clean-up.
//
// Three of them change stored records on purpose, and callers rely on it
// (none of it counts as an edit of the database):
//   - listing a family's children renumbers its links' Ordinal 1 to n;
//   - ListParentFamilies and ListFamiliesOfPartner(Sorted) leave a value in
//     each listed family's Scratch;
//   - ListPartnerFamiliesAligned exchanges the partner slots of families.

#include "model/access.h"
#include "model/record_store.h"

#include <map>
#include <set>
#include <vector>

namespace kestrin {

// One child of a family as ListFamilyChildren lists it.
struct ChildInfo
{
    GenChild* Link = nullptr;    // never null in a listed entry
    GenPerson* Person = nullptr; // null when the link names no existing person
    GenName* Name = nullptr;     // the preferred name, or null
    GenDate BirthDate;
    GenDate DeathDate;
    uint8_t BirthSex = 0;
};
using ChildInfoList = std::vector<ChildInfo>;

using GENIDSET = std::set<RecordId>;

struct BirthParents
{
    GenPerson* Father = nullptr;
    GenPerson* Mother = nullptr;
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
BirthParents GetBirthParents(RecordStore& store, RecordId personId);
void CollectBirthParents(RecordStore& store, BirthParentMap& parents);
bool HasBirthParent(const GenChild* link, RecordId personId);

int ListFamilyChildrenFiltered(RecordStore& store, ChildInfoList& list, RecordId familyId,
                               int sortFlags, RecordId parentId);
int ListFamilyChildren(RecordStore& store, ChildInfoList& list, RecordId familyId, int sortFlags);
// The family's child links in the order ListFamilyChildren gives them,
// without renumbering anything: for windows that only show the children.
std::vector<const GenChild*> ListFamilyChildLinksInOrder(const RecordStore& store,
                                                         RecordId familyId);
void NormaliseChildOrders(RecordStore& store);
void ClearOwnedList(ChildInfoList& list);

// Distinct children of the person, one link each (the first in container
// order); list may be null.
int ListChildLinksOfParent(RecordStore& store, ChildLinkList* list, RecordId personId,
                           bool birthOnly);
int CountChildrenOf(RecordStore& store, RecordId personId, bool birthOnly);

// Families in which the person is a child, the birth family first. Each
// family's Scratch holds the relation to the prime times 256 plus the
// relation to the partner (0 for the birth family placed first).
int ListParentFamilies(RecordStore& store, FamilyList& list, RecordId personId);

// Families in which the person is a partner, ascending id; each one's Scratch
// holds the person id.
int ListFamiliesOfPartner(FAMILYMAP& families, FamilyList& list, RecordId personId);
int ListFamiliesOfPartnerSorted(RecordStore& store, FamilyList& list, RecordId personId,
                                bool byUnionDate);
// The same ordered by union date, with the person turned into the prime slot
// (firstSide) or the partner slot.
int ListPartnerFamiliesAligned(RecordStore& store, FamilyList& list, RecordId personId,
                               bool firstSide);

int ListSiblings(RecordStore& store, PersonList& list, RecordId personId, bool halfSiblings);

bool IdSetContains(const GENIDSET& set, RecordId id);
void CollectPersonsWithBirthParents(RecordStore& store, GENIDSET& set);
// Ids of the kind that are in exactly one of "records that exist" and
// "ids referred to": unused records and dangling references.
void CollectUnusedEvidence(RecordStore& store, GENIDSET& set, int kind);

} // namespace kestrin
