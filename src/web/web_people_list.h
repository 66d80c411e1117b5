#pragma once

// The body of the people list page (PEOPLELIST): everybody with a surname
// in name order with life dates and partners; and of the statistics page
// (STATISTICS).

#include "web/web_context.h"

#include <string>

namespace kestrin {

std::string ExpandPeopleListToken(WebContext& context);

// Sets the handlers of PEOPLELIST and STATISTICS.
void InstallPeopleListTokens(WebTokenHandlers& handlers);

} // namespace kestrin
