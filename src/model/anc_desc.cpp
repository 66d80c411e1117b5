#include "model/anc_desc.h"

#include "model/access.h"
#include "model/clock.h"
#include "model/family_lists.h"
#include "model/message_box.h"
#include "text/text_tables.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace kestrin {

namespace {

struct WalkState
{
    int32_t Depth = 0;
    bool AnimationAborted = false;
};

WalkState& State()
{
    static WalkState state;
    return state;
}

NullProgress& QuietProgress()
{
    static NullProgress progress;
    return progress;
}

// The per-entry housekeeping of a running walk: lets the windows breathe,
// then tells whether the walk may go on.
class WalkControl
{
  public:
    explicit WalkControl(Progress& progress) : progress(progress), startMs(ProgramClock().TickMs())
    {
        State().Depth = 0;
        State().AnimationAborted = false;
        ProcessPendingEvents();
    }

    WalkStatus Status() const { return status; }

    // False once the walk has to stop.
    bool Poll()
    {
        if (status != WalkStatus::Complete)
            return false;
        ProcessPendingEvents();
        if (progress.Aborted())
            State().AnimationAborted = true;
        if (State().AnimationAborted) {
            status = WalkStatus::Aborted;
            return false;
        }
        if (ProgramClock().TickMs() - startMs >= AncDescTimeLimitMs) {
            status = WalkStatus::TimedOut;
            State().AnimationAborted = true;
            ShowMessageBox(GetMsgStr("MSG_ANCDESC_TIMOUT"), MkError);
            return false;
        }
        return true;
    }

    static void RaiseDepth(int32_t level) { State().Depth = std::max(State().Depth, level); }

  private:
    Progress& progress;
    int64_t startMs;
    WalkStatus status = WalkStatus::Complete;
};

// Lists the ancestors in pre-order (a parent, then that parent's father's
// line, then the mother's) with an explicit stack. A person who turns up
// among his own ancestors (a loop in imported data) is left out there, so a
// loop cannot multiply the list up to the generation cap.
void WalkAncestors(RecordStore& store, GenPerson* person, int32_t limit, WalkControl& control,
                   ANCDESCLIST& list)
{
    const int32_t maxLevel = std::min(limit, MaxAncestorGenerations);
    if (person == nullptr || maxLevel < 1)
        return;

    struct Pending
    {
        int32_t Generation;
        int32_t Code;
        GenPerson* Person;
    };
    std::vector<Pending> stack;
    // path[g] is the person at generation g on the line being walked.
    std::vector<RecordId> path{person->ID};

    // Visiting the person listed at generation g happens at level g + 1.
    auto visit = [&](int32_t generation, int32_t code, const GenPerson& visited) {
        const int32_t level = generation + 1;
        if (level > maxLevel)
            return;
        WalkControl::RaiseDepth(level);
        const BirthParents parents = GetBirthParents(store, visited.ID);
        // The father goes on top so that his line is walked first.
        if (parents.Mother != nullptr)
            stack.push_back({level, code * 2, parents.Mother});
        if (parents.Father != nullptr)
            stack.push_back({level, code * 2 + 1, parents.Father});
    };

    visit(0, 0, *person);
    while (!stack.empty()) {
        const Pending item = stack.back();
        stack.pop_back();
        path.resize(static_cast<size_t>(item.Generation));
        if (std::find(path.begin(), path.end(), item.Person->ID) != path.end())
            continue;
        list.Items.push_back({item.Generation, item.Code, item.Person});
        if (!control.Poll())
            return;
        path.push_back(item.Person->ID);
        visit(item.Generation, item.Code, *item.Person);
    }
}

// Lists the descendants in walk order with an explicit stack: a person, then
// for each of his families by union date the partner entry and each birth
// child's subtree in child order. The list is reversed afterwards by the
// caller. A person already on the line being walked (his own ancestor in
// cyclic data) is not listed or walked again.
void WalkDescendants(RecordStore& store, GenPerson* person, int32_t limit, WalkControl& control,
                     ANCDESCLIST& list)
{
    if (person == nullptr || limit < 0)
        return;

    struct Pending
    {
        int32_t Generation;
        GenPerson* Person;
        bool Partner;
    };
    std::vector<Pending> stack{{0, person, false}};
    std::vector<RecordId> path;
    std::unordered_set<RecordId> onPath;
    std::vector<Pending> familyItems;
    FamilyList families;
    ChildInfoList children;

    while (!stack.empty()) {
        const Pending item = stack.back();
        stack.pop_back();
        if (item.Partner) {
            list.Items.push_back({item.Generation, 1, item.Person});
            if (!control.Poll())
                return;
            continue;
        }

        while (path.size() > static_cast<size_t>(item.Generation)) {
            onPath.erase(path.back());
            path.pop_back();
        }
        if (onPath.contains(item.Person->ID))
            continue;
        path.push_back(item.Person->ID);
        onPath.insert(item.Person->ID);

        WalkControl::RaiseDepth(item.Generation);
        list.Items.push_back({item.Generation, 0, item.Person});
        if (!control.Poll())
            return;

        // Collect this person's partner entries and children in walk order,
        // then push them reversed so that the first comes off the stack first.
        const RecordId id = item.Person->ID;
        familyItems.clear();
        families.clear();
        ListFamiliesOfPartnerSorted(store, families, id, true);
        for (GenFamily* family : families) {
            if (family == nullptr)
                continue;
            RecordId otherId = 0;
            if (family->PrimeID == id)
                otherId = family->PartnerID;
            else if (family->PartnerID == id)
                otherId = family->PrimeID;
            else
                continue;
            familyItems.push_back({item.Generation, FindPersonById(store.People, otherId), true});
            children.clear();
            ListFamilyChildrenFiltered(store, children, family->ID, ChildSortByOrdinal, id);
            if (item.Generation >= limit)
                continue;
            for (const ChildInfo& child : children) {
                if (child.Person != nullptr)
                    familyItems.push_back({item.Generation + 1, child.Person, false});
            }
        }
        stack.insert(stack.end(), familyItems.rbegin(), familyItems.rend());
    }
}

void FinishWalk(const WalkControl& control, ANCDESCLIST& list)
{
    list.Status = control.Status();
    if (!list.IsComplete())
        list.Items.clear();
}

} // namespace

