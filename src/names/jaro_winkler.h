#pragma once

// Jaro-Winkler name similarity in the strcmp95 form: the similar-character
// and long-string adjustments included.

#include "model/display_texts.h"

#include <string_view>

namespace kestrin {

class IniFile;

// The threshold of JaroWinklerMatch the settings hold (section MainForm, key
// JaroWinkler; never written back): the default when it is missing or
// unreadable. The display settings carry it (DisplaySettings).
double ReadJaroWinklerThreshold(const IniFile& settings);

// Similarity in [0, 1] of the first 20 characters of each text; two empty
// texts give 0.0 so that an empty name never passes a filter.
double JaroWinklerSimilarity(std::string_view a, std::string_view b, bool caseSensitive);

// The strcmp95 comparator on two texts of the given length (the shorter one
// padded with blanks).
double JaroWinklerWeight(std::u32string_view a, std::u32string_view b, size_t length,
                         bool noLongStrings, bool noUpperCasing);

bool JaroWinklerMatch(std::string_view a, std::string_view b, double threshold);

} // namespace kestrin
