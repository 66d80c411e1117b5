#include "maintenance/living.h"

#include "model/clock.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/fact_types.h"
#include "model/family_lists.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/vital_dates.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>

namespace kestrin {

namespace {

// The progress text is formatted every this many people: a million texts
// would cost more than the rules themselves, and nobody reads them that fast.
constexpr size_t ProgressTextStep = 256;

// Whole years from a date to today; -1 when there is no date or no age
// can be worked out from it.
int16_t YearsSince(const GenDate& date, const GenDate& today)
{
    if (!date.IsSet())
        return -1;
    const DateAge age = CalcAgeInYears(date, today, true);
    if (age.Grade == DateAge::NoAge)
        return -1;
    return static_cast<int16_t>(std::clamp(age.Years, 0, 32767));
}

// The rules of one run: the dates are read once, the relatives come
// from the store's indexes.
class LivingRules
{
  public:
    LivingRules(const RecordStore& store, LivingMode mode, const LivingLimits& limits,
                const LivingOptions& options, const Clock& clock)
        : store_(store), mode_(mode), limits_(limits), options_(options)
    {
        GenDate today;
        today.StartDate = clock.Today();
        today.UpdateSortValue();
        // The dates the birth, death and union date maps would hold, handed
        // over owner by owner: a million map nodes cost more to make and
        // free than the rules that read them. Each is turned into years
        // once, so that each rule is an array look-up.
        const RecordId people = store.People.MaxId();
        const RecordId families = store.Families.MaxId();
        birthYears_.assign(static_cast<size_t>(people) + 1, -1);
        deathYears_.assign(static_cast<size_t>(people) + 1, -1);
        datedDeath_.assign(static_cast<size_t>(people) + 1, 0);
        VisitBirthDeathDates(store.PersonalFacts,
                             [&](RecordId owner, const GenDate& birth, const GenDate& death) {
                                 if (owner > people)
                                     return;
                                 birthYears_[owner] = YearsSince(birth, today);
                                 deathYears_[owner] = YearsSince(death, today);
                                 datedDeath_[owner] = death.IsSet() ? 1 : 0;
                             });
        unionStartYears_.assign(static_cast<size_t>(families) + 1, -1);
        unionEndYears_.assign(static_cast<size_t>(families) + 1, -1);
        VisitUnionDates(store.FamilyFacts,
                        [&](RecordId owner, const GenDate& start, const GenDate& end) {
                            if (owner > families)
                                return;
                            unionStartYears_[owner] = YearsSince(start, today);
                            unionEndYears_[owner] = YearsSince(end, today);
                        });
        depths_ = DescendantDepths(store, limits.DescGenerations + 1);
        for (const char* key : {"STR_ALIVE", "STR_LIVING", "STR_DEAD", "STR_DECEASED"})
            words_.push_back(ToLowerText(Trim(GetGeneralStr(key))));
    }

    // True when the person carries the mark.
    bool MarkPresumedDead(const GenPerson& person) const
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
        if ((!privatise || options_.HonorLive) && HasUserFact(id, 0))
            return false;
        if ((!privatise || options_.HonorDead) && HasUserFact(id, 2))
            return privatise;
        const int b = limits_.BirthYears;
        // 5. The person's own birth.
        if (Years(birthYears_, id) >= b)
            return true;
        // 6. Partners' births, then union starts, then union ends.
        const auto families = store_.FamiliesOfPartner(id);
        for (const GenFamily* family : families) {
            const RecordId other = family->PrimeID == id ? family->PartnerID : family->PrimeID;
            if (other != 0 && other != id && Years(birthYears_, other) >= b)
                return true;
        }
        for (const GenFamily* family : families) {
            if (Years(unionStartYears_, family->ID) >= limits_.UnionYears)
                return true;
        }
        for (const GenFamily* family : families) {
            if (Years(unionEndYears_, family->ID) >= limits_.UnionYears)
                return true;
        }
        // 7. Birth parents.
        const BirthParents parents = GetBirthParents(store_, id);
        for (const GenPerson* parent : {parents.Father, parents.Mother}) {
            if (parent == nullptr)
                continue;
            if (Years(birthYears_, parent->ID) >= b + 40 || Years(deathYears_, parent->ID) >= b)
                return true;
        }
        // 8. Children: links that name the person as a birth parent.
        for (const GenChild* link : store_.LinksOfParent(id)) {
            if (HasBirthParent(link, id) && Years(birthYears_, link->PersonID) >= b - 10)
                return true;
        }
        // 9. Siblings, half siblings too: the other children of the
        // person's families as a child, and of the families in which a
        // birth parent is a birth parent.
        auto siblingOld = [&](RecordId familyId) {
            if (!store_.Families.Contains(familyId))
                return false;
            for (const auto& [key, link] : store_.ChildLinks.Range(familyId)) {
                if (link.PersonID != id && Years(birthYears_, link.PersonID) >= b + 40 &&
                    store_.People.Contains(link.PersonID))
                    return true;
            }
            return false;
        };
        for (const GenChild* link : store_.LinksOfChild(id)) {
            if (siblingOld(link->FamilyID))
                return true;
        }
        for (const GenPerson* parent : {parents.Father, parents.Mother}) {
            if (parent == nullptr)
                continue;
            for (const GenChild* link : store_.LinksOfParent(parent->ID)) {
                if (HasBirthParent(link, parent->ID) && siblingOld(link->FamilyID))
                    return true;
            }
        }
        // 10. Descendants.
        return id < depths_.size() && depths_[id] >= limits_.DescGenerations;
    }

