#pragma once

// The values of the tokens most pages share: the database's title and meta
// tags, the page person's or couple's name, links to the neighbouring
// people, the generation date and the navigation bar.

#include "model/clock.h"
#include "model/display_texts.h"
#include "web/web_context.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

// Sets the handlers of DBNAME, FULLNAME, LNK_NAME, LNK_PREV, LNK_NEXT, the
// five META tokens, COUPLENAMES, LNK_COUPLENAMES, GENDATE_L, GENDATE_S and
// NAVBAR.
void InstallCommonWebTokens(WebTokenHandlers& handlers);

// The options of a name that links to its person's page, and of a couple's
// names linked so.
inline constexpr uint16_t LinkedNameOptions = name_options::BoldSurname | name_options::Familiar |
                                              name_options::TitleSuffix | name_options::Link;
inline constexpr uint16_t LinkedCoupleOptions = LinkedNameOptions | name_options::ManFirst;

// The owner's date in dates as HTML; "" when it has none.
std::string DateHtml(const DateMap& dates, RecordId owner);

// A meta tag: the prefix up to the opening quote of CONTENT, the text as
// HTML (quotes and markup escaped, so nothing stored becomes a tag, an
// attribute or a token marker) and "\">".
std::string MetaTag(std::string_view prefix, std::string_view content);

// The date as "5 March 2026", or with abbreviate "5 Mar 2026".
std::string FormatGenerationDate(const ClockDateTime& date, bool abbreviate);

// The program's description and copyright line, each after one blank.
std::string ProgramDescription();

// The navigation bar for a page type (NavBarSurnameIndex and the rest; 0 for
// every other page), its links ending in extension.
std::string BuildNavBar(int32_t pageType, std::string_view extension);

// The birth, death and union dates of the run, filled on first use.
void PrepareRunDates(WebContext& context);

} // namespace kestrin
