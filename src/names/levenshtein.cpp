#include "names/levenshtein.h"

#include "names/code_points.h"

#include <algorithm>
#include <vector>

namespace kestrin {

size_t LevenshteinDistance(std::u32string_view a, std::u32string_view b)
{
    std::vector<size_t> previous(b.size() + 1);
    std::vector<size_t> current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

size_t LevenshteinDistance(std::string_view a, std::string_view b)
{
    return LevenshteinDistance(ToCodePoints(a), ToCodePoints(b));
}

size_t BoundedLevenshteinDistance(std::u32string_view a, std::u32string_view b, size_t maxDistance)
{
    if (a.size() < b.size())
        std::swap(a, b);
    // Now a is the longer one; the length difference alone is a lower bound.
    if (a.size() - b.size() > maxDistance)
        return maxDistance + 1;
    if (b.empty())
        return a.size();

    // Only cells within maxDistance of the diagonal can stay within the
    // bound; cells outside the band count as over it.
    const size_t over = maxDistance + 1;
    // Kept between calls: the surname grouping calls this millions of times.
    thread_local std::vector<size_t> previous;
    thread_local std::vector<size_t> current;
    previous.assign(b.size() + 1, over);
    current.assign(b.size() + 1, over);
    for (size_t j = 0; j <= std::min(b.size(), maxDistance); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        const size_t low = i > maxDistance ? i - maxDistance : 1;
        const size_t high = std::min(b.size(), i + maxDistance);
        current[0] = i <= maxDistance ? i : over;
        current[low - 1] = low == 1 ? current[0] : over;
        if (high < b.size())
            current[high + 1] = over;
        size_t rowMinimum = current[0];
        for (size_t j = low; j <= high; ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            const size_t value =
                std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            current[j] = std::min(value, over);
            rowMinimum = std::min(rowMinimum, current[j]);
        }
        if (rowMinimum > maxDistance)
            return over;
        std::swap(previous, current);
    }
    return previous[b.size()];
}

double LevenshteinRatio(size_t totalLength, size_t distance)
{
    return static_cast<double>(totalLength - distance) / static_cast<double>(totalLength);
}

double LevenshteinSimilarity(std::u32string_view a, std::u32string_view b)
{
    if (a.empty() && b.empty())
        return 0.0;
    std::u32string upperA(a);
    std::u32string upperB(b);
    // Only a-z fold; a wider character must not pass through a char.
    const auto upper = [](char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; };
    for (char32_t& c : upperA)
        c = upper(c);
    for (char32_t& c : upperB)
        c = upper(c);
    return LevenshteinRatio(a.size() + b.size(), LevenshteinDistance(upperA, upperB));
}

double LevenshteinSimilarity(std::string_view a, std::string_view b)
{
    return LevenshteinSimilarity(ToCodePoints(a), ToCodePoints(b));
}

} // namespace kestrin
