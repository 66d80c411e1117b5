#pragma once

// The Personal Summary reports: one person, the people picked, every person
// in id or name order, the people of an ancestor or descendant line; and the
// Filiation report, which lists every person whose parentage is more than a
// single birth family, each with a parents table.

#include "model/anc_desc.h"
#include "reports/framework/report_context.h"

#include <vector>

namespace kestrin {

inline constexpr int PersonalSummaryReportId = 5;
inline constexpr int SelectedPersonalSummariesReportId = 8;
inline constexpr int AllPersonalSummariesByIdReportId = 9;
inline constexpr int AllPersonalSummariesByNameReportId = 10;
inline constexpr int FiliationReportId = 24;
// Runs over more people show the progress window.
inline constexpr size_t PersonalSummariesProgressThreshold = 50;

enum class SummaryOrder { ById, ByName };

ReportDocument BuildPersonalSummaryReport(ReportContext& context, RecordId personId);
ReportDocument BuildSelectedPersonalSummaries(ReportContext& context,
                                              const std::vector<RecordId>& people,
                                              bool pageNumbers = true);
ReportDocument BuildAllPersonalSummaries(ReportContext& context, SummaryOrder order);
// Every person of the line once, at the first place (entries whose Number
// is 1 are repeats). A descendant line lists each person's children
// whatever Report Setup says; the settings of the context stay as they are.
ReportDocument BuildLinePersonalSummaries(ReportContext& context, const ANCDESCLIST* line,
                                          bool descendants);
ReportDocument BuildFiliationReport(ReportContext& context);

// The people of the filiation report, by plain name (CompareText), then id.
std::vector<RecordId> CollectFiliationPeople(const RecordStore& store);
// Every person by plain name (CompareText), then id.
std::vector<RecordId> PeopleByName(const RecordStore& store);

} // namespace kestrin
