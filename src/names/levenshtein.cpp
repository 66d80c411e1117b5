#include "names/levenshtein.h"

#include "names/code_points.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
    return LevenshteinDistance(ToChars(a), ToChars(b));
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

// Bit-parallel rows (Myers, in Hyyrö's form for the whole texts): bit i of
// the vertical deltas holds the step between rows i and i + 1 of the column,
// so one text character costs a few word operations instead of a column of
// cells. The pair comparison of the place grouping spends its time here.
size_t WordLevenshteinDistance(std::u32string_view a, std::u32string_view b)
{
    if (a.size() > b.size())
        std::swap(a, b);
    // Now a, the pattern, is the shorter one.
    const size_t m = a.size();
    if (m == 0)
        return b.size();
    if (m > 64)
        return LevenshteinDistance(a, b);
    // The positions of each character in the pattern: a table for ASCII
    // (all zero between calls: only the pattern's entries are set and
    // cleared again), a look through the pattern for the others.
    thread_local std::array<uint64_t, 128> ascii{};
    bool wide = false;
    for (size_t i = 0; i < m; ++i) {
        if (a[i] < 128)
            ascii[a[i]] |= uint64_t{1} << i;
        else
            wide = true;
    }
    const auto positions = [&](char32_t c) {
        if (c < 128)
            return ascii[c];
        uint64_t mask = 0;
        if (wide)
            for (size_t i = 0; i < m; ++i)
                if (a[i] == c)
                    mask |= uint64_t{1} << i;
        return mask;
    };
    const uint64_t last = uint64_t{1} << (m - 1);
    uint64_t plus = ~uint64_t{0};
    uint64_t minus = 0;
    size_t score = m;
    for (const char32_t c : b) {
        const uint64_t eq = positions(c);
        const uint64_t xv = eq | minus;
        const uint64_t xh = (((eq & plus) + plus) ^ plus) | eq;
        uint64_t hPlus = minus | ~(xh | plus);
        uint64_t hMinus = plus & xh;
        if ((hPlus & last) != 0)
            ++score;
        else if ((hMinus & last) != 0)
            --score;
        hPlus = (hPlus << 1) | 1;
        hMinus <<= 1;
        plus = hMinus | ~(xv | hPlus);
        minus = hPlus & xv;
    }
    for (const char32_t c : a)
        if (c < 128)
            ascii[c] = 0;
    return score;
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
    return LevenshteinSimilarity(ToChars(a), ToChars(b));
}

} // namespace kestrin
