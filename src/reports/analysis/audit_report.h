#pragma once

// The database audit report: one table of potential problems, found by the
// person, surname spelling, child link, couple, unused evidence and missing
// attachment passes in that order. The rows flag data as suspect; nothing
// is changed.

#include "reports/framework/report_context.h"
#include "reports/framework/report_options.h"

#include <cstddef>

namespace kestrin {

inline constexpr int AuditReportId = 28;
// The progress window appears above this many steps, or above this many
// attachments to look up (file look-ups are slow on network folders).
inline constexpr size_t AuditProgressSteps = 1500;
inline constexpr size_t AuditProgressAttachments = 500;
// Above this many name records the surname pass, which cannot be stopped,
// says so in the progress window and takes Abort away while it runs.
inline constexpr size_t AuditSurnamePauseNames = 2000;

ReportDocument BuildAuditReport(ReportContext& context, const AuditThresholds& options);

} // namespace kestrin
