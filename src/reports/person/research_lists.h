#pragma once

// The research lists: the people at whom the tree stops (recorded as nobody's
// child) and the people cut off from it (in no family at all), as a person
// index in name order without the parents.

#include "reports/framework/report_context.h"

namespace kestrin {

inline constexpr int ResearchListReportId = 4;
// Kinds (the report's Variant).
inline constexpr int StartOfLinePeople = 0;
inline constexpr int UnlinkedPeople = 1;
inline constexpr size_t ResearchListProgressThreshold = 500;

ReportDocument BuildResearchListReport(ReportContext& context, int kind);

} // namespace kestrin
