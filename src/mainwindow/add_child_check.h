#pragma once

// Adding a child to a family, as the steps the family page's Add button
// takes one after the other: the new link for the chosen person, the
// refusals and questions before the link is made, and, with strict checks,
// whether the child is an ancestor or a descendant of either parent. The
// window shows the messages and the working window between the steps; the
// store is not changed here.

#include "model/database.h"
#include "model/family_lists.h"

#include <functional>
#include <string>

namespace kestrin {

// Whether other is among person's descendants (person counts as his own),
// as IsAncestorOrDescendant with DescendantKind answers it for a walk that
// runs to the end: a chain of at most 26 birth links from person down to
// other, each through a family in which the parent is a partner. It walks
// up from other instead of listing every descendant of person, which for
// the founders of a large database is most of it.
bool IsDescendantByBirthLinks(const RecordStore& store, RecordId person, RecordId other);

// What a step decided: go on, refuse with an error, or ask whether to go on.
struct ChildVerdict
{
    enum Kind { Pass, Refuse, Ask };
    Kind Verdict = Pass;
    std::string Message; // for Refuse and Ask
};

// Above this many people the strict checks show the working window.
inline constexpr size_t WorkingWindowThreshold = 500;

class AddChildCheck
{
  public:
    // The link for the child: birth relations to each parent the family
    // has, unknown to a missing parent, and unknown to both when the child
    // already has birth parents; ordered after the existing children.
    AddChildCheck(Database& db, RecordId familyId, RecordId childId);

    GenChild& Link() { return link_; }
    const std::string& ChildName() const { return childName_; }

    // The child is a parent of the family, already one of its children, or
    // of implausible age for the parents (asked).
    ChildVerdict BeforeWalks(const ChildInfoList& children) const;

    bool NeedsWorkingWindow() const;

    // The walks of the strict checks, each pair with between() called
    // before and after each walk (the window processes its events there).
    // An ancestor refuses; a descendant is asked. A walk that stopped early
    // ("Bypass Check" or the time limit) leaves the walks after it unrun.
    ChildVerdict AncestorWalks(const std::function<void()>& between);
    ChildVerdict DescendantWalks(const std::function<void()>& between);
    // Asked when a walk stopped before it could answer: the child may yet
    // be related to the parents.
    ChildVerdict UnfinishedWalks() const;
    int WalksRun() const { return walksRun_; }

  private:
    int32_t Walk(const GenPerson* parent, int kind, const std::function<void()>& between);
    int32_t DescendantTest(RecordId parentId, const std::function<void()>& between);
    std::string ParentName(RecordId personId) const;

    Database& db_;
    GenChild link_;
    RecordId primeId_ = 0;
    RecordId partnerId_ = 0;
    std::string childName_;
    int walksRun_ = 0;
    bool stopped_ = false; // a walk was bypassed or timed out
    bool unknown_ = false; // a walk could not answer
};

} // namespace kestrin
