#pragma once

// The places report: every place named in a fact, in the order of its
// characters (case counts), with the events at each place under it: the
// kind of event, its date and the person or couple. Places can be shown as
// entered or with their comma-separated parts reversed, country first.

#include "reports/framework/report_context.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

inline constexpr int PlacesReportId = 37;
// The report's variants.
inline constexpr int PlacesAsEntered = 0;
inline constexpr int PlacesInverted = 1;
// The progress window appears above this number of events.
inline constexpr size_t PlacesProgressThreshold = 1500;

// A key whose plain byte order orders places character by character: a
// character of Windows-1252 by its byte there (so upper case before lower
// case, "Z" before accented letters), any other after all of them by its
// code point; a place that begins another comes first.
std::string PlaceOrderKey(std::string_view place);

// The place index: every personal, then every family fact with a place,
// by place; the events of one place stay in the order of that walk. Each
// distinct place text is kept once, so a large database whose places
// repeat needs little more than one small entry per fact.
struct PlaceIndex
{
    struct Entry
    {
        uint32_t Place = 0; // into Places
        const GenFact* Fact = nullptr;
    };
    std::vector<std::string> Places; // trimmed, inverted when asked; in order
    std::vector<Entry> Entries;      // by place
};
PlaceIndex CollectPlaceEntries(const RecordStore& store, bool inverted);

ReportDocument BuildPlacesReport(ReportContext& context, bool inverted);

} // namespace kestrin
