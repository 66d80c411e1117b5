/*
 * Folds one person record into another within an edit scope. Names and facts are first gathered in
 * MergedData as copies apart from the store; the merge then swaps them in for the reference's own
 * and, when asked, hands over the secondary's families, child links and attachments before
 * deleting it. That order matters, because the handover finds those records by the secondary's id.
 * The request is checked before the first change, so an early return leaves the store as it was,
 * while running out of memory later makes the scope abandon the work.
 */
#include "maintenance/person_merge.h"

#include "model/database.h"
#include "model/display_names.h"

#include <algorithm>
#include <new>
#include <vector>

namespace kestrin {

namespace {

constexpr uint16_t MergeNameOptions = 10;

// Compares addresses, not contents, because two copies of one stored record can be equal in every
// field. A pointer that is not in the list removes nothing.
template <class T> void EraseByAddress(std::list<T>& list, const T* record)
{
    list.remove_if([record](const T& item) { return &item == record; });
}

bool IsChildOf(const RecordStore& store, RecordId personId, RecordId familyId)
{
    const auto links = store.LinksOfChild(personId);
    return std::any_of(links.begin(), links.end(),
                       [familyId](const GenChild* link) { return link->FamilyID == familyId; });
}

RecordId Replaced(RecordId id, RecordId from, RecordId to)
{
    return id == from ? to : id;
}

// The secondary's partner families become the reference's, with the parent
// slots of their child links; a family of the two with each other keeps the
// reference once.
void MovePartnerFamilies(RecordStore& store, RecordId referenceId, RecordId secondaryId,
                         MergeResult& result)
{
    const auto families = store.FamiliesOfPartner(secondaryId);
    // The pointers are copied first: SetFamilyPartners takes each family away from the secondary,
    // and the fetched range lists families by that very partner.
    for (GenFamily* family : std::vector<GenFamily*>(families.begin(), families.end())) {
        const RecordId prime = Replaced(family->PrimeID, secondaryId, referenceId);
        RecordId partner = Replaced(family->PartnerID, secondaryId, referenceId);
        // With reference 5 and secondary 9, a family of 5 and 9 becomes 5 and 5 here, and is
        // stored as 5 and 0.
        if (prime == partner)
            partner = 0;
        store.SetFamilyPartners(*family, prime, partner);
        ++result.FamiliesMoved;
    }
    // Child links name the parents themselves, apart from the family's two partners, so they need
    // a pass of their own.
    const auto links = store.LinksOfParent(secondaryId);
    for (GenChild* link : std::vector<GenChild*>(links.begin(), links.end())) {
        ParentRelation parent1 = link->Parent1Relation;
        ParentRelation parent2 = link->Parent2Relation;
        parent1.ParentID = Replaced(parent1.ParentID, secondaryId, referenceId);
        parent2.ParentID = Replaced(parent2.ParentID, secondaryId, referenceId);
        // When both slots now name the reference, the first keeps its relation and the second is
        // reset whole, not just its id.
        if (parent1.ParentID == parent2.ParentID)
            parent2 = ParentRelation{};
        store.SetChildLinkParents(*link, parent1, parent2);
    }
}

// The secondary's places as a child become the reference's, except where
// the reference already is a child of that family: that link goes with the
// secondary.
void MoveChildLinks(RecordStore& store, RecordId referenceId, RecordId secondaryId,
                    MergeResult& result)
{
    const auto links = store.LinksOfChild(secondaryId);
    for (GenChild* link : std::vector<GenChild*>(links.begin(), links.end())) {
        // Asked afresh for every link, so links moved earlier in this loop count too: a second
        // link of the secondary to the same family is dropped, not moved.
        if (IsChildOf(store, referenceId, link->FamilyID)) {
            ++result.ChildLinksDropped;
            continue;
        }
        store.SetChildLinkPerson(*link, referenceId);
        ++result.ChildLinksMoved;
    }
}

void MoveAttachments(RecordStore& store, RecordId referenceId, RecordId secondaryId,
                     MergeResult& result)
{
    // Collected before moving, since MoveAttachment changes the owner and this range is looked up
    // by owner.
    std::vector<GenAttach*> attachments;
    for (auto& [owner, attachment] : store.PersonalAttachments.Range(secondaryId))
        attachments.push_back(&attachment);
    for (GenAttach* attachment : attachments) {
        store.MoveAttachment(attachment, referenceId);
        ++result.AttachmentsMoved;
    }
}

// Returns a fresh result, so no count or name from the broken run is reported for changes that
// were put back.
MergeResult Failed(EditScope& scope)
{
    scope.Abandon();
    MergeResult result;
    result.Status = MergeStatus::Failed;
    return result;
}

// Reports running out of memory by throwing std::bad_alloc, which MergePeople turns into Failed;
// it must not be called without that handler.
MergeResult MergeInScope(EditScope& scope, RecordId referenceId, const MergedData& merged,
                         const MergeOptions& options)
{
    MergeResult result;
    RecordStore& store = scope.Store();
    // All of these leave with NothingToMerge, the default status. The last test refuses a section
    // that was gathered for another reference.
    if (referenceId == 0 || !store.People.Contains(referenceId) || merged.Empty() ||
        merged.Reference() != referenceId)
        return result;
    // Refused even when no deletion is asked for. Past this point the deletion below could
    // otherwise remove the reference itself.
    if (options.Secondary == referenceId) {
        result.Status = MergeStatus::SamePerson;
        return result;
    }

    // Must be read before the next line deletes the names it is made from.
    result.ReferenceName = GetPersonNameStyled(&store.Names, referenceId, MergeNameOptions);
    // The merged records may stem from the very records deleted here; they survive because
    // MergedData holds values, not pointers into the store.
    DeleteAllNamesOf(store.Names, referenceId);
    DeleteAllFactsOf(store.PersonalFacts, referenceId);

    for (GenName name : merged.Names()) {
        // Set again although Own did it, because Add hands out a writable pointer through which a
        // copy may have changed since.
        name.PersonID = referenceId;
        if (!options.CopyEvidence)
            name.NoteID = name.SourceID = 0;
        if (store.InsertName(std::move(name)) == nullptr)
            throw std::bad_alloc();
    }
    // A section with facts only passes the Empty test, and would leave the reference without a
    // name.
    if (store.Names.Count(referenceId) == 0 &&
        NewName(store.Names, UnnamedMergeSurname, referenceId) == nullptr)
        throw std::bad_alloc();
    for (GenFact fact : merged.Facts()) {
        fact.ReferenceID = referenceId;
        fact.Flags &= static_cast<uint16_t>(~GenFact::FamilyFactFlag);
        if (!options.CopyEvidence)
            fact.NoteID = fact.SourceID = 0;
        if (store.InsertFact(std::move(fact)) == nullptr)
            throw std::bad_alloc();
    }

    const RecordId secondaryId = options.Secondary;
    // A secondary id with no person behind it is passed over: the merge still succeeds, with
    // SecondaryDeleted false.
    if (options.DeleteSecondary && secondaryId != 0 && store.People.Contains(secondaryId)) {
        MovePartnerFamilies(store, referenceId, secondaryId, result);
        MoveChildLinks(store, referenceId, secondaryId, result);
        MoveAttachments(store, referenceId, secondaryId, result);
        DeletePerson(store, secondaryId, false);
        result.SecondaryDeleted = true;
    }
    result.Status = MergeStatus::Merged;
    return result;
}

} // namespace

void MergedData::Reset(RecordId referenceId)
{
    reference_ = referenceId;
    names_.clear();
    facts_.clear();
}

void MergedData::Own(GenName& name) const
{
    name.PersonID = reference_;
}

void MergedData::Own(GenFact& fact) const
{
    fact.ReferenceID = reference_;
    // Only personal facts are merged; the copy lands among them.
    fact.Flags &= static_cast<uint16_t>(~GenFact::FamilyFactFlag);
}

// The record may itself be an element of the list: a std::list does not move its elements when it
// grows, so the reference stays good.
template <class R> R* MergedData::AddCopy(std::list<R>& list, const R& record)
{
    if (reference_ == 0)
        return nullptr;
    R& copy = list.emplace_back(record);
    Own(copy);
    return &copy;
}

// Assigns into the existing element, so the copy keeps its address and its place in the order. An
// address not in the list changes nothing.
template <class R> void MergedData::ReplaceCopy(std::list<R>& list, const R* copy, R edited)
{
    for (R& item : list)
        if (&item == copy) {
            Own(edited);
            item = std::move(edited);
            return;
        }
}

GenName* MergedData::Add(const GenName& name)
{
    return AddCopy(names_, name);
}

GenFact* MergedData::Add(const GenFact& fact)
{
    return AddCopy(facts_, fact);
}

void MergedData::Replace(const GenName* copy, GenName edited)
{
    ReplaceCopy(names_, copy, std::move(edited));
}

void MergedData::Replace(const GenFact* copy, GenFact edited)
{
    ReplaceCopy(facts_, copy, std::move(edited));
}

void MergedData::Remove(const GenName* name)
{
    EraseByAddress(names_, name);
}

void MergedData::Remove(const GenFact* fact)
{
    EraseByAddress(facts_, fact);
}

// Only reads the store, so it can be asked before the merge. Duplicate links are found with the
// same IsChildOf test by which MoveChildLinks drops them.
SecondaryRemovals CountSecondaryRemovals(const RecordStore& store, RecordId referenceId,
                                         RecordId secondaryId)
{
    SecondaryRemovals removals;
    if (secondaryId == 0 || !store.People.Contains(secondaryId))
        return removals;
    removals.Names = store.Names.Count(secondaryId);
    removals.Facts = store.PersonalFacts.Count(secondaryId);
    for (const GenChild* link : store.LinksOfChild(secondaryId))
        if (IsChildOf(store, referenceId, link->FamilyID))
            ++removals.DuplicateChildLinks;
    return removals;
}

MergeResult MergePeople(EditScope& scope, RecordId referenceId, const MergedData& merged,
                        const MergeOptions& options)
{
    // Memory may run out at any step: the scope then puts back what the
    // steps before it did, and the caller hears Failed, not an exception.
    try {
        return MergeInScope(scope, referenceId, merged, options);
    } catch (const std::bad_alloc&) {
        return Failed(scope);
    }
}

} // namespace kestrin
