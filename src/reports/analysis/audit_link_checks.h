#pragma once

// The audit's checks of one child link: dates that cannot fit the parents',
// an "Other" or "Unknown" relation, a surname other than the father's, a
// birth before the parents' union, and a mother or father too young or too
// old at the birth.

#include "reports/analysis/audit_run.h"

#include <string>

namespace kestrin {

// The link's issue rows, in the order of the checks; empty when none.
std::string AuditChildLinkIssues(AuditRun& run, const GenChild& link);

} // namespace kestrin
