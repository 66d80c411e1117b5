#pragma once

// The Ahnentafel chart: a person's ancestors under the classic numbers (the
// subject 1, the father of n 2n, the mother 2n + 1), grouped by generation
// under dotted headings, one paragraph each. A father's paragraph also
// carries the couple's union facts when the next ancestor is his partner.
// Two styles: concise (fact digests) and narrative (sentences, with source
// marks and endnotes when asked).

#include "reports/framework/report_context.h"

#include <cstdint>

namespace kestrin {

inline constexpr int ConciseAhnentafelReportId = 14;
inline constexpr int NarrativeAhnentafelReportId = 18;
// Generations of ancestors above the subject when all are asked for.
inline constexpr int AhnentafelMaxDepth = 24;
inline constexpr size_t AhnentafelProgressThreshold = 500;

// generations 1 to 24 count the subject's own; 0 or more than 24 give 24
// generations of ancestors. An empty document when the person does not
// exist.
ReportDocument BuildAhnentafelReport(ReportContext& context, RecordId personId, int generations,
                                     bool narrative);

// The number of an ancestor entry: 2^(generation+1) - path code - 1.
uint64_t AhnentafelNumber(const AncDesc& entry);

} // namespace kestrin
