#include "maintenance/living.h"

#include "model/clock.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/fact_types.h"
#include "model/family_lists.h"
#include "model/progress.h"
#include "model/vital_dates.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

namespace kestrin {

namespace {

// The progress text is formatted every this many people: a million texts
// would cost more than the rules themselves, and nobody reads them that fast.
constexpr size_t ProgressTextStep = 256;

bool SameWord(std::string_view typeName, std::string_view word)
{
    return ToLowerText(typeName) == ToLowerText(Trim(word));
}

// The rules of one run: the dates are looked up in maps made once, the
// relatives through the store's indexes.
class LivingRules
{
  public:
    LivingRules(const RecordStore& store, LivingMode mode, const LivingLimits& limits,
                const LivingOptions& options, const Clock& clock)
        : store_(store), mode_(mode), limits_(limits), options_(options)
    {
        today_.StartDate = clock.Today();
        today_.UpdateSortValue();
        BuildBirthDeathMaps(store.PersonalFacts, birthDates_, deathDates_);
        BuildUnionDateMaps(store.FamilyFacts, unionStarts_, unionEnds_);
        depths_ = DescendantDepths(store, limits.DescGenerations + 1);
        alive_ = GetGeneralStr("STR_ALIVE");
        living_ = GetGeneralStr("STR_LIVING");
        dead_ = GetGeneralStr("STR_DEAD");
        deceased_ = GetGeneralStr("STR_DECEASED");
    }

    // True when the person carries the mark.
    bool MarkPresumedDead(const GenPerson& person)
    {
        const bool privatise = mode_ == LivingMode::Privatise;
        const RecordId id = person.ID;
        // 1. Private people stay private.
        if (privatise && options_.KeepPrivate && person.IsPrivate)
            return true;
        // 2. A death is recorded: a dated death, or any fact of the death
        // group with or without a date.
        if (HasRecordedDeath(id))
            return privatise;
        // 3. and 4. User-defined facts; "Alive" outweighs "Dead".
        if ((!privatise || options_.HonorLive) && HasUserFact(id, alive_, living_))
            return false;
        if ((!privatise || options_.HonorDead) && HasUserFact(id, dead_, deceased_))
            return privatise;
        const int b = limits_.BirthYears;
        // 5. The person's own birth.
        if (YearsSince(birthDates_, id) >= b)
            return true;
        // 6. Partners' births, then union starts, then union ends.
        const auto families = store_.FamiliesOfPartner(id);
        for (const GenFamily* family : families) {
            const RecordId other = family->PrimeID == id ? family->PartnerID : family->PrimeID;
            if (other != 0 && other != id && YearsSince(birthDates_, other) >= b)
                return true;
        }
        for (const GenFamily* family : families) {
            if (YearsSince(unionStarts_, family->ID) >= limits_.UnionYears)
                return true;
        }
        for (const GenFamily* family : families) {
            if (YearsSince(unionEnds_, family->ID) >= limits_.UnionYears)
                return true;
        }
        // 7. Birth parents.
        const BirthParents parents = GetBirthParents(store_, id);
        for (const GenPerson* parent : {parents.Father, parents.Mother}) {
            if (parent == nullptr)
                continue;
            if (YearsSince(birthDates_, parent->ID) >= b + 40 ||
                YearsSince(deathDates_, parent->ID) >= b)
                return true;
        }
        // 8. Children.
        ListChildLinksOfParent(store_, &childLinks_, id, true);
        for (const GenChild* link : childLinks_) {
            if (YearsSince(birthDates_, link->PersonID) >= b - 10)
                return true;
        }
        // 9. Siblings, half siblings too.
        ListSiblings(store_, siblings_, id, true);
        for (const GenPerson* sibling : siblings_) {
            if (YearsSince(birthDates_, sibling->ID) >= b + 40)
                return true;
        }
        // 10. Descendants.
        return id < depths_.size() && depths_[id] >= limits_.DescGenerations;
    }

  private:
    // Whole years from the owner's date to today; -1 when there is no date
    // or no age can be worked out from it.
    int YearsSince(const DateMap& dates, RecordId owner) const
    {
        const auto it = dates.find(owner);
        if (it == dates.end() || !it->second.IsSet())
            return -1;
        const DateAge age = CalcAgeInYears(it->second, today_, true);
        return age.Grade == DateAge::NoAge ? -1 : age.Years;
    }

    bool HasRecordedDeath(RecordId id) const
    {
        const auto death = deathDates_.find(id);
        if (death != deathDates_.end() && death->second.IsSet())
            return true;
        for (const auto& [key, fact] : store_.PersonalFacts.Range(id)) {
            if (DeathFactTypes.contains(fact.Type))
                return true;
        }
        return false;
    }

    // The first user-defined fact in stored order named either word.
    bool HasUserFact(RecordId id, std::string_view first, std::string_view second) const
    {
        for (const auto& [key, fact] : store_.PersonalFacts.Range(id)) {
            if (fact.Type != codes::PersonalUserDefined)
                continue;
            const std::string name = fact.GetUserType();
            if (!name.empty() && (SameWord(name, first) || SameWord(name, second)))
                return true;
        }
        return false;
    }

