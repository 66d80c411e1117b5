/*
 * Answers questions about kinship from the store's links: parents, children, siblings and partner
 * families, and also finds unreferenced evidence. A GenChild link ties one child to one family and
 * has two parent slots, each with a relation type; the results about parents, children and
 * siblings are read from those links. Child order comes from SortIntoFamilyOrder, shared by the
 * listing and renumbering functions so that what is shown and what is saved agree. Functions that
 * fill a list clear it first and store pointers into the store, so results must not outlive the
 * records.
 */
#include "model/family_lists.h"

#include "model/database.h"
#include "model/vital_dates.h"

#include <algorithm>
#include <new>
#include <utility>

namespace kestrin {

namespace {

constexpr int32_t BirthRelation = 0;
// Reported for a family partner whom the child's link does not name.
constexpr int32_t UnknownRelation = 6;

bool IsBirthSlot(const ParentRelation& slot)
{
    // An empty slot may also carry type 0, the birth code, so the id has to be tested too.
    return slot.ParentID != 0 && slot.Type == BirthRelation;
}

// The birth parents named by some links, as the two ids in the order found.
template <class Links> std::pair<RecordId, RecordId> CollectBirthParentIds(const Links& links)
{
    RecordId first = 0;
    RecordId second = 0;
    for (const GenChild* link : links) {
        for (const ParentRelation* slot : {&link->Parent1Relation, &link->Parent2Relation}) {
            // A parent repeated across links counts once. The zero start values cannot match a
            // slot, because IsBirthSlot rejects id 0.
            if (!IsBirthSlot(*slot) || slot->ParentID == first || slot->ParentID == second)
                continue;
            if (first == 0)
                first = slot->ParentID;
            else if (second == 0)
                second = slot->ParentID;
        }
        if (first != 0 && second != 0)
            break;
    }
    return {first, second};
}

// Assigns roles by sex, not by slot. A mother found first with no second parent gives the sexes
// female and 0; the swap makes them 0 and female, and only Mother is set. Equal sexes leave both
// roles empty.
BirthParents PairFromIds(const RecordStore& store, RecordId firstId, RecordId secondId)
{
    const GenPerson* first = store.People.Find(firstId);
    const GenPerson* second = store.People.Find(secondId);
    uint8_t firstSex = first != nullptr ? first->BirthSex : 0;
    uint8_t secondSex = second != nullptr ? second->BirthSex : 0;
    if (SwapsForManFirst(firstSex, secondSex)) {
        std::swap(first, second);
        std::swap(firstSex, secondSex);
    }
    if (firstSex == secondSex)
        return {};
    BirthParents result;
    if (firstSex == BirthSexCode::Male)
        result.Father = first;
    if (secondSex == BirthSexCode::Female)
        result.Mother = second;
    return result;
}

// Birth date first, then the place in the family's order.
bool BirthLess(const ChildInfo& a, const ChildInfo& b)
{
    // Position breaks ties, so it must be numbered before this sort runs.
    if (a.BirthDate.SortValue != b.BirthDate.SortValue)
        return a.BirthDate.SortValue < b.BirthDate.SortValue;
    return a.Position < b.Position;
}

// The family's order: unnumbered families (the first link in the container
// carries 0) take birth-date order, numbered ones keep theirs with gaps and
// repeats closed. Stable sorts keep the container order among equal keys, so
// saving twice never shuffles children.
template <class Item, class Birth, class Number>
void SortIntoFamilyOrder(std::vector<Item>& items, Birth birth, Number number)
{
    // Decided once, before sorting moves the front item. Ordinals 2, 5, 5 keep their order and
    // later become 1, 2, 3; if the first is 0, all items sort by birth and the ordinal only breaks
    // ties.
    const bool byBirth = !items.empty() && number(items.front()) == 0;
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (byBirth && birth(a) != birth(b))
            return birth(a) < birth(b);
        return number(a) < number(b);
    });
}

int32_t UnionStartSortValue(const RecordStore& store, const GenFamily* family)
{
    GenDate start;
    GenDate end;
    GetUnionDates(store.FamilyFacts, start, end, family->ID);
    return start.SortValue;
}

// Orders families by the sort value of their union start; families without
// one come first. Equal values keep the list's order.
void SortByUnionDate(const RecordStore& store, FamilyList& list)
{
    std::vector<std::pair<int32_t, const GenFamily*>> keyed;
    keyed.reserve(list.size());
    // Keys are computed once per family, because UnionStartSortValue looks up the family's facts
    // each time; a null family gets key 0.
    for (const GenFamily* family : list)
        keyed.emplace_back(family != nullptr ? UnionStartSortValue(store, family) : 0, family);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].second;
}

} // namespace