  private:
    static int Years(const std::vector<int16_t>& years, RecordId owner)
    {
        return owner < years.size() ? years[owner] : -1;
    }

    bool HasRecordedDeath(RecordId id) const
    {
        if (id < datedDeath_.size() && datedDeath_[id] != 0)
            return true;
        for (const auto& [key, fact] : store_.PersonalFacts.Range(id)) {
            if (DeathFactTypes.contains(fact.Type))
                return true;
        }
        return false;
    }

    // The first user-defined fact in stored order named either word of the
    // pair at words_[first].
    bool HasUserFact(RecordId id, size_t first) const
    {
        for (const auto& [key, fact] : store_.PersonalFacts.Range(id)) {
            if (fact.Type != codes::PersonalUserDefined)
                continue;
            const std::string name = ToLowerText(fact.GetUserType());
            if (!name.empty() && (name == words_[first] || name == words_[first + 1]))
                return true;
        }
        return false;
    }

    const RecordStore& store_;
    LivingMode mode_;
    LivingLimits limits_;
    LivingOptions options_;
    std::vector<int16_t> birthYears_;
    std::vector<int16_t> deathYears_;
    std::vector<char> datedDeath_; // by person id
    std::vector<int16_t> unionStartYears_;
    std::vector<int16_t> unionEndYears_;
    std::vector<uint8_t> depths_;
    // "alive", "living", "dead", "deceased" in lower case.
    std::vector<std::string> words_;
};

// A birth child of the person as the descendant walk finds them: through a
// family in which the person is a partner, a link that names the person as
// a birth parent, a child that exists.
bool IsWalkChild(const RecordStore& store, const GenChild* link, RecordId id)
{
    if (!HasBirthParent(link, id))
        return false;
    const GenFamily* family = store.Families.Find(link->FamilyID);
    if (family == nullptr || (family->PrimeID != id && family->PartnerID != id))
        return false;
    return store.People.Contains(link->PersonID);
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
    // One frame per person on the line being walked: the person's links as
    // a parent and how far they have been followed.
    struct Frame
    {
        RecordId Id;
        std::span<GenChild* const> Links;
        size_t Next = 0;
        int Best = 0;
    };
    std::vector<Frame> stack;
    auto open = [&](RecordId id) {
        state[id] = OnLine;
        stack.push_back({id, store.LinksOfParent(id), 0, 0});
    };
    for (const auto& [rootId, person] : store.People) {
        if (state[rootId] != Unseen)
            continue;
        open(rootId);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.Next < top.Links.size()) {
                const GenChild* link = top.Links[top.Next++];
                if (!IsWalkChild(store, link, top.Id))
                    continue;
                const RecordId child = link->PersonID;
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
    const LivingRules rules(store, mode, limits, options, clock);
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

void ApplyLivingChoice(Database& database, LivingMode mode, std::span<const RecordId> people)
{
    const bool privatise = mode == LivingMode::Privatise;
    int count = 0;
    {
        EditScope scope(database);
        count = privatise ? PrivatiseSelected(scope, people) : TagDeceased(scope, people);
    }
    database.SetModified(true);
    database.Services().Messages().ShowMessageBox(
        FormatStr(TextTable::Msg, privatise ? "MSG_SOMEPRIV" : "MSG_SOMEDEAD", count),
        MkInformation);
}

} // namespace kestrin
