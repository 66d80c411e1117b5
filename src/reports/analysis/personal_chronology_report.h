#pragma once

// The personal event chronology: the timeline of the current person, of
// the people picked or of everybody, one bar per person and one row per
// event with its date, place or detail and the person's age. With the
// historical flag it is the person-in-history report, which mixes in the
// historical events of each lifetime in a colour of their own.

#include "reports/analysis/person_timeline.h"
#include "reports/framework/report_context.h"

#include <span>
#include <string>
#include <vector>

namespace kestrin {

// Report ids: events of the current, the picked and all people; then the
// same in history.
inline constexpr int PersonalEventsCurrentReportId = 30;
inline constexpr int PersonalEventsSelectedReportId = 31;
inline constexpr int PersonalEventsAllReportId = 32;
inline constexpr int PersonInHistoryCurrentReportId = 33;
inline constexpr int PersonInHistorySelectedReportId = 34;
inline constexpr int PersonInHistoryAllReportId = 35;

// Who is printed.
inline constexpr int ChronologyCurrentPerson = 0;
inline constexpr int ChronologySelectedPeople = 1;
inline constexpr int ChronologyAllPeople = 2;

// The progress window appears above this number of people.
inline constexpr size_t PersonalChronologyProgressThreshold = 500;

// People by their plain display names, A-Z folded; equal names by id.
std::vector<RecordId> SortPeopleByName(const RecordStore& store, const DisplaySettings& display,
                                       std::vector<RecordId> people);

// An empty document when there is nobody to print.
ReportDocument BuildPersonalChronologyReport(ReportContext& context, bool historical, int who,
                                             RecordId currentPerson,
                                             std::span<const RecordId> selection);

// The rows of the two timeline tables (this report and who/where/when): a
// spacer, event, date, place or detail, age; texts escaped here. A
// historical row has no event and its texts in colour 3.
void WriteTimelineRow(RtfWriter& writer, const TimelineTexts& texts, bool historical);
// The heading row of those tables.
void WriteTimelineHeader(RtfWriter& writer);
// The bar over one person's rows, from RTF the caller built; the shading
// starts again under it.
void WriteTimelineBar(RtfWriter& writer, std::string_view nameRtf);

} // namespace kestrin
