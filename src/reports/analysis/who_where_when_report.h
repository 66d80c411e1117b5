#pragma once

// Who was where and when: for everybody, or the people picked, the
// person's own and family facts at a place holding a given text and within
// a date limit, one bar per person with the life dates and one row per
// event. Either the place or the limit may be left empty.

#include "reports/analysis/person_timeline.h"
#include "reports/framework/report_context.h"

#include <span>
#include <string_view>

namespace kestrin {

inline constexpr int WhoWhereWhenReportId = 44;
// The progress window appears above this number of people.
inline constexpr size_t WhoWhereWhenProgressThreshold = 2000;

// The people of the report.
inline constexpr int WhoWhereWhenAllPeople = 0;
inline constexpr int WhoWhereWhenSelectedPeople = 1;

// Empties the list and fills it with the person's facts that match, by date
// (undated first): personal facts, then the facts of the families in which
// the person is a partner. The place matches when it holds the typed text
// (trimmed) in any letter case; an empty text matches every place. Facts of types that carry no
// date are never listed; under a set limit undated facts are left out. False, with the list empty,
// for id 0 or an unknown person.
bool CollectWh3Events(const RecordStore& store, PersonTimeline& events, RecordId personId,
                      std::string_view place, const GenDate& limit);

// The report's title words: "(place, date)", either alone, or nothing.
std::string WhoWhereWhenTitleWords(std::string_view place, const GenDate& limit);

ReportDocument BuildWhoWhereWhenReport(ReportContext& context, int who, std::string_view place,
                                       const GenDate& limit, std::span<const RecordId> selection);

} // namespace kestrin
