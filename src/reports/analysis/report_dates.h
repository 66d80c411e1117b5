#pragma once

// Dates and ages as the analysis reports print them beside a fact: a
// person's age at an event, and a couple's two ages in the order in which
// the couple's names are listed.

#include "model/gen_date.h"
#include "model/record_store.h"

#include <string>
#include <utility>

namespace kestrin {

// Exchanges the whole of two dates (sort value, type, both parts, marks).
inline void SwapDates(GenDate& a, GenDate& b)
{
    std::swap(a, b);
}

// A person's age at an event: a single date gives the age, a range the ages
// at its two ends, a dual date none.
std::string AgeAtEventText(const GenDate& birth, const GenDate& event);

// The birth dates of a family's two partners, in the order in which a
// family name with the man first lists them: they change places when the
// prime partner is a woman, or else when the other partner is a man.
std::pair<GenDate, GenDate> PartnerBirthDatesInNameOrder(const RecordStore& store,
                                                         const GenFamily& family);

// The two partners' ages at an event as "first; second", "---" standing
// for an age that cannot be worked out; empty when neither can.
std::string CoupleAgeText(const std::pair<GenDate, GenDate>& births, const GenDate& event);

} // namespace kestrin
