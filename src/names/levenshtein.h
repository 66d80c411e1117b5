#pragma once

// Levenshtein edit distance (insertion, deletion and substitution each cost
// 1) and the similarity ratio built on it.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin {

size_t LevenshteinDistance(std::string_view a, std::string_view b);
size_t LevenshteinDistance(std::u32string_view a, std::u32string_view b);

// The distance when it is at most maxDistance, otherwise any value above
// maxDistance; stops as soon as the bound cannot be met.
size_t BoundedLevenshteinDistance(std::u32string_view a, std::u32string_view b, size_t maxDistance);

// The same distance as LevenshteinDistance, computed a machine word of
// table cells at a time while the shorter text has at most 64 characters
// (longer texts go through the plain table).
size_t WordLevenshteinDistance(std::u32string_view a, std::u32string_view b);

// (len a + len b - distance) / (len a + len b) after a-z become A-Z; 0.0 when
// both are empty.
double LevenshteinSimilarity(std::string_view a, std::string_view b);
double LevenshteinSimilarity(std::u32string_view a, std::u32string_view b);

// The ratio for two texts whose lengths add up to totalLength and whose
// distance is distance: exactly the expression LevenshteinSimilarity uses, so
// that a bound derived from it gives the same decisions.
double LevenshteinRatio(size_t totalLength, size_t distance);

} // namespace kestrin
