#pragma once

// The on-this-day export: every exact-date event of the database as a line
// of an on-this-day data file, the plain-text file the date tools read to
// show a day's births, deaths and events. UTF-8, LF line ends:
//   line 1   the marker, "  <-- " and a word about it
//   then     B (birth), D (death) or S (any other event), the Gregorian
//            month, day and year as "MMDDYYYY", a blank and the text.

#include "reports/framework/report_context.h"

#include <cstddef>

namespace kestrin {

// The progress window appears above this number of events.
inline constexpr size_t OnThisDayProgressThreshold = 1000;

// The whole file's text; empty when the database has no exact-date event.
// With an Output in the context the text goes there in pieces as it grows
// and the document holds only the rest.
ReportDocument BuildOnThisDayExport(ReportContext& context);

} // namespace kestrin