AncDescListPtr GetAncestorList(RecordStore& store, GenPerson* person, int32_t limit,
                               Progress& progress)
{
    auto list = std::make_unique<ANCDESCLIST>();
    WalkControl control(progress);
    WalkAncestors(store, person, limit, control, *list);
    FinishWalk(control, *list);
    return list;
}

AncDescListPtr GetAncestorList(RecordStore& store, GenPerson* person, int32_t limit)
{
    return GetAncestorList(store, person, limit, QuietProgress());
}

AncDescListPtr GetDescendantList(RecordStore& store, GenPerson* person, int32_t limit,
                                 Progress& progress)
{
    auto list = std::make_unique<ANCDESCLIST>();
    WalkControl control(progress);
    WalkDescendants(store, person, limit, control, *list);
    std::reverse(list->Items.begin(), list->Items.end());
    FinishWalk(control, *list);
    return list;
}

AncDescListPtr GetDescendantList(RecordStore& store, GenPerson* person, int32_t limit)
{
    return GetDescendantList(store, person, limit, QuietProgress());
}

bool AddAncDesc(ANCDESCLIST* list, const AncDesc& entry, int atFront)
{
    if (list == nullptr)
        return false;
    if (atFront == 1)
        list->Items.push_front(entry);
    else
        list->Items.push_back(entry);
    return true;
}

void FreeAncDescList(AncDescListPtr& list)
{
    list.reset();
}

GenPerson* FindDescendantEntry(const ANCDESCLIST& list, size_t position, int32_t generation)
{
    for (size_t i = position; i < list.size(); ++i) {
        const AncDesc& entry = list[i];
        if (entry.Number == 0 && entry.Generation == generation)
            return entry.Person;
    }
    return nullptr;
}

int32_t IsAncestorOrDescendant(RecordStore& store, const GenPerson* person, const GenPerson* other,
                               int kind, Progress& progress)
{
    if (person == nullptr || other == nullptr || (kind != AncestorKind && kind != DescendantKind))
        return AncDescNo;

    // The walk's own list is searched even when the walk stopped early: what
    // it found is certain, only a miss is not.
    ANCDESCLIST list;
    WalkControl control(progress);
    GenPerson* start = FindPersonById(store.People, person->ID);
    if (kind == AncestorKind)
        WalkAncestors(store, start, MaxAncestorGenerations, control, list);
    else
        WalkDescendants(store, start, MaxAncestorGenerations, control, list);

    // A descendant who married another descendant can be met as a partner
    // before (or after) being met as a descendant; being a descendant is
    // what counts.
    for (const AncDesc& entry : list) {
        if (entry.Person != nullptr && entry.Person->ID == other->ID &&
            (kind == AncestorKind || entry.Number == 0))
            return AncDescYes;
    }
    return control.Status() == WalkStatus::Complete ? AncDescNo : AncDescUnknown;
}

int32_t IsAncestorOrDescendant(RecordStore& store, const GenPerson* person, const GenPerson* other,
                               int kind)
{
    return IsAncestorOrDescendant(store, person, other, kind, QuietProgress());
}

int32_t AncDescDepth()
{
    return State().Depth;
}

bool AnimationAborted()
{
    return State().AnimationAborted;
}

void SetAnimationAborted(bool aborted)
{
    State().AnimationAborted = aborted;
}

} // namespace kestrin
