#pragma once

// Merging two records of one person. The user gathers names and personal
// facts of either person into a merged section; the merge replaces every
// name and personal fact of the reference person (the record that survives)
// by the merged records and, when asked, deletes the secondary person.
//
// Deleting the secondary loses nothing in silence: its partner families,
// its place as a child and its attachments move to the reference first, so
// only its names, personal facts, its own person record and child links
// that would repeat one of the reference's go with it (SecondaryRemovals
// tells the confirmation what those are).

#include "model/record_store.h"

#include <cstddef>
#include <list>
#include <string>

namespace kestrin {

class EditScope;

// Value copies of names and personal facts, in the order they were copied,
// each owned by the reference person. The same stored record may be copied
// twice; each copy is a record of its own. Addresses stay valid until the
// copy is removed.
class MergedData
{
  public:
    explicit MergedData(RecordId referenceId = 0) : reference_(referenceId) {}

    RecordId Reference() const { return reference_; }
    // Empties both lists and gives them to another reference.
    void Reset(RecordId referenceId);

    // Appends a copy of a store record (or of another copy) with the owner
    // set to the reference. Null without a reference.
    GenName* Add(const GenName& name);
    GenFact* Add(const GenFact& fact);
    // Puts an edited record in the place of a copy, owned as Add owns it.
    void Replace(const GenName* copy, GenName edited);
    void Replace(const GenFact* copy, GenFact edited);
    void Remove(const GenName* name);
    void Remove(const GenFact* fact);
    void RemoveAllNames() { names_.clear(); }
    void RemoveAllFacts() { facts_.clear(); }

    const std::list<GenName>& Names() const { return names_; }
    const std::list<GenFact>& Facts() const { return facts_; }
    bool Empty() const { return names_.empty() && facts_.empty(); }

  private:
    void Own(GenName& name) const;
    void Own(GenFact& fact) const;
    template <class R> R* AddCopy(std::list<R>& list, const R& record);
    template <class R> void ReplaceCopy(std::list<R>& list, const R* copy, R edited);

    RecordId reference_;
    std::list<GenName> names_;
    std::list<GenFact> facts_;
};

struct MergeOptions
{
    // Keep the note and source ids of the merged names and facts; cleared
    // otherwise.
    bool CopyEvidence = true;
    RecordId Secondary = 0; // 0 for none
    bool DeleteSecondary = false;
};

enum class MergeStatus {
    Merged,
    NothingToMerge, // no reference, or nothing in the merged section
    SamePerson,     // the secondary is the reference itself
    Failed,         // memory ran out: the scope was abandoned
};

struct MergeResult
{
    MergeStatus Status = MergeStatus::NothingToMerge;
    // The reference's name as it was before the merge (option word 10).
    std::string ReferenceName;
    bool SecondaryDeleted = false;
    size_t FamiliesMoved = 0;
    size_t ChildLinksMoved = 0;
    size_t AttachmentsMoved = 0;
    size_t ChildLinksDropped = 0;
};

// The name used when the merged section held no name.
inline constexpr std::string_view UnnamedMergeSurname = "UNNAMED MERGE";

// What deleting the secondary will still remove.
struct SecondaryRemovals
{
    size_t Names = 0;
    size_t Facts = 0;
    // Links that would make the reference a child of one family twice.
    size_t DuplicateChildLinks = 0;
};
SecondaryRemovals CountSecondaryRemovals(const RecordStore& store, RecordId referenceId,
                                         RecordId secondaryId);

// Replaces the reference's names and personal facts by the merged ones and,
// when asked, folds the secondary into the reference and deletes it. Every
// change goes through the scope; nothing changes unless Status is Merged.
MergeResult MergePeople(EditScope& scope, RecordId referenceId, const MergedData& merged,
                        const MergeOptions& options);

} // namespace kestrin
