#pragma once

// The privacy report: the people marked private in name order, with their
// birth and death dates and the families that depend on them (those in
// which they are a partner and those of which they are a child).

#include "reports/framework/report_context.h"

#include <string>

namespace kestrin {

inline constexpr int PrivacyReportId = 23;
// The progress window appears above this number of private people.
inline constexpr size_t PrivacyProgressThreshold = 500;

// "Partner in: 3, 8; Child of: 1": the families in which the person is a
// partner (id order), then those of which the person is a child (one per
// child link, in link order); empty when there are none. Plain text.
std::string PrivacyDependantsText(const RecordStore& store, RecordId personId);

ReportDocument BuildPrivacyReport(ReportContext& context);

} // namespace kestrin
