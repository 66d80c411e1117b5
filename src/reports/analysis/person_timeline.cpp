/*
 * Builds one person's life as a list of dated entries and turns single entries into display texts.
 * BuildPersonTimeline first gathers the person's own facts, family facts, children's births and
 * dated names, sorts them and derives a lifetime from them. That lifetime then decides which
 * relatives' events and historical events are added before a second sort, and the birth is put in
 * front last. Entries point at facts in the store or the history list, or own a made-up fact, so
 * the store and history must outlive the timeline. TimelineIndex answers the relatives' look-ups
 * from one pass over all facts, by the same rules as FindVitalFacts.
 */
#include "reports/analysis/person_timeline.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/fact_types.h"
#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// A life without a recorded death lasts at least this long.
constexpr int32_t AssumedLifeYears = 75;

// Also works on the event code of an own fact, because BuildPersonTimeline stores the personal
// fact type unchanged as the code.
bool InDeathGroup(int32_t type)
{
    return DeathFactTypes.contains(type);
}

// The marriage-or-divorce family facts, which name the other partner.
bool NamesPartner(int32_t familyType)
{
    // Types 0 and 3 to 12 pass; 1, 2 and anything above 12 do not, and their texts get no partner.
    return familyType == 0 || (familyType >= 3 && familyType <= 12);
}

// A late death counts one step after its date: a sort value of 100 becomes 101, behind every entry
// keyed 100. The sum is 64-bit so that adding 1 to the largest 32-bit value cannot overflow.
int64_t TimelineKey(const TimelineEntry& entry)
{
    if (entry.ShownFact == nullptr)
        return 0;
    return int64_t{entry.ShownFact->Date.GetSortValue()} + (entry.AfterItsDate ? 1 : 0);
}

void SortTimeline(PersonTimeline& timeline)
{
    // Stable, so that entries of one date keep the order they were found in.
    std::stable_sort(timeline.begin(), timeline.end(), CompareTimelineByDate);
}

// Shows the given fact itself, not a copy, so both pointers are the same and MadeUp stays empty.
void AddStoreFact(PersonTimeline& timeline, int32_t code, const GenFact& fact)
{
    TimelineEntry& entry = timeline.emplace_back();
    entry.EventCode = code;
    entry.ShownFact = &fact;
    entry.OriginFact = &fact;
}

enum class RelativeEvent {
    Birth,
    Death,
    // A sibling's or child's death, which sorts after the events of its date.
    LateDeath
};

// An entry with a fact of its own: a relative's birth or death, dated as the
// relative's fact and marked as a substitute when that is not the exact kind.
void AddRelativeEvent(PersonTimeline& timeline, int32_t code, const GenFact& origin,
                      std::string name, RelativeEvent kind)
{
    // The made-up fact lives on the heap, so ShownFact stays valid when the vector grows or
    // sorting moves the entry.
    auto madeUp = std::make_unique<GenFact>();
    madeUp->Date = origin.Date;
    const int32_t exactType =
        kind == RelativeEvent::Birth ? codes::PersonalBirth : codes::PersonalDeath;
    // The flag goes on the copied date only, so the relative's stored fact is unchanged. A birth
    // entry taken from a baptism gets it, for example, while one from an exact birth keeps its
    // flags as they were.
    if (origin.Type != exactType)
        madeUp->Date.Flags |= GenDate::SubstituteFlag;
    madeUp->Detail = std::move(name);
    // A name "Anna" with the place "Oslo" gives the detail "Anna - Oslo"; the place is folded in
    // here because the made-up fact's own Place is left empty.
    if (!origin.Place.empty()) {
        madeUp->Detail += " - ";
        madeUp->Detail += origin.Place;
    }
    TimelineEntry& entry = timeline.emplace_back();
    entry.EventCode = code;
    entry.OriginFact = &origin;
    entry.AfterItsDate = kind == RelativeEvent::LateDeath;
    // The raw pointer has to be taken before the move, which leaves madeUp null.
    entry.ShownFact = madeUp.get();
    entry.MadeUp = std::move(madeUp);
}

// The argument order is unknown, male, female, so the numeric codes in the calls have to follow
// it: 70, 68, BirthOfSister means 68 for a brother.
int32_t BySex(int32_t birthSex, int32_t unknown, int32_t male, int32_t female)
{
    if (birthSex == BirthSexCode::Male)
        return male;
    if (birthSex == BirthSexCode::Female)
        return female;
    return unknown;
}

