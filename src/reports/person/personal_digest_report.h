#pragma once

// Personal digests: one compact paragraph per person under the person's id:
// name, vital facts (and the other facts when asked), birth parents, and
// for each family as partner the partner, the union facts, the family id
// and the children.

#include "reports/framework/report_context.h"
#include "reports/framework/report_options.h"

#include <vector>

namespace kestrin {

inline constexpr int PersonalDigestReportId = 42;
inline constexpr size_t PersonalDigestProgressThreshold = 500;
inline constexpr size_t PersonalDigestFlushSize = 50000;

// options.Who 0 every person, 1 the people given; options.Order 0 by id, 1
// by name; options.NonBdm adds the other facts of people and families.
ReportDocument BuildPersonalDigestReport(ReportContext& context, const DigestOptions& options,
                                         const std::vector<RecordId>& selected);

} // namespace kestrin
