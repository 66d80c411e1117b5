#pragma once

// The statistics as an HTML fragment: the body of the web site's statistics
// page, with the figures, sections and order of the statistics report. People
// and couples are links to their pages; the page's style sheet carries the
// classes the fragment names.

#include "model/display_texts.h"
#include "model/record_store.h"
#include "reports/framework/name_texts.h"

#include <string>
#include <string_view>

namespace kestrin {

class MessageSink;

// People and couples link to the pages that pages names.
std::string BuildStatisticsHtml(const RecordStore& store, const DisplaySettings& display,
                                const PageTargets& pages, MessageSink& messages);

// The links the web pages make for a person and for a couple (the man
// first).
std::string PersonLinkHtml(const RecordStore& store, RecordId personId, const PageTargets& pages);
std::string CoupleLinksHtml(const RecordStore& store, RecordId familyId, const PageTargets& pages);

// A looked-up text that carries a little HTML (a closing note, a value with
// "&plusmn;"), made safe: its entities read, then escaped again with only the
// inline tags <b>, <u> and <i> kept; <small> around the whole when it had it.
std::string HtmlMessageText(std::string_view text);

} // namespace kestrin
