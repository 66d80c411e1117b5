#pragma once

// The chronology list: every dated personal fact, family fact and name of
// the database whose owner exists, ordered by date. Entries borrow the
// store's records (valid while the store is unchanged); a dated name's entry
// owns a made-up fact that carries only the name's date, so that every
// entry has a dated fact.

#include "model/record_store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrin {

// Event codes: 0-40 personal fact type, 41-55 family fact type + 41.
inline constexpr int32_t FamilyEventBase = 41;
inline constexpr int32_t NamingEvent = 56;

struct ChronoEntry
{
    int32_t Code = 0;
    const GenFact* Fact = nullptr;
    const GenPerson* Person = nullptr;     // personal facts and namings
    const GenName* Name = nullptr;         // the owner's preferred name; for a naming the name
    const GenFamily* Family = nullptr;     // family facts
    const GenName* Partner1Name = nullptr; // the man first when the sexes tell
    const GenName* Partner2Name = nullptr;
    std::unique_ptr<GenFact> OwnFact; // a naming's made-up fact
};

using ChronologyList = std::vector<ChronoEntry>;

// exactOnly 1 keeps only exact single dates with a day.
ChronologyList BuildChronologyList(const RecordStore& store, int exactOnly);

// The event's words: the fact type's label, a user-defined type's own name
// when it has one, the naming word for a dated name.
std::string ChronoEventLabel(const ChronoEntry& entry);

// The list's order: the difference of the two dates' sort values.
int CompareChronoByDate(const ChronoEntry& a, const ChronoEntry& b);

// The Gregorian month, day and year of the start of a date as "MMDDYYYY"
// ("07041776" for 4 July 1776, whatever calendar the date was entered in);
// a date that gives no day is "00000000". Years past 9999 take more digits
// and years before 1 a minus sign, as the text order of the keys has it.
std::string AnniversaryKey(const GenDate& date);
// Anniversary order: month, then day, then year, by the texts above (an
// entry without a fact has an empty key).
int CompareChronoByAnniversary(const ChronoEntry& a, const ChronoEntry& b);
// Sorts the list into anniversary order, the key made once per entry;
// entries of equal keys keep their date order. With months, also gives the
// Gregorian month of each entry in the new order (0 for a date without a
// day number), so that the report need not work it out again.
void SortChronologyByAnniversary(ChronologyList& list, std::vector<uint8_t>* months = nullptr);

} // namespace kestrin