    const RecordStore& store_;
    LivingMode mode_;
    LivingLimits limits_;
    LivingOptions options_;
    GenDate today_;
    DateMap birthDates_;
    DateMap deathDates_;
    DateMap unionStarts_;
    DateMap unionEnds_;
    std::vector<uint8_t> depths_;
    std::string alive_;
    std::string living_;
    std::string dead_;
    std::string deceased_;
    ChildLinkList childLinks_;
    PersonList siblings_;
};

// The person's birth children as the descendant walk finds them: through
// the families in which the person is a partner, links that name the person
// as a birth parent, children that exist.
template <class Visit> void ForEachWalkChild(const RecordStore& store, RecordId id, Visit visit)
{
    for (const GenChild* link : store.LinksOfParent(id)) {
        if (!HasBirthParent(link, id))
            continue;
        const GenFamily* family = store.Families.Find(link->FamilyID);
        if (family == nullptr || (family->PrimeID != id && family->PartnerID != id))
            continue;
        if (store.People.Contains(link->PersonID))
            visit(link->PersonID);
    }
}

} // namespace

std::vector<uint8_t> DescendantDepths(const RecordStore& store, int cap)
{
    const RecordId maxId = store.People.MaxId();
    std::vector<uint8_t> depth(static_cast<size_t>(maxId) + 1, 0);
    if (cap <= 0)
        return depth;
    enum : uint8_t { Unseen, OnLine, Done };
    std::vector<uint8_t> state(depth.size(), Unseen);
    struct Frame
    {
        RecordId Id;
        std::vector<RecordId> Children;
        size_t Next = 0;
        int Best = 0;
    };
    std::vector<Frame> stack;
    auto open = [&](RecordId id) {
        Frame frame{id, {}, 0, 0};
        ForEachWalkChild(store, id, [&frame](RecordId child) { frame.Children.push_back(child); });
        state[id] = OnLine;
        stack.push_back(std::move(frame));
    };
    for (const auto& [rootId, person] : store.People) {
        if (state[rootId] != Unseen)
            continue;
        open(rootId);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.Next < top.Children.size()) {
                const RecordId child = top.Children[top.Next++];
                if (state[child] == Done)
                    top.Best = std::max(top.Best, 1 + depth[child]);
                else if (state[child] == Unseen)
                    open(child);
                // A child on the line being walked is his own ancestor: the
                // walk does not list him there again.
                continue;
            }
            const RecordId id = top.Id;
            depth[id] = static_cast<uint8_t>(std::min(top.Best, cap));
            state[id] = Done;
            stack.pop_back();
            if (!stack.empty())
                stack.back().Best = std::max(stack.back().Best, 1 + int(depth[id]));
        }
    }
    return depth;
}

LivingClassification ClassifyPeople(const RecordStore& store, LivingMode mode,
                                    const LivingLimits& limits, const LivingOptions& options,
                                    Progress& progress, const Clock& clock)
{
    LivingClassification result;
    result.Marks.assign(static_cast<size_t>(store.People.MaxId()) + 1, 0);
    LivingRules rules(store, mode, limits, options, clock);
    const size_t total = store.People.size();
    const bool privatise = mode == LivingMode::Privatise;
    const bool shown = total > LivingProgressThreshold;
    const int count = static_cast<int>(std::min<size_t>(total, INT32_MAX));
    std::optional<ProgressRun> run;
    if (shown)
        run.emplace(
            progress,
            FormatStr(TextTable::Msg, privatise ? "MSG_LIVINGBASIC" : "MSG_DEADBASIC", count),
            count, true);
    size_t visited = 0;
    for (const auto& [id, person] : store.People) {
        if (shown) {
            if (visited % ProgressTextStep == 0) {
                progress.SetPosition(static_cast<int>(visited));
                progress.SetText(FormatStr(TextTable::Msg,
                                           privatise ? "MSG_LIVINGPRGRS" : "MSG_DEADPRGRS",
                                           static_cast<int>(visited), count));
            }
            if (progress.Aborted()) {
                result.Complete = false;
                break;
            }
        }
        result.Marks[id] = rules.MarkPresumedDead(person) ? 1 : 0;
        ++visited;
    }
    return result;
}

int PrivatiseSelected(EditScope& scope, std::span<const RecordId> people)
{
    int count = 0;
    for (const RecordId id : people) {
        const GenPerson* person = scope.Store().People.Find(id);
        if (person == nullptr)
            continue;
        if (!person->IsPrivate)
            scope.Edit(*person).IsPrivate = true;
        ++count;
    }
    return count;
}

int ClearAllPrivacy(EditScope& scope)
{
    int count = 0;
    for (const auto& [id, person] : scope.Store().People) {
        if (!person.IsPrivate)
            continue;
        scope.Edit(person).IsPrivate = false;
        ++count;
    }
    return count;
}

int TagDeceased(EditScope& scope, std::span<const RecordId> people)
{
    const std::string deceased = GetGeneralStr("STR_DECEASED");
    int count = 0;
    for (const RecordId id : people) {
        if (!scope.Store().People.Contains(id))
            continue;
        GenFact* fact = NewFact(scope.Store().PersonalFacts, id, false);
        if (fact == nullptr)
            throw std::bad_alloc();
        fact->Type = codes::PersonalUserDefined;
        fact->Surety = 1;
        fact->Flags = 0;
        fact->Detail = fact->BuildUserTypeDetail(deceased);
        ++count;
    }
    return count;
}

} // namespace kestrin
