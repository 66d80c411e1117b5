#pragma once

// The descendants table of a person page (DESC): the person's descendants
// with their partners, one column per generation, up to the generation
// limit.

#include "model/records.h"
#include "web/web_context.h"

#include <string>

namespace kestrin {

// The table with the settings' generation limit; "None recorded" without
// partner or descendant. An aborted walk gives an empty text and leaves the
// program's abort flag raised; a walk that ran out of time gives the
// time-limit note.
std::string ExpandDescToken(WebContext& context, RecordId person);
// The same with another limit (at least 1).
std::string BuildDescendantTable(WebContext& context, RecordId person, int maxGenerations);

// A person's name as the table links it, kept in the run's LinkedNames;
// the same as FormatPersonName with the table's name options.
const std::string& DescendantLinkedName(WebContext& context, RecordId person);

// Sets the handler of DESC.
void InstallDescendantTokens(WebTokenHandlers& handlers);

} // namespace kestrin