BirthParents GetBirthParents(const RecordStore& store, RecordId personId)
{
    if (!store.People.Contains(personId))
        return {};
    // Looks at the child's links together, so father and mother may come from different families.
    auto [first, second] = CollectBirthParentIds(store.LinksOfChild(personId));
    return PairFromIds(store, first, second);
}

void CollectBirthParents(const RecordStore& store, BirthParentMap& parents)
{
    for (const auto& [familyId, link] : store.ChildLinks) {
        const GenChild* one[] = {&link};
        auto [first, second] = CollectBirthParentIds(one);
        if (first == 0 && second == 0)
            continue;
        BirthParents pair = PairFromIds(store, first, second);
        // The map is not cleared, and a role once filled stays: later links only fill one that is
        // still empty. An entry may hold two null roles, when a link's ids give no pair, so
        // finding a person in the map does not prove a known parent.
        auto [it, inserted] = parents.try_emplace(link.PersonID, pair);
        if (inserted)
            continue;
        if (it->second.Father == nullptr)
            it->second.Father = pair.Father;
        if (it->second.Mother == nullptr)
            it->second.Mother = pair.Mother;
    }
}

bool HasBirthParent(const GenChild* link, RecordId personId)
{
    // Id 0 is refused because it would match an empty slot whose type is 0.
    if (link == nullptr || personId == 0)
        return false;
    return (link->Parent1Relation.ParentID == personId &&
            link->Parent1Relation.Type == BirthRelation) ||
           (link->Parent2Relation.ParentID == personId &&
            link->Parent2Relation.Type == BirthRelation);
}

int ListFamilyChildrenFiltered(const RecordStore& store, ChildInfoList& list, RecordId familyId,
                               int sortFlags, RecordId parentId)
{
    ClearOwnedList(list);
    try {
        for (const auto& [key, link] : store.ChildLinks.Range(familyId)) {
            ChildInfo info;
            info.Link = &link;
            info.Person = store.People.Find(link.PersonID);
            // A link to a person who is not in the store still gives a row, with Person null, so
            // callers must test it.
            if (info.Person != nullptr) {
                info.Name = GetPreferredName(store.Names, link.PersonID);
                info.BirthSex = info.Person->BirthSex;
            }
            GetBirthDeathDates(store.PersonalFacts, info.BirthDate, info.DeathDate, link.PersonID);
            list.push_back(info);
        }
    } catch (const std::bad_alloc&) {
        // A list cut short must not pass for the family's children: the
        // command that asked for it is undone, and the user told, where it
        // catches the failure.
        ClearOwnedList(list);
        throw;
    }
    if (list.empty())
        return 0;

    SortIntoFamilyOrder(
        list, [](const ChildInfo& info) { return info.BirthDate.SortValue; },
        [](const ChildInfo& info) { return info.Link->Ordinal; });
    int32_t position = 1;
    // Numbered before the birth sort and the parent filter, so Position stays the child's place
    // among all children of the family: dropping the second of three leaves 1 and 3.
    for (ChildInfo& info : list)
        info.Position = position++;

    if ((sortFlags & ChildSortByBirth) != 0)
        std::stable_sort(list.begin(), list.end(), BirthLess);

    if (parentId != 0)
        std::erase_if(list, [parentId](const ChildInfo& info) {
            return !HasBirthParent(info.Link, parentId);
        });
    return static_cast<int>(list.size());
}

std::vector<const GenChild*> ListFamilyChildLinksInOrder(const RecordStore& store,
                                                         RecordId familyId)
{
    struct Keyed
    {
        const GenChild* Link;
        int32_t Birth;
    };
    std::vector<Keyed> keyed;
    for (const auto& [key, link] : store.ChildLinks.Range(familyId)) {
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(store.PersonalFacts, birth, death, link.PersonID);
        keyed.push_back({&link, birth.SortValue});
    }
    // The same sort as in ListFamilyChildrenFiltered, so index plus 1 here equals Position there.
    SortIntoFamilyOrder(
        keyed, [](const Keyed& k) { return k.Birth; },
        [](const Keyed& k) { return k.Link->Ordinal; });
    std::vector<const GenChild*> links;
    links.reserve(keyed.size());
    for (const Keyed& k : keyed)
        links.push_back(k.Link);
    return links;
}

