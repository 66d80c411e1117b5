#pragma once

// The search results report: the criteria in a boxed table, then one block
// per result of the search window's list, in its current order, separated
// by dotted rules.

#include "maintenance/search_criteria.h"
#include "reports/framework/report_context.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrin {

inline constexpr int SearchResultsReportId = 48;

// Above this many results the report shows its progress and can be aborted.
inline constexpr size_t SearchReportProgressThreshold = 400;

// What the report reads from the search window at the moment it runs.
struct SearchReportInput
{
    SearchCriteria Criteria;   // as the controls hold them now
    std::string DateLimitText; // the date limit as the window shows it
    const std::vector<GenSearch>* Results = nullptr;
};

ReportDocument BuildSearchResultsReport(ReportContext& context, const SearchReportInput& input);

// Registers the report with a source that gives the window's input when a
// run starts; a source that gives no results makes an empty report.
void RegisterSearchResultsReport(ReportGeneratorRegistry& registry,
                                 std::function<SearchReportInput()> source);

} // namespace kestrin
