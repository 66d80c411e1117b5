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

// What the program as a whole knows about walks: the working animation's
// abort flag, how many walks are running (a walk started from another's
// progress call must not clear an abort meant for the outer one), and the
// depth the last finished walk reached. Everything else a walk needs lives
// in its WalkControl.
struct ProgramWalks
{
    bool AnimationAborted = false;
    int Running = 0;
    int32_t LastDepth = 0;
};

ProgramWalks& Walks()
{
    static ProgramWalks walks;
    return walks;
}

NullProgress& QuietProgress()
{
    static NullProgress progress;
    return progress;
}

// One running walk: its clock, depth and how it ended. It lets the windows
// breathe after every entry, then tells whether the walk may go on.
class WalkControl
{
  public:
    WalkControl(Progress& progress, const Clock& clock, MessageSink& messages)
        : progress(progress), clock(clock), messages(messages), startMs(clock.TickMs())
    {
        if (Walks().Running++ == 0)
            Walks().AnimationAborted = false;
        ProcessPendingEvents();
    }
    ~WalkControl()
    {
        --Walks().Running;
        Walks().LastDepth = depth;
    }
    WalkControl(const WalkControl&) = delete;
    WalkControl& operator=(const WalkControl&) = delete;

    WalkStatus Status() const { return status; }
    int32_t Depth() const { return depth; }

    // False once the walk has to stop.
    bool Poll()
    {
        if (status != WalkStatus::Complete)
            return false;
        ProcessPendingEvents();
        if (progress.Aborted())
            Walks().AnimationAborted = true;
        if (Walks().AnimationAborted) {
            status = WalkStatus::Aborted;
            return false;
        }
        if (clock.TickMs() - startMs >= AncDescTimeLimitMs) {
            status = WalkStatus::TimedOut;
            Walks().AnimationAborted = true;
            messages.ShowMessageBox(GetMsgStr("MSG_ANCDESC_TIMOUT"), MkError);
            return false;
        }
        return true;
    }

    void RaiseDepth(int32_t level) { depth = std::max(depth, level); }

  private:
    Progress& progress;
    const Clock& clock;
    MessageSink& messages;
    int64_t startMs;
    WalkStatus status = WalkStatus::Complete;
    int32_t depth = 0;
};

// Lists the ancestors in pre-order (a parent, then that parent's father's
// line, then the mother's) with an explicit stack. A person who turns up
// among his own ancestors (a loop in imported data) is left out there, so a
// loop cannot multiply the list up to the generation cap.
void WalkAncestors(const RecordStore& store, const GenPerson* person, int32_t limit,
                   WalkControl& control, ANCDESCLIST& list)
{
    const int32_t maxLevel = std::min(limit, MaxAncestorGenerations);
    if (person == nullptr || maxLevel < 1)
        return;

    struct Pending
    {
        int32_t Generation;
        int32_t Code;
        const GenPerson* Person;
    };
    std::vector<Pending> stack;
    // path[g] is the person at generation g on the line being walked.
    std::vector<RecordId> path{person->ID};

    // Visiting the person listed at generation g happens at level g + 1.
    auto visit = [&](int32_t generation, int32_t code, const GenPerson& visited) {
        const int32_t level = generation + 1;
        if (level > maxLevel)
            return;
        control.RaiseDepth(level);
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
void WalkDescendants(const RecordStore& store, const GenPerson* person, int32_t limit,
                     WalkControl& control, ANCDESCLIST& list)
{
    if (person == nullptr || limit < 0)
        return;

    struct Pending
    {
        int32_t Generation;
        const GenPerson* Person;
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

        control.RaiseDepth(item.Generation);
        list.Items.push_back({item.Generation, 0, item.Person});
        if (!control.Poll())
            return;

        // Collect this person's partner entries and children in walk order,
        // then push them reversed so that the first comes off the stack first.
        const RecordId id = item.Person->ID;
        familyItems.clear();
        families.clear();
        ListFamiliesOfPartnerSorted(store, families, id, true);
        for (const GenFamily* family : families) {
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
    list.Depth = control.Depth();
    if (!list.IsComplete())
        list.Items.clear();
}

} // namespace

AncDescListPtr GetAncestorList(const RecordStore& store, const GenPerson* person, int32_t limit,
                               Progress& progress, const Clock& clock, MessageSink& messages)
{
    auto list = std::make_unique<ANCDESCLIST>();
    WalkControl control(progress, clock, messages);
    WalkAncestors(store, person, limit, control, *list);
    FinishWalk(control, *list);
    return list;
}

AncDescListPtr GetAncestorList(const RecordStore& store, const GenPerson* person, int32_t limit,
                               const Clock& clock, MessageSink& messages)
{
    return GetAncestorList(store, person, limit, QuietProgress(), clock, messages);
}

AncDescListPtr GetDescendantList(const RecordStore& store, const GenPerson* person, int32_t limit,
                                 Progress& progress, const Clock& clock, MessageSink& messages)
{
    auto list = std::make_unique<ANCDESCLIST>();
    WalkControl control(progress, clock, messages);
    WalkDescendants(store, person, limit, control, *list);
    std::reverse(list->Items.begin(), list->Items.end());
    FinishWalk(control, *list);
    return list;
}

AncDescListPtr GetDescendantList(const RecordStore& store, const GenPerson* person, int32_t limit,
                                 const Clock& clock, MessageSink& messages)
{
    return GetDescendantList(store, person, limit, QuietProgress(), clock, messages);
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

const GenPerson* FindDescendantEntry(const ANCDESCLIST& list, size_t position, int32_t generation)
{
    for (size_t i = position; i < list.size(); ++i) {
        const AncDesc& entry = list[i];
        if (entry.Number == 0 && entry.Generation == generation)
            return entry.Person;
    }
    return nullptr;
}

int32_t IsAncestorOrDescendant(const RecordStore& store, const GenPerson* person,
                               const GenPerson* other, int kind, Progress& progress,
                               const Clock& clock, MessageSink& messages)
{
    if (person == nullptr || other == nullptr || (kind != AncestorKind && kind != DescendantKind))
        return AncDescNo;

    // The walk's own list is searched even when the walk stopped early: what
    // it found is certain, only a miss is not.
    ANCDESCLIST list;
    WalkControl control(progress, clock, messages);
    const GenPerson* start = FindPersonById(store.People, person->ID);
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

int32_t IsAncestorOrDescendant(const RecordStore& store, const GenPerson* person,
                               const GenPerson* other, int kind, const Clock& clock,
                               MessageSink& messages)
{
    return IsAncestorOrDescendant(store, person, other, kind, QuietProgress(), clock, messages);
}

int32_t AncDescDepth()
{
    return Walks().LastDepth;
}

bool AnimationAborted()
{
    return Walks().AnimationAborted;
}

void SetAnimationAborted(bool aborted)
{
    Walks().AnimationAborted = aborted;
}

} // namespace kestrin
