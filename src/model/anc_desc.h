#pragma once

// The ancestor and descendant walks: lists of a person's ancestors (birth
// parents upwards) and descendants (birth children downwards, with each
// descendant's partners), and the questions answered from them.
//
// A walk polls for an abort after every entry it lists: the Progress it was
// given, and the program-wide AnimationAborted flag that the working
// animation's Abort button raises. Walks only read the store and keep their
// state (depth, abort, clock) to themselves, so a walk may start another
// from its progress calls. It stops by itself after
// AncDescTimeLimitMs of the clock it is given, and tells the user through the
// messages it is given. A walk that stopped early hands
// back an empty list whose Status says why, so that no caller mistakes a
// cut-short list for a complete answer.

#include "model/progress.h"
#include "model/record_store.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace kestrin {

class Clock;
class MessageSink;

// One entry of an ancestor or descendant list.
struct AncDesc
{
    // Ancestors: 1 parent, 2 grandparent ... (0 only for a base person that a
    // caller put in front). Descendants: 0 the base person, 1 child, ...;
    // a partner entry has the generation of the descendant it belongs to.
    int32_t Generation = 0;
    // Ancestors: the path code, one bit per step up, first step most
    // significant, 1 father and 0 mother. Descendants: 1 for a partner
    // entry, 0 otherwise.
    int32_t Number = 0;
    // Belongs to the store. Never null among ancestors; a partner entry is
    // null when the family has no other partner.
    const GenPerson* Person = nullptr;

    friend bool operator==(const AncDesc&, const AncDesc&) = default;
};

// How a walk ended.
enum class WalkStatus {
    Complete,
    Aborted,  // the user pressed Abort
    TimedOut, // the time limit ran out
};

// A walk's list with how the walk ended. Ancestor lists are in walk order
// (depth first, father's line before mother's). Descendant lists hold the
// reverse of the walk order, the base person last, so their consumers read
// them from the back.
class ANCDESCLIST
{
  public:
    using Entries = std::deque<AncDesc>;

    Entries Items;
    WalkStatus Status = WalkStatus::Complete;
    // The deepest level the walk reached: for an ancestor walk the deepest
    // listed generation plus 1 (1 when none), at most the limit and 26; for
    // a descendant walk the deepest listed generation.
    int32_t Depth = 0;

    bool IsComplete() const { return Status == WalkStatus::Complete; }
    bool empty() const { return Items.empty(); }
    size_t size() const { return Items.size(); }
    Entries::iterator begin() { return Items.begin(); }
    Entries::iterator end() { return Items.end(); }
    Entries::const_iterator begin() const { return Items.begin(); }
    Entries::const_iterator end() const { return Items.end(); }
    const AncDesc& operator[](size_t i) const { return Items[i]; }
    AncDesc& operator[](size_t i) { return Items[i]; }
};
using AncDescListPtr = std::unique_ptr<ANCDESCLIST>;

// The ancestor walk never lists more generations than this, whatever the
// caller asks for.
inline constexpr int32_t MaxAncestorGenerations = 26;
// A walk stops by itself after this long (three minutes).
inline constexpr int64_t AncDescTimeLimitMs = 180000;

// Answers of IsAncestorOrDescendant.
inline constexpr int32_t AncDescNo = 0;
inline constexpr int32_t AncDescYes = 1;
inline constexpr int32_t AncDescNoList = -1;
// The walk was aborted or timed out before the person was found: callers
// that guard against a loop must not take this for "no".
inline constexpr int32_t AncDescUnknown = -2;

// Kinds of IsAncestorOrDescendant.
inline constexpr int AncestorKind = 1;
inline constexpr int DescendantKind = 2;

// The person's ancestors of generations 1 to min(limit, 26). A null person or
// a limit below 1 gives an empty list. After an abort or a time-out the list
// is empty and its Status says which.
AncDescListPtr GetAncestorList(const RecordStore& store, const GenPerson* person, int32_t limit,
                               Progress& progress, const Clock& clock, MessageSink& messages);
AncDescListPtr GetAncestorList(const RecordStore& store, const GenPerson* person, int32_t limit,
                               const Clock& clock, MessageSink& messages);

// The person (generation 0), the descendants down to the limit and their
// partner entries. Limit 0 lists the person and his or her partners. A
// person met again below himself (cyclic data) is not listed there again.
AncDescListPtr GetDescendantList(const RecordStore& store, const GenPerson* person, int32_t limit,
                                 Progress& progress, const Clock& clock, MessageSink& messages);
AncDescListPtr GetDescendantList(const RecordStore& store, const GenPerson* person, int32_t limit,
                                 const Clock& clock, MessageSink& messages);

// Stores a copy of the entry at the front of the list when atFront is 1, at
// the back otherwise. False for a null list.
bool AddAncDesc(ANCDESCLIST* list, const AncDesc& entry, int atFront);

// Deletes the list and its entries; a null list is ignored.
void FreeAncDescList(AncDescListPtr& list);

// The person of the first entry from position towards the back of the list
// (position included) that is a descendant (Number 0) of the generation;
// null when there is none. From a partner entry with its own generation this
// is the descendant whose partner it is.
const GenPerson* FindDescendantEntry(const ANCDESCLIST& list, size_t position, int32_t generation);

// Kind 1: whether other is among person's ancestors; kind 2: among person's
// descendants (person counts as his own descendant). Walks to generation 26.
// AncDescYes, AncDescNo (also for a null person or another kind),
// AncDescNoList, or AncDescUnknown when the walk stopped early without
// finding the other person.
int32_t IsAncestorOrDescendant(const RecordStore& store, const GenPerson* person,
                               const GenPerson* other, int kind, Progress& progress,
                               const Clock& clock, MessageSink& messages);
int32_t IsAncestorOrDescendant(const RecordStore& store, const GenPerson* person,
                               const GenPerson* other, int kind, const Clock& clock,
                               MessageSink& messages);

// The Depth of the walk that finished last (walks may run inside walks:
// each keeps its own state, and this is only what the last one found).
int32_t AncDescDepth();

// The program-wide abort flag of the working animation. Its Abort button
// sets it; every walk clears it when it starts and sets it when it is
// aborted or runs out of time, so the code around a walk can test it after.
bool AnimationAborted();
void SetAnimationAborted(bool aborted);

} // namespace kestrin
