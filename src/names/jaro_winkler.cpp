/*
 * Scores how alike two names are, from 0 to 1, and tests the score against a threshold. A
 * comparison decodes both texts, cuts them to a fixed length and answers at once for equal ones;
 * otherwise it pads them to one length and passes them to the weight function. That function
 * counts characters common to both within a window, those out of order and similar leftovers, then
 * adds bonuses for a shared start and for long texts. The one piece of shared state is a constant
 * table built on first use.
 */
#include "names/jaro_winkler.h"

#include "model/ini_file.h"
#include "names/code_points.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace kestrin {

namespace {

constexpr size_t ComparedLength = 20;
constexpr size_t WeightTableSize = 91; // character codes 0 to 90

using WeightTable = std::array<std::array<int, WeightTableSize>, WeightTableSize>;

// Each pair is entered in both orders, so a lookup need not sort its two characters; pairs not
// listed weigh 0.
const WeightTable& SimilarCharacterWeights()
{
    static const WeightTable table = [] {
        static constexpr std::array<std::array<char, 2>, 36> SimilarCharacterPairs = {{
            {'A', 'E'}, {'A', 'I'}, {'A', 'O'}, {'A', 'U'}, {'B', 'V'}, {'E', 'I'},
            {'E', 'O'}, {'E', 'U'}, {'I', 'O'}, {'I', 'U'}, {'O', 'U'}, {'I', 'Y'},
            {'E', 'Y'}, {'C', 'G'}, {'E', 'F'}, {'W', 'U'}, {'W', 'V'}, {'X', 'K'},
            {'S', 'Z'}, {'X', 'S'}, {'Q', 'C'}, {'U', 'V'}, {'M', 'N'}, {'L', 'I'},
            {'Q', 'O'}, {'P', 'R'}, {'I', 'J'}, {'2', 'Z'}, {'5', 'S'}, {'8', 'B'},
            {'1', 'I'}, {'1', 'L'}, {'0', 'O'}, {'0', 'Q'}, {'C', 'K'}, {'G', 'J'},
        }};
        WeightTable weights{};
        for (const auto& [x, y] : SimilarCharacterPairs) {
            weights[static_cast<size_t>(x)][static_cast<size_t>(y)] = 3;
            weights[static_cast<size_t>(y)][static_cast<size_t>(x)] = 3;
        }
        return weights;
    }();
    return table;
}

// Must hold before a character is used as a table index. Lower-case letters start at 97 and fall
// outside.
bool InWeightRange(char32_t c)
{
    return c > 0 && c < WeightTableSize;
}
bool NotDigit(char32_t c)
{
    return !IsAsciiDigit(c);
}

std::u32string_view StripBlanks(std::u32string_view text)
{
    const size_t first = text.find_first_not_of(U' ');
    if (first == std::u32string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(U' ');
    return text.substr(first, last - first + 1);
}

// Case folding for the equality test: ASCII plus the Latin-1 letters, which
// is what names hold in practice.
char32_t FoldCodePoint(char32_t c)
{
    if (IsAsciiUpper(c))
        return c + 32;
    // Capitals in this block sit 32 below their small forms, so 0xC9 folds to 0xE9; 0xD7 is the
    // multiplication sign and has none.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

bool EqualIgnoringCase(std::u32string_view a, std::u32string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char32_t x, char32_t y) { return FoldCodePoint(x) == FoldCodePoint(y); });
}

} // namespace

double ReadJaroWinklerThreshold(const IniFile& settings)
{
    std::string text = settings.ReadString("MainForm", "JaroWinkler", "");
    // Files written where the decimal separator is a comma hold "0,85".
    std::replace(text.begin(), text.end(), ',', '.');
    double value = DefaultJaroWinklerThreshold;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "0.85x" gives the default. The range test is a
    // negation so that NaN, which fails every comparison, is refused too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !(value >= 0.0 && value <= 1.0))
        value = DefaultJaroWinklerThreshold;
    return value;
}