// The lifetime limits; unset when the person has too few events for any.
struct Lifetime
{
    GenDate Start;
    GenDate End;
    bool Set = false;

    // Both limits belong to the lifetime, so an event dated exactly at the start or end is
    // accepted.
    bool Contains(const GenDate& date) const { return date >= Start && date <= End; }
};

// Needs a sorted timeline that does not yet hold the birth, since it reads the first and last
// entries as the earliest and latest dates. Without a birth, fewer than two entries leave the
// lifetime unset, and no relatives' deaths, siblings or history are added.
Lifetime LifetimeOf(const PersonTimeline& timeline, const GenFact* birth, bool deathRecorded)
{
    Lifetime life;
    if (birth == nullptr && timeline.size() < 2)
        return life;
    life.Set = true;
    if (birth != nullptr)
        life.Start = birth->Date;
    else
        life.Start = timeline.front().ShownFact->Date;
    // The end is the last entry even when a death is recorded, so a family fact or child's birth
    // dated after the death extends it.
    if (!timeline.empty())
        life.End = timeline.back().ShownFact->Date;
    // The later of the last entry and the assumed end wins: a start in 1900 gives 1975, which
    // replaces a last entry in 1930 but not one in 1980.
    if (!deathRecorded) {
        GenDate assumed = life.Start;
        assumed.StartDate.Year += AssumedLifeYears;
        // A range moves as a whole: 1900 to 1902 becomes 1975 to 1977. Moving the start alone
        // would put it behind its own end.
        if (assumed.Type == GenDate::Range)
            assumed.EndDate.Year += AssumedLifeYears;
        // The year was changed directly in the field, so the sort value has to be brought up to
        // date before the date is compared.
        assumed.UpdateSortValue();
        if (assumed > life.End)
            life.End = assumed;
    }
    life.End.UpdateSortValue();
    return life;
}

// The relatives' look-ups of one build: the run's index, or the store.
class Relatives
{
  public:
    // Keeps a reference to the store and a plain pointer to the index, so both must outlive this
    // object. A null index sends each look-up to the store.
    Relatives(const RecordStore& store, const TimelineIndex* index, uint16_t nameOptions)
        : store_(store), index_(index), nameOptions_(nameOptions)
    {
    }

    VitalFacts Vital(RecordId id) const
    {
        return index_ != nullptr ? index_->Vital(id) : FindVitalFacts(store_, id);
    }
    const GenName* PreferredName(RecordId id) const
    {
        return index_ != nullptr ? index_->Name(id) : GetPreferredName(store_.Names, id);
    }
    // A person's plain display name.
    std::string Name(RecordId id) const
    {
        return index_ != nullptr ? FormatPreferredName(index_->Name(id), 0, nameOptions_)
                                 : GetPersonNameStyled(&store_.Names, id, nameOptions_);
    }
    // A child's name as its preferred name record writes it.
    std::string ChildName(RecordId id) const
    {
        // A child without a name record gives an empty string rather than a placeholder text.
        const GenName* name = PreferredName(id);
        return name != nullptr ? Trim(FormatNameText(*name, 0, nameOptions_)) : std::string();
    }

  private:
    const RecordStore& store_;
    const TimelineIndex* index_;
    uint16_t nameOptions_;
};

} // namespace

// An exact birth or death beats any substitute, wherever it stands. Among substitutes alone the
// last dated one wins: substitutes A then B give B, while A, exact, B give the exact fact. Undated
// facts are ignored, and a side without a match stays null.
VitalFacts FindVitalFacts(const RecordStore& store, RecordId personId)
{
    VitalFacts found;
    bool sawBirth = false;
    bool sawDeath = false;
    for (const auto& [key, fact] : store.PersonalFacts.Range(personId)) {
        if (!fact.Date.IsSet())
            continue;
        if (fact.Type == codes::PersonalBirth) {
            found.Birth = &fact;
            sawBirth = true;
        } else if (!sawBirth && BirthFactTypes.contains(fact.Type)) {
            found.Birth = &fact;
        }
        if (fact.Type == codes::PersonalDeath) {
            found.Death = &fact;
            sawDeath = true;
        } else if (!sawDeath && DeathFactTypes.contains(fact.Type)) {
            found.Death = &fact;
        }
        // The stop affects the result as well as the speed: once both exact facts are found, a
        // later second birth no longer replaces the first. TimelineIndex has to keep the same
        // cut-off.
        if (sawBirth && sawDeath)
            break;
    }
    return found;
}

