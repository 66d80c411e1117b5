#pragma once

// The personal details table of a person page (PERDATA): the life facts
// with the full name and birth sex, the other facts, the other names and
// an evidence row linking the note, source and album pages of the person.

#include "model/personal_fact_order.h"
#include "model/records.h"
#include "web/web_context.h"

#include <cstdint>
#include <string>

namespace kestrin {

// The whole table; empty when no person has the id. Writes the pages of
// the notes and sources the evidence row links.
std::string ExpandPerDataToken(WebContext& context, RecordId person);

// Rows of every name but the preferred one; empty below two names. Cited
// ids go into the context's person evidence.
std::string BuildOtherNamesRows(WebContext& context, RecordId person);

// The evidence row from the context's person evidence; empty when there is
// nothing to list.
std::string BuildPersonEvidenceRow(WebContext& context, RecordId person);

// Sets the handler of PERDATA.
void InstallPersonDetailsTokens(WebTokenHandlers& handlers);

} // namespace kestrin
