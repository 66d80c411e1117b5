/*
 * Works out the birth dates and ages that analysis reports print beside a fact, and keeps a table
 * of birth and death dates for lookup by id. For a couple, the births are first put in name order
 * and then turned into two ages in that same order. The table is filled once, in its constructor,
 * and afterwards answers through a direct index or a binary search.
 */
#include "reports/analysis/report_dates.h"

#include "model/date_checks.h"
#include "model/vital_dates.h"

#include <algorithm>

namespace kestrin {

std::pair<GenDate, GenDate> PartnerBirthDatesInNameOrder(const RecordStore& store,
                                                         const GenFamily& family)
{
    std::pair<GenDate, GenDate> births;
    GenDate death;
    const GenPerson* prime = family.PrimeID != 0 ? store.People.Find(family.PrimeID) : nullptr;
    const GenPerson* partner =
        family.PartnerID != 0 ? store.People.Find(family.PartnerID) : nullptr;
    if (prime != nullptr)
        GetBirthDeathDates(store.PersonalFacts, births.first, death, prime->ID);
    // The death date is not used here, but it is emptied so that the second call starts from the
    // same blank state as the first.
    death = GenDate();
    if (partner != nullptr)
        GetBirthDeathDates(store.PersonalFacts, births.second, death, partner->ID);
    if (SwapsForManFirst(prime, partner))
        SwapDates(births.first, births.second);
    return births;
}

std::string CoupleAgeText(const std::pair<GenDate, GenDate>& births, const GenDate& event)
{
    std::string first = AgeAtEventText(births.first, event);
    std::string second = AgeAtEventText(births.second, event);
    if (first.empty() && second.empty())
        return {};
    if (first.empty())
        first = "---";
    if (second.empty())
        second = "---";
    return first + "; " + second;
}

BirthDeathTable::BirthDeathTable(const FACTMULTIMAP& facts, DatesSource source)
{
    // The owners come in ascending order.
    source(facts, [this](RecordId id, const GenDate& birth, const GenDate& death) {
        ids_.push_back(id);
        rows_.push_back({id, birth, death});
    });
    // The last id is the highest because owners ascend. With 10 owners the index is built for a
    // last id up to 1044; beyond that slots_ stays empty and Find searches instead, so a few huge
    // ids cannot claim a huge index.
    if (!ids_.empty() && ids_.back() <= 2 * ids_.size() + 1024) {
        slots_.assign(size_t{ids_.back()} + 1, 0);
        for (size_t i = 0; i < ids_.size(); ++i)
            slots_[ids_[i]] = static_cast<uint32_t>(i + 1);
    }
}

const BirthDeathTable::Row& BirthDeathTable::Find(RecordId id) const
{
    if (slots_.empty())
        return FindBySearch(id);
    // The size test must come first, since an id above the highest owner has no slot to read.
    if (id >= slots_.size() || slots_[id] == 0)
        return empty_;
    return rows_[slots_[id] - 1];
}

const BirthDeathTable::Row& BirthDeathTable::FindBySearch(RecordId id) const
{
    const auto found = std::lower_bound(ids_.begin(), ids_.end(), id);
    // The search stops at the first id not below the wanted one, which may be a larger neighbour,
    // hence the equality test.
    if (found == ids_.end() || *found != id)
        return empty_;
    return rows_[static_cast<size_t>(found - ids_.begin())];
}

} // namespace kestrin