TimelineIndex::TimelineIndex(const RecordStore& store) : names_(store.Names)
{
    const PERSONMAP& people = store.People;
    const RecordId highest = people.MaxId();
    // An array indexed by id is used while the ids are not too thinly spread, otherwise a map.
    // With 1000 people the array is used up to a highest id of 4 * 1000 + 1024 = 5024.
    const bool dense = highest <= 4 * people.size() + 1024;
    if (dense)
        byPerson_.assign(static_cast<size_t>(highest) + 1, VitalFacts{});
    // The facts come by owner: one owner's facts are taken as FindVitalFacts
    // takes them, up to the moment it would stop.
    RecordId owner = 0;
    bool sawBirth = false;
    bool sawDeath = false;
    VitalFacts* found = nullptr;
    for (const auto& [ownerId, fact] : store.PersonalFacts) {
        // Relies on each owner's facts standing together, since the flags restart at every change
        // of owner. The null test also lets the first fact in when its owner is 0, and repeats the
        // check below for each fact of an unknown owner.
        if (ownerId != owner || found == nullptr) {
            owner = ownerId;
            sawBirth = false;
            sawDeath = false;
            // Facts of people not in the store are passed over. This also keeps the array access
            // in range, as its size comes from the highest id among the people.
            if (!people.Contains(ownerId)) {
                found = nullptr;
                continue;
            }
            found = dense ? &byPerson_[ownerId] : &sparse_[ownerId];
        }
        // Skips instead of breaking, because the loop still has to reach the other owners' facts.
        if ((sawBirth && sawDeath) || !fact.Date.IsSet())
            continue;
        if (fact.Type == codes::PersonalBirth) {
            found->Birth = &fact;
            sawBirth = true;
        } else if (!sawBirth && BirthFactTypes.contains(fact.Type)) {
            found->Birth = &fact;
        }
        if (fact.Type == codes::PersonalDeath) {
            found->Death = &fact;
            sawDeath = true;
        } else if (!sawDeath && DeathFactTypes.contains(fact.Type)) {
            found->Death = &fact;
        }
    }
}

VitalFacts TimelineIndex::Vital(RecordId personId) const
{
    // The dense array has at least one slot, so a non-empty byPerson_ means dense mode. If both
    // containers are empty, the range test fails for every id and the result is an empty
    // VitalFacts.
    if (!byPerson_.empty() || sparse_.empty())
        return personId < byPerson_.size() ? byPerson_[personId] : VitalFacts{};
    const auto found = sparse_.find(personId);
    return found == sparse_.end() ? VitalFacts{} : found->second;
}

// Keeps plain pointers to the caller's facts, which must therefore outlive this object. Null and
// undated facts are dropped, since they have no place in the date order that Between searches.
HistoricalEvents::HistoricalEvents(std::span<const std::unique_ptr<GenFact>> facts)
{
    byDate_.reserve(facts.size());
    for (const auto& fact : facts) {
        if (fact != nullptr && fact->Date.IsSet())
            byDate_.push_back(fact.get());
    }
    std::stable_sort(byDate_.begin(), byDate_.end(), [](const GenFact* a, const GenFact* b) {
        return a->Date.GetSortValue() < b->Date.GetSortValue();
    });
}

// Both limits are included: sort values 10, 20, 20, 30 searched from 20 to 30 give the last three.
// The returned span views byDate_, so it is valid only as long as this object's list is.
std::span<const GenFact* const> HistoricalEvents::Between(const GenDate& start,
                                                          const GenDate& end) const
{
    const auto first = std::lower_bound(
        byDate_.begin(), byDate_.end(), start.GetSortValue(),
        [](const GenFact* fact, int32_t value) { return fact->Date.GetSortValue() < value; });
    // Searching from first onwards means an end before the start finds nothing: everything from
    // there on is already later than the end, so last equals first.
    const auto last = std::upper_bound(
        first, byDate_.end(), end.GetSortValue(),
        [](int32_t value, const GenFact* fact) { return value < fact->Date.GetSortValue(); });
    // The empty case returns early because first may be the end iterator, which must not be
    // dereferenced.
    if (first >= last)
        return {};
    return {&*first, static_cast<size_t>(last - first)};
}

bool CompareTimelineByDate(const TimelineEntry& a, const TimelineEntry& b)
{
    return TimelineKey(a) < TimelineKey(b);
}

