#pragma once

// The chronology report: the dated events of the whole database in one
// table, one row per event with its year (or month) heading, date, event,
// person or couple and their ages at the time. Four modes: every dated
// event, exact dates only, exact dates shared by more than one event, and
// anniversaries (exact dates by month and day, whatever the year).

#include "reports/framework/report_context.h"

#include <cstddef>

namespace kestrin {

inline constexpr int ChronologyReportId = 3;
inline constexpr int AnniversariesReportId = 36;

// The modes, which are also the report variants.
inline constexpr int ChronologyAllDates = 0;
inline constexpr int ChronologyExactDates = 1;
inline constexpr int ChronologySameDates = 2;
inline constexpr int ChronologyAnniversaries = 3;

// The progress window appears above this number of events.
inline constexpr size_t ChronologyProgressThreshold = 1000;

// The whole document; an empty one for a mode outside 0 to 3.
ReportDocument BuildChronologyReport(ReportContext& context, int mode);

} // namespace kestrin
