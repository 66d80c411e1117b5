#pragma once

// The "Personal and Family Statistics Report": the figures of StatisticsData,
// the surname tables, the fact-type counts and the sizes of the database, as
// one RTF document over the whole store. It takes no options.

#include "reports/framework/report_context.h"

namespace kestrin {

inline constexpr int StatisticsReportId = 21;

ReportDocument BuildStatisticsReport(ReportContext& context, const ReportArgs& args);

// A message text that is RTF already (a closing note), made safe to insert:
// the English text when a translation's braces do not balance, characters
// beyond ASCII as RTF escapes.
std::string RtfMessageFragment(std::string_view key);

} // namespace kestrin