// Returns false, with the timeline emptied, for id 0 or an unknown person. True means the person
// exists, not that there are entries.
bool BuildPersonTimeline(const RecordStore& store, PersonTimeline& timeline, RecordId personId,
                         const TimelineSettings& settings)
{
    timeline.clear();
    if (personId == 0 || !store.People.Contains(personId))
        return false;
    const Relatives relatives(store, settings.Index, settings.IncludeIds ? 14 : 6);

    // Own facts; the birth goes first at the end.
    const GenFact* birth = nullptr;
    bool deathRecorded = false;
    for (const auto& [key, fact] : store.PersonalFacts.Range(personId)) {
        if (!fact.Date.IsSet())
            continue;
        if (fact.Type == codes::PersonalBirth) {
            // The birth is held back so that sorting cannot move it from the front. Only the exact
            // type is treated this way; a substitute stays an ordinary entry. With several dated
            // births the last in stored order is used.
            birth = &fact;
            continue;
        }
        AddStoreFact(timeline, fact.Type, fact);
        if (InDeathGroup(fact.Type))
            deathRecorded = true;
    }

    // Family facts and children's births, whatever their date.
    const std::span<GenFamily* const> families = store.FamiliesOfPartner(personId);
    for (const GenFamily* family : families) {
        for (const auto& [key, fact] : store.FamilyFacts.Range(family->ID)) {
            // The offset keeps family fact types apart from personal ones with the same number;
            // FormatTimelineEntry tells the two groups apart by this range.
            if (fact.Date.IsSet())
                AddStoreFact(timeline, fact.Type + timeline::FamilyBase, fact);
        }
        for (const auto& [key, link] : store.ChildLinks.Range(family->ID)) {
            if (!HasBirthParent(&link, personId))
                continue;
            const GenPerson* child = store.People.Find(link.PersonID);
            if (child == nullptr)
                continue;
            const GenFact* childBirth = relatives.Vital(child->ID).Birth;
            if (childBirth == nullptr)
                continue;
            // Added before the lifetime is worked out, so a child's birth can extend it. The
            // children's deaths come later and are only tested against it.
            AddRelativeEvent(timeline, BySex(child->BirthSex, timeline::BirthOfChild, 58, 59),
                             *childBirth, relatives.ChildName(child->ID), RelativeEvent::Birth);
        }
    }

    // Dated names.
    for (const auto& [key, name] : store.Names.Range(personId)) {
        if (!name.Date.IsSet())
            continue;
        // A name is not a fact, so one is made up to carry its date and text. No OriginFact is
        // set, as no stored fact stands behind the entry.
        auto madeUp = std::make_unique<GenFact>();
        madeUp->Date = name.Date;
        madeUp->Detail = NameTypes().Label(name.Type) + ": " + FormatNameText(name, 0, 6);
        TimelineEntry& entry = timeline.emplace_back();
        entry.EventCode = timeline::Naming;
        entry.ShownFact = madeUp.get();
        entry.MadeUp = std::move(madeUp);
    }
    // LifetimeOf reads the front and back entries, so this sort has to come first.
    SortTimeline(timeline);

    const Lifetime life = LifetimeOf(timeline, birth, deathRecorded);
    if (life.Set) {
        const size_t before = timeline.size();
        // A relative's death is added only when it has a date within the lifetime; a missing death
        // fact is passed over silently.
        const auto addDeath = [&](RecordId relativeId, int32_t code, RelativeEvent kind,
                                  std::string name) {
            const GenFact* death = relatives.Vital(relativeId).Death;
            if (death != nullptr && life.Contains(death->Date))
                AddRelativeEvent(timeline, code, *death, std::move(name), kind);
        };
        const auto personName = [&](RecordId id) { return relatives.Name(id); };

        const BirthParents parents = GetBirthParents(store, personId);
        if (parents.Father != nullptr)
            addDeath(parents.Father->ID, timeline::DeathOfFather, RelativeEvent::Death,
                     personName(parents.Father->ID));
        if (parents.Mother != nullptr)
            addDeath(parents.Mother->ID, timeline::DeathOfMother, RelativeEvent::Death,
                     personName(parents.Mother->ID));

        for (const GenFamily* family : families) {
            const RecordId otherId =
                family->PrimeID == personId ? family->PartnerID : family->PrimeID;
            // Skips an empty slot, a family that has the person in both slots, and an id with no
            // person behind it.
            if (otherId != 0 && otherId != personId && store.People.Contains(otherId))
                addDeath(otherId, timeline::DeathOfPartner, RelativeEvent::Death,
                         personName(otherId));
        }

        PersonList siblings;
        ListSiblings(store, siblings, personId, true);
        for (const GenPerson* sibling : siblings) {
            const VitalFacts facts = relatives.Vital(sibling->ID);
            const std::string name = personName(sibling->ID);
            // Birth and death are tested separately. For a life starting in 1900 and ending in
            // 1975, a brother born in 1897 who died in 1950 appears with his death only.
            if (facts.Birth != nullptr && life.Contains(facts.Birth->Date))
                AddRelativeEvent(timeline,
                                 BySex(sibling->BirthSex, 70, 68, timeline::BirthOfSister),
                                 *facts.Birth, name, RelativeEvent::Birth);
            if (facts.Death != nullptr && life.Contains(facts.Death->Date))
                AddRelativeEvent(timeline,
                                 BySex(sibling->BirthSex, 71, 69, timeline::DeathOfSister),
                                 *facts.Death, name, RelativeEvent::LateDeath);
        }

        for (const GenFamily* family : families) {
            for (const auto& [key, link] : store.ChildLinks.Range(family->ID)) {
                if (!HasBirthParent(&link, personId))
                    continue;
                const GenPerson* child = store.People.Find(link.PersonID);
                if (child == nullptr)
                    continue;
                addDeath(child->ID, BySex(child->BirthSex, timeline::DeathOfChild, 61, 62),
                         RelativeEvent::LateDeath, relatives.ChildName(child->ID));
            }
        }

        if (settings.History != nullptr) {
            // These entries point straight at the history facts, which are shared and not copied.
            for (const GenFact* event : settings.History->Between(life.Start, life.End))
                AddStoreFact(timeline, timeline::HistoricalFact, *event);
        }
        // The new entries stand at the end in the order they were found; the stable sort moves
        // them into place and puts them behind earlier entries with the same key.
        if (timeline.size() != before)
            SortTimeline(timeline);
    }

    // Inserted after the last sort, so the birth leads the list even when another entry has an
    // earlier date. LifetimeOf also depends on its absence until here.
    if (birth != nullptr) {
        TimelineEntry first;
        first.EventCode = timeline::BirthFact;
        first.ShownFact = birth;
        first.OriginFact = birth;
        timeline.insert(timeline.begin(), std::move(first));
    }
    return true;
}

