#pragma once

// The ancestor chart of a person page (ANC): a sideways pedigree of table
// cells, the father's line above the person and the mother's below, each
// generation two columns further in, up to the generation limit.

#include "model/records.h"
#include "web/web_context.h"

#include <string>

namespace kestrin {

// The chart with the settings' generation limit; "None recorded" without
// a birth parent. An aborted walk gives an empty text and leaves the
// program's abort flag raised; a walk that ran out of time gives the
// time-limit note.
std::string ExpandAncToken(WebContext& context, RecordId person);
// The same with another limit (at least 1).
std::string BuildAncestorChart(WebContext& context, RecordId person, int maxGenerations);

// "<span class="supp_dates">[b: date d: date]</span>", empty without dates.
std::string FormatLifeDatesSpan(WebContext& context, RecordId person);

// The note under a table that a walk cut short, and under one that reached
// its generation limit.
std::string WalkTimeLimitNote();
std::string GenerationLimitNote(int generations);

// Sets the handler of ANC.
void InstallAncestorTokens(WebTokenHandlers& handlers);

} // namespace kestrin