int ListFamilyChildren(const RecordStore& store, ChildInfoList& list, RecordId familyId,
                       int sortFlags)
{
    return ListFamilyChildrenFiltered(store, list, familyId, sortFlags, 0);
}

// Gathers the full order before the first write, so changed ordinals cannot disturb it, then
// writes only those that differ: for 1, 3, 7 the last two change. Afterwards the first link no
// longer carries 0, so a second call keeps the order and writes nothing.
void NormalizeChildOrder(EditScope& scope, RecordId familyId)
{
    const std::vector<const GenChild*> links = ListFamilyChildLinksInOrder(scope.Store(), familyId);
    int32_t position = 1;
    for (const GenChild* link : links) {
        if (link->Ordinal != position)
            scope.SetNumber(*link, &GenChild::Ordinal, position);
        ++position;
    }
}

namespace {

template <class R> void NumberFrom1(EditScope& scope, const RecordMultiMap<R>& records)
{
    RecordId next = 1;
    // Ids run from 1 to n in container order, separately for each kind of record; those that
    // already fit are not written.
    for (const auto& [owner, record] : records) {
        if (record.ID != next)
            scope.SetNumber(record, &R::ID, next);
        ++next;
    }
}

} // namespace

void NumberRecordsForSaving(EditScope& scope)
{
    const RecordStore& store = scope.Store();
    NumberFrom1(scope, store.ChildLinks);
    NumberFrom1(scope, store.Names);
    NumberFrom1(scope, store.PersonalFacts);
    NumberFrom1(scope, store.FamilyFacts);
    NumberFrom1(scope, store.PersonalAttachments);
    NumberFrom1(scope, store.FamilyAttachments);
    for (const auto& [id, family] : store.Families)
        NormalizeChildOrder(scope, id);
}

// Gives the same ordinals as NormalizeChildOrder for each family, but writes them straight to the
// store without an EditScope.
void NormaliseChildOrders(RecordStore& store)
{
    // Positions by container order, so that the links can be written through
    // the store's own (mutable) range.
    std::vector<std::pair<const GenChild*, size_t>> byAddress;
    std::vector<int32_t> positions;
    for (const auto& [id, family] : store.Families) {
        const std::vector<const GenChild*> ordered = ListFamilyChildLinksInOrder(store, id);
        if (ordered.empty())
            continue;
        byAddress.clear();
        for (size_t i = 0; i < ordered.size(); ++i)
            byAddress.emplace_back(ordered[i], i);
        // Sorted by address so that each mutable link can find its rank by binary search. If links
        // A, B, C are ordered C, A, B, their ranks 1, 2, 0 become the ordinals 2, 3, 1.
        std::sort(byAddress.begin(), byAddress.end());
        positions.assign(ordered.size(), 0);
        for (auto& [key, link] : store.ChildLinks.Range(id)) {
            const auto found = std::lower_bound(byAddress.begin(), byAddress.end(),
                                                std::pair<const GenChild*, size_t>{&link, 0});
            if (found != byAddress.end() && found->first == &link)
                link.Ordinal = static_cast<int32_t>(found->second) + 1;
        }
    }
}

void ClearOwnedList(ChildInfoList& list)
{
    list.clear();
}

int ListChildLinksOfParent(const RecordStore& store, ChildLinkList* list, RecordId personId,
                           bool birthOnly)
{
    if (list != nullptr)
        list->clear();
    if (personId == 0)
        return 0;
    std::set<RecordId> seen;
    int count = 0;
    for (GenChild* link : store.LinksOfParent(personId)) {
        auto matches = [&](const ParentRelation& slot) {
            return slot.ParentID == personId && (!birthOnly || slot.Type == BirthRelation);
        };
        if (!matches(link->Parent1Relation) && !matches(link->Parent2Relation))
            continue;
        // A child linked to this parent through several families counts once, with the first
        // matching link kept. A set tracks this instead of the list, because the list may be null
        // for a pure count.
        if (!seen.insert(link->PersonID).second)
            continue;
        ++count;
        if (list != nullptr)
            list->push_back(link);
    }
    return count;
}

int CountChildrenOf(const RecordStore& store, RecordId personId, bool birthOnly)
{
    return ListChildLinksOfParent(store, nullptr, personId, birthOnly);
}

