/*
 * Chooses the two dates that stand for a pair of events in an owner's facts, and gathers facts as
 * lists of borrowed pointers. Four VitalRule constants say which fact types count. TakeDate makes
 * the choice, and its only memory is the mark it leaves in the chosen date's Flags. Calls for one
 * owner walk Range(ownerId), while the maps and visitors walk the whole container once. Container
 * order settles which of several facts wins, and the pointers handed out are good only while the
 * facts stay in place.
 */
#include "model/vital_dates.h"

#include "model/code_tables.h"

#include <new>

namespace kestrin {

namespace {

// The exact type of EndRule; the other three rules take theirs from codes.
constexpr int32_t DivorceType = 3;

// One of the two dates a walk chooses: the group of fact types that give it,
// the exact type among them and the mark that type leaves.
struct VitalRule
{
    // Borrowed, not copied: the set has to outlive the rule.
    const std::set<int32_t>& Group;
    int32_t ExactType;
    // Also the lock on a choice: once this bit is in the chosen date, TakeDate refuses later
    // facts.
    uint16_t ExactMark;
};

const VitalRule BirthRule{BirthFactTypes, codes::PersonalBirth, GenDate::FromBirthFlag};
const VitalRule DeathRule{DeathFactTypes, codes::PersonalDeath, GenDate::FromDeathFlag};
const VitalRule StartRule{MarriageFactTypes, codes::FamilyMarriage, GenDate::FromMarriageFlag};
const VitalRule EndRule{DivorceFactTypes, DivorceType, GenDate::FromDivorceFlag};

// Goes by SortValue, not by year, month or day, so a date whose parts were changed counts here
// only after its sort value was updated.
bool IsDated(const GenFact& fact)
{
    return fact.Date.SortValue != 0;
}

uint16_t MarkFor(const VitalRule& rule, const GenFact& fact)
{
    return fact.Type == rule.ExactType ? rule.ExactMark : GenDate::SubstituteFlag;
}

// Takes the fact's date when the rule's group holds it and the date chosen so
// far is not yet from the exact fact. True when it was taken.
bool TakeDate(const VitalRule& rule, const GenFact& fact, GenDate& chosen)
{
    // With a christening, a baptism, a Birth and a second Birth in that order, the baptism
    // replaces the christening, the first Birth replaces the baptism, and the second Birth is
    // refused because the exact mark is set.
    if (!rule.Group.contains(fact.Type) || (chosen.Flags & rule.ExactMark) != 0)
        return false;
    // The copy also wipes the marks of the earlier choice, so the new mark has to be added after
    // it.
    chosen = fact.Date;
    chosen.Flags |= MarkFor(rule, fact);
    return true;
}

// The two dates are not reset here: one that arrives with the exact mark already set is kept as it
// is.
void ChooseDates(const FACTMULTIMAP& facts, const VitalRule& first, const VitalRule& second,
                 GenDate& firstDate, GenDate& secondDate, RecordId ownerId)
{
    for (const auto& [key, fact] : facts.Range(ownerId)) {
        if (!IsDated(fact))
            continue;
        TakeDate(first, fact, firstDate);
        TakeDate(second, fact, secondDate);
    }
}

// The map counterpart of TakeDate. An entry is made only for a fact of the group, so owners
// without one stay out of the map.
void Enter(const VitalRule& rule, const GenFact& fact, DateMap& map)
{
    if (!rule.Group.contains(fact.Type))
        return;
    auto it = map.find(fact.ReferenceID);
    if (it != map.end()) {
        TakeDate(rule, fact, it->second);
        return;
    }
    // The owner's first fact of the group has no earlier choice to respect, so it is entered
    // whatever its type within the group.
    GenDate date = fact.Date;
    date.Flags |= MarkFor(rule, fact);
    map.emplace(fact.ReferenceID, date);
}

// False means memory ran out: one map has been emptied and the other stops at the fact reached, so
// a caller must take neither as complete.
bool BuildMaps(const FACTMULTIMAP& facts, const VitalRule& first, const VitalRule& second,
               DateMap& firstMap, DateMap& secondMap)
{
    FreeDateMap(firstMap);
    FreeDateMap(secondMap);
    // Tells the handler which map was growing when the exception came; it has to be switched
    // before each Enter.
    DateMap* filling = &firstMap;
    try {
        for (const auto& [key, fact] : facts) {
            if (!IsDated(fact))
                continue;
            filling = &firstMap;
            Enter(first, fact, firstMap);
            filling = &secondMap;
            Enter(second, fact, secondMap);
        }
    } catch (const std::bad_alloc&) {
        FreeDateMap(*filling);
        return false;
    }
    return true;
}

// Entries with equal keys keep their order of insertion in a multimap, so the collection lists the
// facts in container order.
template <class Keep>
void Collect(const FACTMULTIMAP& facts, FactIndex& collection, RecordId ownerId, Keep keep)
{
    collection.clear();
    for (const auto& [key, fact] : facts.Range(ownerId)) {
        if (keep(fact))
            collection.emplace(ownerId, &fact);
    }
}

void List(const FACTMULTIMAP& facts, FactList& list, RecordId ownerId)
{
    list.clear();
    for (const auto& [key, fact] : facts.Range(ownerId))
        list.push_back(&fact);
}

} // namespace

void GetBirthDeathDates(const FACTMULTIMAP& facts, GenDate& birth, GenDate& death,
                        RecordId personId)
{
    ChooseDates(facts, BirthRule, DeathRule, birth, death, personId);
}

void GetUnionDates(const FACTMULTIMAP& facts, GenDate& start, GenDate& end, RecordId familyId)
{
    ChooseDates(facts, StartRule, EndRule, start, end, familyId);
}

void GetBirthDeathFactCopies(const FACTMULTIMAP& facts, GenFact& birth, GenFact& death,
                             RecordId personId)
{
    auto take = [](const VitalRule& rule, const GenFact& fact, GenFact& out) {
        // The state of the choice lives in out.Date.Flags, so the caller's facts should come in
        // with an unmarked date.
        if (!TakeDate(rule, fact, out.Date))
            return;
        out.Place = fact.Place;
        out.Detail = fact.Detail;
        // The copy is not the stored record, so it carries neither its id nor its links. An output
        // for which no fact was taken keeps the caller's values here.
        out.ReferenceID = 0;
        out.Surety = 0;
        out.NoteID = 0;
        out.SourceID = 0;
        out.ID = 0;
        out.Flags = 0;
    };
    for (const auto& [key, fact] : facts.Range(personId)) {
        if (!IsDated(fact))
            continue;
        take(BirthRule, fact, birth);
        take(DeathRule, fact, death);
    }
    // Set after the walk, so a copy made from a christening is typed Birth too; only
    // SubstituteFlag in its date tells the difference.
    birth.Type = codes::PersonalBirth;
    death.Type = codes::PersonalDeath;
}

void FindBirthDeathFacts(FACTMULTIMAP& facts, GenFact*& birth, GenFact*& death, RecordId personId)
{
    birth = nullptr;
    death = nullptr;
    bool sawBirth = false;
    bool sawDeath = false;
    for (auto& [key, fact] : facts.Range(personId)) {
        if (!IsDated(fact))
            continue;
        if (fact.Type == codes::PersonalBirth) {
            birth = &fact;
            sawBirth = true;
        } else if (!sawBirth && BirthFactTypes.contains(fact.Type)) {
            birth = &fact;
        }
        if (fact.Type == codes::PersonalDeath) {
            death = &fact;
            sawDeath = true;
        } else if (!sawDeath && DeathFactTypes.contains(fact.Type)) {
            death = &fact;
        }
        // For Birth A, Birth B, Death C, Birth D the walk ends at C with B as the birth, where
        // TakeDate would have kept A.
        if (sawBirth && sawDeath)
            break;
    }
}

bool BuildBirthDeathMaps(const FACTMULTIMAP& facts, DateMap& birthMap, DateMap& deathMap)
{
    return BuildMaps(facts, BirthRule, DeathRule, birthMap, deathMap);
}

bool BuildUnionDateMaps(const FACTMULTIMAP& facts, DateMap& startMap, DateMap& endMap)
{
    return BuildMaps(facts, StartRule, EndRule, startMap, endMap);
}

namespace {

// One pass over the facts, which the container keeps in owner order.
void VisitDates(const FACTMULTIMAP& facts, const VitalRule& first, const VitalRule& second,
                const VitalDatesVisitor& visit)
{
    // The inner loop uses up all facts of one owner, which is what moves the outer loop on. It
    // relies on facts with equal keys standing next to each other.
    auto it = facts.begin();
    while (it != facts.end()) {
        const RecordId owner = it->first;
        GenDate firstDate;
        GenDate secondDate;
        bool dated = false;
        for (; it != facts.end() && it->first == owner; ++it) {
            const GenFact& fact = it->second;
            if (!IsDated(fact))
                continue;
            // TakeDate stands left of the || on purpose: the other way round, it would no longer
            // be called once dated is true.
            dated = TakeDate(first, fact, firstDate) || dated;
            dated = TakeDate(second, fact, secondDate) || dated;
        }
        if (dated)
            visit(owner, firstDate, secondDate);
    }
}

} // namespace

void VisitBirthDeathDates(const FACTMULTIMAP& facts, const VitalDatesVisitor& visit)
{
    VisitDates(facts, BirthRule, DeathRule, visit);
}

void VisitUnionDates(const FACTMULTIMAP& facts, const VitalDatesVisitor& visit)
{
    VisitDates(facts, StartRule, EndRule, visit);
}

void FreeDateMap(DateMap& map)
{
    map.clear();
}

// Goes by the exact types alone, so a christening or burial gets no entry, unlike in the date
// maps.
bool IndexBirthDeathFacts(const FACTMULTIMAP& facts, FactIndex& birthIndex, FactIndex& deathIndex)
{
    birthIndex.clear();
    deathIndex.clear();
    for (const auto& [key, fact] : facts) {
        if (fact.Type == codes::PersonalBirth)
            birthIndex.emplace(key, &fact);
        else if (fact.Type == codes::PersonalDeath)
            deathIndex.emplace(key, &fact);
    }
    return true;
}

void CollectVitalFacts(const FACTMULTIMAP& facts, FactIndex& collection, RecordId personId)
{
    Collect(facts, collection, personId,
            [](const GenFact& f) { return BirthDeathFactTypes.contains(f.Type); });
}

// The exact complement of CollectVitalFacts: between them, the two collections hold each of the
// person's facts once.
void CollectNonVitalFacts(const FACTMULTIMAP& facts, FactIndex& collection, RecordId personId)
{
    Collect(facts, collection, personId,
            [](const GenFact& f) { return !BirthDeathFactTypes.contains(f.Type); });
}

void CollectUnionFacts(const FACTMULTIMAP& facts, FactIndex& collection, RecordId familyId)
{
    Collect(facts, collection, familyId,
            [](const GenFact& f) { return MarriageDivorceFactTypes.contains(f.Type); });
}

void CollectNonUnionFacts(const FACTMULTIMAP& facts, FactIndex& collection, RecordId familyId)
{
    Collect(facts, collection, familyId,
            [](const GenFact& f) { return !MarriageDivorceFactTypes.contains(f.Type); });
}

void ListPersonFacts(const FACTMULTIMAP& facts, FactList& list, RecordId personId)
{
    List(facts, list, personId);
}
void ListFamilyFacts(const FACTMULTIMAP& facts, FactList& list, RecordId familyId)
{
    List(facts, list, familyId);
}

// The order is more than display: the walks above take the first exact fact and the last
// substitute, so a move can change the date that stands for an event.
void ReorderFactsFromListView(FACTMULTIMAP& facts, std::span<GenFact* const> listView,
                              RecordId ownerId)
{
    facts.Store().ReorderFacts(facts, ownerId, listView);
}

} // namespace kestrin
