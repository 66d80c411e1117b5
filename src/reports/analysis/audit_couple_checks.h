#pragma once

// The audit's checks of one family: missing or repeated partners, partners
// whose dates cannot fit, of the same sex or surname, too young, too old or
// too far apart at the union, a break-up before the union, family facts in
// other calendars or outside the partners' lives, children born over too
// many years, too close together or long after the union, and other
// families of the same two partners.

#include "reports/analysis/audit_run.h"

#include <string>

namespace kestrin {

// The family's issue rows, in the order of the checks; empty when none.
std::string AuditCoupleIssues(AuditRun& run, const GenFamily& family);

} // namespace kestrin