int ListParentFamilies(const RecordStore& store, ParentFamilyList& list, RecordId personId)
{
    list.clear();
    bool birthFamilyFound = false;
    for (const GenChild* link : store.LinksOfChild(personId)) {
        const GenFamily* family = store.Families.Find(link->FamilyID);
        if (family == nullptr)
            continue;
        // Matches by person id, so the link's slots need not be in the order of the family's
        // partners. A partner id of 0 equals no filled slot and gets UnknownRelation.
        auto relationTo = [link](RecordId partner) -> int32_t {
            if (link->Parent1Relation.ParentID != 0 && link->Parent1Relation.ParentID == partner)
                return link->Parent1Relation.Type;
            if (link->Parent2Relation.ParentID != 0 && link->Parent2Relation.ParentID == partner)
                return link->Parent2Relation.Type;
            return UnknownRelation;
        };
        const ParentFamily entry{family, relationTo(family->PrimeID),
                                 relationTo(family->PartnerID)};
        // Once a family with two birth parents leads the list, the rest follow in link order.
        if (birthFamilyFound) {
            list.push_back(entry);
            continue;
        }
        const bool set1 = link->Parent1Relation.ParentID != 0;
        const bool set2 = link->Parent2Relation.ParentID != 0;
        const bool bothBirth = set1 && set2 && IsBirthSlot(link->Parent1Relation) &&
                               IsBirthSlot(link->Parent2Relation);
        const bool loneBirth = set1 != set2 && (IsBirthSlot(link->Parent1Relation) ||
                                                IsBirthSlot(link->Parent2Relation));
        // A lone birth parent moves the family to the front but leaves the place open: with a
        // lone-parent family A, then a two-parent family B, then a non-birth family C, the list
        // grows from A to B, A and then to B, A, C.
        if (bothBirth || loneBirth) {
            // Both relations are given as birth, even for a side the link leaves empty.
            list.insert(list.begin(), ParentFamily{family, 0, 0});
            birthFamilyFound = bothBirth;
        } else {
            list.push_back(entry);
        }
    }
    return static_cast<int>(list.size());
}

int ListParentFamilies(const RecordStore& store, FamilyList& list, RecordId personId)
{
    ParentFamilyList parents;
    ListParentFamilies(store, parents, personId);
    list.clear();
    for (const ParentFamily& parent : parents)
        list.push_back(parent.Family);
    return static_cast<int>(list.size());
}

int ListFamiliesOfPartner(const FAMILYMAP& families, FamilyList& list, RecordId personId)
{
    list.clear();
    if (personId == 0)
        return 0;
    for (const GenFamily* family : families.Store().FamiliesOfPartner(personId))
        list.push_back(family);
    return static_cast<int>(list.size());
}

int ListFamiliesOfPartnerSorted(const RecordStore& store, FamilyList& list, RecordId personId,
                                bool byUnionDate)
{
    const int count = ListFamiliesOfPartner(store.Families, list, personId);
    if (byUnionDate && count > 1)
        SortByUnionDate(store, list);
    return count;
}

void AlignPartnerFamilies(EditScope& scope, RecordId personId, bool firstSide)
{
    if (personId == 0)
        return;
    RecordStore& store = scope.Store();
    // The index of families by partner is read while slots turn: exchanging
    // the two slots keeps the same partners, so it stays as it is, but a
    // copy keeps the walk independent of how the store records the change.
    const std::vector<GenFamily*> families(store.FamiliesOfPartner(personId).begin(),
                                           store.FamiliesOfPartner(personId).end());
    for (GenFamily* family : families) {
        // A family is turned when the person's present side differs from the wanted one: as
        // partner with firstSide true, or as prime with firstSide false.
        if ((family->PrimeID == personId) != firstSide)
            store.SetFamilyPartners(*family, family->PartnerID, family->PrimeID);
    }
}

