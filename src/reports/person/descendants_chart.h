#pragma once

// The descendants chart: a person and every descendant with their partners,
// one row each, indented one narrow column per generation so that the left
// borders of the empty cells draw the lines of descent.

#include "reports/framework/report_context.h"

namespace kestrin {

inline constexpr int DescendantsChartReportId = 15;
// The walk goes this many generations below the person.
inline constexpr int DescendantsChartGenerations = 14;
inline constexpr size_t DescendantsChartProgressThreshold = 2000;
// One generation column, in twips.
inline constexpr int DescendantsChartColumn = 567;
// Beyond this many generations the chart is landscape.
inline constexpr int DescendantsChartPortraitGenerations = 10;

ReportDocument BuildDescendantsChartReport(ReportContext& context, RecordId personId);

} // namespace kestrin
