/*
 * Gathers the dated personal facts, family facts and names of a store into one list ordered by
 * date. Records without a set date, or whose owner is not stored, are left out. The entries point
 * into the store, so they must not outlive its records; only name entries own their fact, made up
 * to carry the name's date.
 */
#include "pickers/chronology_list.h"

#include "model/access.h"

#include <algorithm>

namespace kestrin {

namespace {

bool PassesExactTest(const GenDate& date)
{
    return date.Type == 0 && date.StartDate.Modifier == 0 && date.EndDate.Modifier == 0 &&
           date.StartDate.Day != 0;
}

bool Takes(const GenDate& date, int exactOnly)
{
    // Only the value 1 turns the exact test on; with any other value each set date passes.
    return date.IsSet() && (exactOnly != 1 || PassesExactTest(date));
}

} // namespace

ChronologyList BuildChronologyList(const RecordStore& store, int exactOnly)
{
    ChronologyList list;
    list.reserve(store.PersonalFacts.size() + store.FamilyFacts.size());
    // Facts of one owner follow each other: look the owner up once.
    RecordId lastOwner = 0;
    const GenPerson* lastPerson = nullptr;
    const GenName* lastName = nullptr;
    for (const auto& [owner, fact] : store.PersonalFacts) {
        if (!Takes(fact.Date, exactOnly))
            continue;
        // A missing person is remembered as null too, so the owner's further facts are skipped
        // without another lookup.
        if (owner != lastOwner) {
            lastOwner = owner;
            lastPerson = store.People.Find(owner);
            lastName = lastPerson ? GetPreferredName(store.Names, owner) : nullptr;
        }
        if (lastPerson == nullptr)
            continue;
        ChronoEntry e;
        e.Code = fact.Type;
        e.Fact = &fact;
        e.Person = lastPerson;
        e.Name = lastName;
        list.push_back(std::move(e));
    }
    for (const auto& [owner, fact] : store.FamilyFacts) {
        if (!Takes(fact.Date, exactOnly))
            continue;
        const GenFamily* family = store.Families.Find(owner);
        if (family == nullptr)
            continue;
        ChronoEntry e;
        // The offset marks the fact type as a family event in the shared Code field.
        e.Code = fact.Type + FamilyEventBase;
        e.Fact = &fact;
        e.Family = family;
        e.Partner1Name = GetPreferredName(store.Names, family->PrimeID);
        e.Partner2Name = GetPreferredName(store.Names, family->PartnerID);
        const GenPerson* prime = store.People.Find(family->PrimeID);
        const GenPerson* partner = store.People.Find(family->PartnerID);
        const int primeSex = prime ? prime->BirthSex : 0;
        const int partnerSex = partner ? partner->BirthSex : 0;
        // Exchanges the names only; e.Family keeps its partner order. One matching sex code is
        // enough, so codes 0 and 1 swap as well.
        if (primeSex == 2 || partnerSex == 1)
            std::swap(e.Partner1Name, e.Partner2Name);
        list.push_back(std::move(e));
    }
    for (const auto& [owner, name] : store.Names) {
        if (!Takes(name.Date, exactOnly))
            continue;
        const GenPerson* person = store.People.Find(owner);
        if (person == nullptr)
            continue;
        ChronoEntry e;
        e.Code = NamingEvent;
        e.OwnFact = std::make_unique<GenFact>();
        e.OwnFact->Date = name.Date;
        // The fact lives on the heap, so this pointer stays valid when the entry is moved into the
        // list and again into the sorted one.
        e.Fact = e.OwnFact.get();
        e.Person = person;
        e.Name = &name;
        list.push_back(std::move(e));
    }
    // Sorted as (date, position) pairs and moved once: the entries are
    // large and there may be millions.
    std::vector<std::pair<int32_t, uint32_t>> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        keys[i] = {list[i].Fact->Date.GetSortValue(), static_cast<uint32_t>(i)};
    // Equal sort values fall back to the position, so entries of the same date keep the gathering
    // order: personal facts, family facts, then names.
    std::sort(keys.begin(), keys.end());
    ChronologyList sorted;
    sorted.reserve(list.size());
    for (const auto& [value, position] : keys)
        sorted.push_back(std::move(list[position]));
    return sorted;
}

} // namespace kestrin