// Returns dates by value, so the result does not depend on the store afterwards. A caller
// formatting many entries can fetch it once and pass it to the overload that takes a TimelineLife.
TimelineLife TimelineLifeDates(const RecordStore& store, RecordId personId)
{
    GenFact birth;
    GenFact death;
    GetBirthDeathFactCopies(store.PersonalFacts, birth, death, personId);
    return {birth.Date, death.Date};
}

TimelineTexts FormatTimelineEntry(const RecordStore& store, const TimelineEntry& entry,
                                  RecordId personId, bool includeIds)
{
    return FormatTimelineEntry(store, entry, personId, includeIds,
                               TimelineLifeDates(store, personId));
}

TimelineTexts FormatTimelineEntry(const RecordStore& store, const TimelineEntry& entry,
                                  RecordId personId, bool includeIds, const TimelineLife& life)
{
    TimelineTexts texts;
    const GenFact* fact = entry.ShownFact;
    if (fact == nullptr)
        return texts;
    const int32_t code = entry.EventCode;
    const uint16_t nameOptions = includeIds ? 14 : 6;

    std::string partner;
    // The code picks one of three groups: personal facts below FamilyBase, family facts from there
    // up to Naming, and the fixed titles after that. Within the first two, the label comes from
    // the fact's own type.
    if (code >= 0 && code < timeline::FamilyBase) {
        texts.Event = PersonalFacts().Label(fact->Type);
        if (fact->Type == codes::PersonalUserDefined) {
            std::string userType = fact->GetUserType();
            if (!userType.empty())
                texts.Event = std::move(userType);
        }
    } else if (code >= timeline::FamilyBase && code < timeline::Naming) {
        texts.Event = FamilyFacts().Label(fact->Type);
        if (fact->Type == codes::FamilyUserDefined) {
            std::string userType = fact->GetUserType();
            if (!userType.empty())
                texts.Event = std::move(userType);
        }
        const GenFamily* family = store.Families.Find(fact->ReferenceID);
        if (family != nullptr && NamesPartner(fact->Type)) {
            // Stays 0 when the person holds neither slot of the family, and then no partner is
            // shown.
            RecordId otherId = 0;
            if (family->PrimeID == personId)
                otherId = family->PartnerID;
            else if (family->PartnerID == personId)
                otherId = family->PrimeID;
            if (otherId != 0 && store.People.Contains(otherId))
                partner = GetPersonNameStyled(&store.Names, otherId, nameOptions);
        }
    } else {
        // The order has to follow the codes, because code minus timeline::Naming is the position
        // in this table. A key inserted in the middle would shift all titles after it.
        static constexpr std::string_view Keys[] = {
            "STR_NAMING",      "MSG_BIRTHOF_KID", "MSG_BIRTHOF_SON",  "MSG_BIRTHOF_DGTR",
            "MSG_DEATHOF_KID", "MSG_DEATHOF_SON", "MSG_DEATHOF_DGTR", "MSG_DEATHOF_FAT",
            "MSG_DEATHOF_MOT", "MSG_DEATHOF_PNR", "MSG_BIRTHOF_SIS",  "MSG_DEATHOF_SIS",
            "MSG_BIRTHOF_BRO", "MSG_DEATHOF_BRO", "MSG_BIRTHOF_SIB",  "MSG_DEATHOF_SIB"};
        const int32_t index = code - timeline::Naming;
        // Negative codes also end up in this branch; the lower bound sends them to the
        // unknown-event text instead of reading before the table.
        if (index >= 0 && index < static_cast<int32_t>(std::size(Keys))) {
            const std::string_view key = Keys[index];
            texts.Event = key.starts_with("STR_") ? GetGeneralStr(key) : GetMsgStr(key);
        } else {
            texts.Event = GetGeneralStr("STR_EVENTUNKN");
        }
    }

    texts.Date = fact->Date.GetText();

    const bool userType = (!fact->IsFamilyFact() && fact->Type == codes::PersonalUserDefined) ||
                          (fact->IsFamilyFact() && fact->Type == codes::FamilyUserDefined);
    const std::string detail = userType ? fact->GetDetailText() : fact->Detail;
    texts.PlaceDetail = fact->Place;
    if (!texts.PlaceDetail.empty() && !detail.empty())
        texts.PlaceDetail += " / ";
    texts.PlaceDetail += detail;
    if (!partner.empty()) {
        // The blank is added only after existing text: "Oslo / church" is followed by " [", while
        // an entry without place and detail starts with the bracket.
        if (!texts.PlaceDetail.empty())
            texts.PlaceDetail += ' ';
        texts.PlaceDetail += '[';
        texts.PlaceDetail += GetGeneralStr("STR_PARTNER");
        texts.PlaceDetail += ": ";
        texts.PlaceDetail += partner;
        texts.PlaceDetail += ']';
    }

    texts.Age = TimelineAgeText(entry, life);
    return texts;
}

