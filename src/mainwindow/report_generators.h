#pragma once

// Registers the report and export generators the program has with the
// report runner. Ids without a generator keep their menu items disabled.

#include "reports/framework/report_context.h"

namespace kestrin {

void RegisterBuiltInReportGenerators(ReportGeneratorRegistry& registry);

} // namespace kestrin
