#pragma once

// Dates and ages as the analysis reports print them beside a fact: a
// person's age at an event, and a couple's two ages in the order in which
// the couple's names are listed.

#include "model/gen_date.h"
#include "model/record_store.h"
#include "model/vital_dates.h"

#include <string>
#include <utility>
#include <vector>

namespace kestrin {

// Exchanges the whole of two dates (sort value, type, both parts, marks).
inline void SwapDates(GenDate& a, GenDate& b)
{
    std::swap(a, b);
}

// The birth dates of a family's two partners, in the order in which a
// family name with the man first lists them: they change places when the
// prime partner is a woman, or else when the other partner is a man.
std::pair<GenDate, GenDate> PartnerBirthDatesInNameOrder(const RecordStore& store,
                                                         const GenFamily& family);

// The two partners' ages at an event as "first; second", "---" standing
// for an age that cannot be worked out; empty when neither can.
std::string CoupleAgeText(const std::pair<GenDate, GenDate>& births, const GenDate& event);

// Everybody's birth and death dates (as BuildBirthDeathMaps chooses them),
// for reports that look up a date per row of millions. A sorted list costs
// half the memory of two maps; an index by id, kept while the ids are dense
// (they are, in a database the program made), saves the search, whose
// random reads were half the time of a large chronology. Made with
// VisitUnionDates from the family facts, it holds every family's union start
// (as Birth) and end (as Death).
class BirthDeathTable
{
  public:
    using DatesSource = void (*)(const FACTMULTIMAP&, const VitalDatesVisitor&);
    explicit BirthDeathTable(const FACTMULTIMAP& facts, DatesSource source = VisitBirthDeathDates);

    // The dates of a person; empty dates for one without any.
    const GenDate& Birth(RecordId id) const { return Find(id).Birth; }
    const GenDate& Death(RecordId id) const { return Find(id).Death; }

    struct Row
    {
        RecordId Id = 0;
        GenDate Birth;
        GenDate Death;
    };
    // Through the index when there is one, else by search.
    const Row& Find(RecordId id) const;
    // The plain search, which the index must agree with.
    const Row& FindBySearch(RecordId id) const;
    bool Indexed() const { return !slots_.empty(); }

  private:
    std::vector<RecordId> ids_; // ascending, beside rows_ so the search reads little
    std::vector<Row> rows_;
    std::vector<uint32_t> slots_; // id to row + 1, 0 none
    Row empty_;
};

} // namespace kestrin
