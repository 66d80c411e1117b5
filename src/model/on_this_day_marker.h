#pragma once

#include <string_view>

namespace kestrin {

// The first 13 characters of an on-this-day data file: the date tools read
// only files that begin with it, and the export writes it. Its first
// character is none of the line type letters, so the marker line never
// passes as a data line.
inline constexpr std::string_view OnThisDayMarker = "#KESTRIN-OTD#";

} // namespace kestrin