int ListSiblings(const RecordStore& store, PersonList& list, RecordId personId, bool halfSiblings)
{
    list.clear();
    if (personId == 0)
        return 0;
    // Families in ascending id, once each.
    std::vector<RecordId> familyIds;
    for (const GenChild* link : store.LinksOfChild(personId))
        familyIds.push_back(link->FamilyID);
    if (halfSiblings) {
        const BirthParents parents = GetBirthParents(store, personId);
        for (const GenPerson* parent : {parents.Father, parents.Mother}) {
            if (parent == nullptr)
                continue;
            for (const GenChild* link : store.LinksOfParent(parent->ID)) {
                // A parent's links can be of other relation types too; only those naming this
                // parent by birth add their family.
                if (HasBirthParent(link, parent->ID))
                    familyIds.push_back(link->FamilyID);
            }
        }
    }
    // std::unique removes only neighbouring repeats, hence the sort, which also fixes the order in
    // which families are listed.
    std::sort(familyIds.begin(), familyIds.end());
    familyIds.erase(std::unique(familyIds.begin(), familyIds.end()), familyIds.end());

    // Most people have a handful of siblings: a scan of the list finds
    // repeats; a set takes over for large families.
    std::set<RecordId> listedMany;
    auto firstTime = [&list, &listedMany](RecordId id) {
        constexpr size_t ScanLimit = 32;
        if (list.size() < ScanLimit)
            return std::none_of(list.begin(), list.end(),
                                [id](const GenPerson* p) { return p->ID == id; });
        // Seeds the set once, when the list has reached 32 entries. Below that the scan sees only
        // what is in the list, so the caller must push each person it is told is new.
        if (listedMany.empty()) {
            for (const GenPerson* p : list)
                listedMany.insert(p->ID);
        }
        return listedMany.insert(id).second;
    };
    std::vector<const GenChild*> links;
    for (RecordId familyId : familyIds) {
        if (!store.Families.Contains(familyId))
            continue;
        links.clear();
        for (const auto& [key, link] : store.ChildLinks.Range(familyId)) {
            if (link.PersonID != personId)
                links.push_back(&link);
        }
        // Plain ordinals are compared here, with no fallback to birth dates: a family whose
        // ordinals are all 0 stays in container order.
        std::stable_sort(links.begin(), links.end(), [](const GenChild* a, const GenChild* b) {
            return a->Ordinal < b->Ordinal;
        });
        for (const GenChild* link : links) {
            const GenPerson* sibling = store.People.Find(link->PersonID);
            if (sibling != nullptr && firstTime(sibling->ID))
                list.push_back(sibling);
        }
    }
    return static_cast<int>(list.size());
}

bool IdSetContains(const GENIDSET& set, RecordId id)
{
    return set.contains(id);
}

void CollectPersonsWithBirthParents(const RecordStore& store, GENIDSET& set)
{
    set.clear();
    for (const auto& [familyId, link] : store.ChildLinks) {
        // Both slots of one link must be birth parents; two birth parents spread over separate
        // links do not qualify.
        if (IsBirthSlot(link.Parent1Relation) && IsBirthSlot(link.Parent2Relation))
            set.insert(link.PersonID);
    }
}

namespace {

// Ids in exactly one of the two sets.
void SymmetricDifference(const GENIDSET& a, const GENIDSET& b, GENIDSET& result)
{
    // Relies on both sets iterating in the same ascending order.
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(),
                                  std::inserter(result, result.end()));
}

template <class Map> GENIDSET KeysOf(const Map& map)
{
    GENIDSET ids;
    for (const auto& [id, record] : map) {
        // Id 0 is left out to match the reference sets, where 0 means no reference. The end
        // position is a hint that makes inserting cheap when ids arrive in ascending order.
        if (id != 0)
            ids.insert(ids.end(), id);
    }
    return ids;
}

} // namespace

// Gathers the three reference sets in one pass, then compares one of them with its table. The
// result holds ids from either side: with notes 1, 2, 3 and references to 2 and 5 it is 1, 3, 5,
// where 5 is referenced but not in the store. An unknown kind leaves the set empty.
void CollectUnusedEvidence(const RecordStore& store, GENIDSET& set, int kind)
{
    set.clear();
    GENIDSET noteIds, sourceIds, holderIds;
    ForEachEvidenceReference(store, [&](CitingKind, const CitingRecord&, RecordId noteId,
                                        RecordId sourceId, RecordId holderId) {
        if (noteId != 0)
            noteIds.insert(noteId);
        if (sourceId != 0)
            sourceIds.insert(sourceId);
        if (holderId != 0)
            holderIds.insert(holderId);
    });
    switch (kind) {
    case UnusedNotes:
        SymmetricDifference(KeysOf(store.Notes), noteIds, set);
        break;
    case UnusedSources:
        SymmetricDifference(KeysOf(store.Sources), sourceIds, set);
        break;
    case UnusedRepositories:
        SymmetricDifference(KeysOf(store.Repositories), holderIds, set);
        break;
    default:
        break;
    }
}

} // namespace kestrin