std::string TimelineAgeText(const TimelineEntry& entry, const TimelineLife& life)
{
    if (entry.ShownFact == nullptr)
        return {};
    // The age: at death for the death group, none for the birth or for the
    // christening or baptism that stands in for it, none for a dual date.
    const int32_t code = entry.EventCode;
    const GenDate& date = entry.ShownFact->Date;
    // A child's birth after the person's death shows no age, since the person did not live to
    // reach it. Without a known death this test does not apply.
    if (code >= timeline::BirthOfChild && code <= 59 && life.Death.IsSet() && date > life.Death)
        return {};
    // Codes 1 and 11 lose their age only while the birth date is a substitute; beside an exact
    // birth they are aged like other events.
    const bool birthItself =
        code == codes::PersonalBirth ||
        ((life.Birth.Flags & GenDate::SubstituteFlag) != 0 && (code == 1 || code == 11));
    // Uses the death date, not the entry's own, so every event of the group shows the same age.
    if (InDeathGroup(code))
        return FormatAgeText(life.Birth, life.Death);
    if (!birthItself && (date.Type == GenDate::Single || date.Type == GenDate::Range))
        return FormatAgeToRangeText(life.Birth, date);
    return {};
}

// The mark is the user type's text, compared with the current wording of STR_HISTORICAL1, so a
// fact marked with a different wording does not match.
bool IsHistoricalEvent(const GenFact& fact)
{
    return !fact.IsFamilyFact() && fact.Type == codes::PersonalUserDefined &&
           fact.GetUserType() == GetGeneralStr("STR_HISTORICAL1");
}

} // namespace kestrin
