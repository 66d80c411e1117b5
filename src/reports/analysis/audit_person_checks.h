#pragma once

// The audit's checks of one person: the preferred name, the vital events
// (too many, in an impossible order, too late), the age at death, the birth
// sex, other calendars, events before birth or after death, and improbably
// many unions or children.

#include "reports/analysis/audit_run.h"

#include <string>

namespace kestrin {

// The person's issue rows, in the order of the checks; empty when none.
std::string AuditPersonIssues(AuditRun& run, const GenPerson& person);

// The label of a fact's type; a user-defined type shows its own name.
std::string FactTypeLabel(const GenFact& fact, bool family);

} // namespace kestrin