double JaroWinklerWeight(std::u32string_view a, std::u32string_view b, size_t length,
                         bool noLongStrings, bool noUpperCasing)
{
    a = a.substr(0, length);
    b = b.substr(0, length);
    // Padding goes again here, so the lengths below count real characters.
    const std::u32string_view strippedA = StripBlanks(a);
    const std::u32string_view strippedB = StripBlanks(b);
    if (strippedA.empty() || strippedB.empty())
        return 0.0;

    std::u32string ying(strippedA);
    std::u32string yang(strippedB);
    const size_t l1 = ying.size();
    const size_t l2 = yang.size();
    const size_t minv = std::min(l1, l2);
    // Signed arithmetic keeps a length of 1 from wrapping. Lengths up to 3 give a range of 0,
    // which pairs equal positions only; 8 gives 3.
    const long searchRange = std::max(0L, static_cast<long>(std::max(l1, l2)) / 2 - 1);
    if (!noUpperCasing) {
        for (char32_t& c : ying)
            c = AsciiUpper(c);
        for (char32_t& c : yang)
            c = AsciiUpper(c);
    }

    // 0 free, 1 common, 2 used by the similar-character adjustment.
    std::vector<char> yingFlag(l1, 0);
    std::vector<char> yangFlag(l2, 0);
    long common = 0;
    for (size_t i = 0; i < l1; ++i) {
        const long low = std::max(0L, static_cast<long>(i) - searchRange);
        const long high = std::min(static_cast<long>(i) + searchRange, static_cast<long>(l2) - 1);
        for (long j = low; j <= high; ++j) {
            const auto jj = static_cast<size_t>(j);
            // A character takes the first free equal one and blocks it, so both flag arrays end up
            // with the same number of 1s, which the order check below relies on.
            if (yangFlag[jj] == 0 && yang[jj] == ying[i]) {
                yangFlag[jj] = 1;
                yingFlag[i] = 1;
                ++common;
                break;
            }
        }
    }
    if (common == 0)
        return 0.0;

    // Walks the common characters of both texts side by side. A swapped pair disagrees twice,
    // hence the halving: MARTHA and MARHTA give 1 transposition.
    long transpositions = 0;
    size_t k = 0;
    for (size_t i = 0; i < l1; ++i) {
        if (yingFlag[i] != 1)
            continue;
        while (k < l2 && yangFlag[k] != 1)
            ++k;
        if (k < l2 && ying[i] != yang[k])
            ++transpositions;
        ++k;
    }
    transpositions /= 2;

    long similar = 0;
    // Runs only while the shorter text has unpaired characters. The mark 2 keeps a character from
    // serving two similar pairs.
    if (static_cast<long>(minv) > common) {
        const WeightTable& weights = SimilarCharacterWeights();
        for (size_t i = 0; i < l1; ++i) {
            if (yingFlag[i] != 0 || !InWeightRange(ying[i]))
                continue;
            for (size_t j = 0; j < l2; ++j) {
                if (yangFlag[j] != 0 || !InWeightRange(yang[j]))
                    continue;
                const int weight = weights[ying[i]][yang[j]];
                if (weight > 0) {
                    similar += weight;
                    yangFlag[j] = 2;
                    break;
                }
            }
        }
    }

    // DIXON and DICKSONX share D, I, O and N, and X with K is a similar pair: sim is 4.3 and the
    // weight (4.3/5 + 4.3/8 + 4/4) / 3, about 0.799.
    const double sim = static_cast<double>(similar) / 10.0 + static_cast<double>(common);
    double weight = (sim / static_cast<double>(l1) + sim / static_cast<double>(l2) +
                     static_cast<double>(common - transpositions) / static_cast<double>(common)) /
                    3.0;
    if (weight > 0.7) {
        const size_t prefixLimit = std::min<size_t>(4, minv);
        size_t i = 0;
        while (i < prefixLimit && ying[i] == yang[i] && NotDigit(ying[i]))
            ++i;
        const auto prefix = static_cast<long>(i);
        // Each bonus is a share of what is missing to 1, so the result cannot pass 1. MARTHA and
        // MARHTA share three first letters and go from 0.944 to 0.961.
        weight += static_cast<double>(prefix) * 0.1 * (1.0 - weight);
        if (!noLongStrings && minv > 4 && common > prefix + 1 &&
            2 * common >= static_cast<long>(minv) + prefix && NotDigit(ying[0])) {
            // Rewards agreement beyond the start: the same pair gains 2/8 of the rest and ends
            // near 0.971.
            weight += (1.0 - weight) * static_cast<double>(common - prefix - 1) /
                      static_cast<double>(static_cast<long>(l1 + l2) - 2 * prefix + 2);
        }
    }
    return weight;
}

double JaroWinklerSimilarity(std::string_view a, std::string_view b, bool caseSensitive)
{
    std::u32string first = ToChars(a).substr(0, ComparedLength);
    std::u32string second = ToChars(b).substr(0, ComparedLength);
    if (first.empty() && second.empty())
        return 0.0;
    // The cut comes first, so texts that differ only after it count as equal.
    if (caseSensitive ? first == second : EqualIgnoringCase(first, second))
        return 1.0;
    const size_t length = std::max(first.size(), second.size());
    first.resize(length, U' ');
    second.resize(length, U' ');
    return JaroWinklerWeight(first, second, length, false, caseSensitive);
}

bool JaroWinklerMatch(std::string_view a, std::string_view b, double threshold)
{
    return JaroWinklerSimilarity(a, b, false) >= threshold;
}

} // namespace kestrin
