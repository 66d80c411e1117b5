#include "reports/analysis/report_dates.h"

#include "model/date_checks.h"
#include "model/vital_dates.h"

namespace kestrin {

std::string AgeAtEventText(const GenDate& birth, const GenDate& event)
{
    switch (event.Type) {
    case GenDate::Single:
        return FormatAgeText(birth, event);
    case GenDate::Range:
        return FormatAgeToRangeText(birth, event);
    default:
        return {};
    }
}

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
    death = GenDate();
    if (partner != nullptr)
        GetBirthDeathDates(store.PersonalFacts, births.second, death, partner->ID);
    if ((prime != nullptr && prime->BirthSex == 2) ||
        (partner != nullptr && partner->BirthSex == 1))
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

} // namespace kestrin
