/*
 * Checks the two similarity measures for names, Jaro-Winkler and Levenshtein, and the reading of
 * the match threshold from the settings. Known values come first, followed by edge cases such as
 * empty names and differing case. The faster Levenshtein forms are compared with the plain
 * distance on random words, so the plain one serves as their reference and has its own fixed
 * cases.
 */
#include "model/ini_file.h"
#include "names/jaro_winkler.h"
#include "names/levenshtein.h"

#include <gtest/gtest.h>

#include <random>

namespace kestrin {
namespace {

TEST(JaroWinkler, ReproducesPublishedWeights)
{
    const struct
    {
        const char* A;
        const char* B;
        double Weight;
    } cases[] = {
        {"MARTHA", "MARHTA", 0.971}, // long-string adjustment included
        {"DIXON", "DICKSON", 0.874},
        {"SMITH", "SMYTH", 0.935}, // I-Y counts as similar
        {"DWAYNE", "DUANE", 0.896},
    };
    for (const auto& c : cases) {
        // The expected weights have three decimals, so the tolerance leaves room for rounding.
        EXPECT_NEAR(JaroWinklerSimilarity(c.A, c.B, false), c.Weight, 0.0015) << c.A << " " << c.B;
        EXPECT_TRUE(JaroWinklerMatch(c.A, c.B, DefaultJaroWinklerThreshold)) << c.A << " " << c.B;
    }
}

TEST(JaroWinkler, EdgesOfTheComparison)
{
    EXPECT_EQ(JaroWinklerSimilarity("", "", false), 0.0);
    // The threshold lies just above zero, so the 0.0 given for two empty names falls short of it.
    EXPECT_FALSE(JaroWinklerMatch("", "", 0.0 + 1e-9));
    EXPECT_EQ(JaroWinklerSimilarity("smith", "SMITH", false), 1.0);
    // The last argument turns case sensitivity on.
    EXPECT_LT(JaroWinklerSimilarity("smith", "SMITH", true), 1.0);
    // The first 20 characters agree and the last three differ, yet the result is 1.0: the tail
    // does not count.
    EXPECT_EQ(JaroWinklerSimilarity("ABCDEFGHIJKLMNOPQRSTxyz", "ABCDEFGHIJKLMNOPQRSTuvw", true),
              1.0);
    EXPECT_EQ(JaroWinklerSimilarity("SMITH", "", false), 0.0);
    EXPECT_EQ(JaroWinklerSimilarity("ABC", "XYZ", false), 0.0);
}

TEST(JaroWinkler, MatchDrawsTheLineAtTheThresholdGiven)
{
    EXPECT_EQ(DisplaySettings{}.JaroWinklerThreshold, DefaultJaroWinklerThreshold);
    EXPECT_TRUE(JaroWinklerMatch("DIXON", "DICKSON", DefaultJaroWinklerThreshold));
    EXPECT_FALSE(JaroWinklerMatch("DIXON", "DICKSON", 0.9));
}

TEST(JaroWinkler, ThresholdComesFromTheSettings)
{
    // A decimal comma is accepted. Text that is no number, and a number out of range such as 7,
    // fall back to the default.
    const std::pair<const char*, double> cases[] = {{"0.9", 0.9},
                                                    {"0,85", 0.85},
                                                    {"", DefaultJaroWinklerThreshold},
                                                    {"high", DefaultJaroWinklerThreshold},
                                                    {"7", DefaultJaroWinklerThreshold}};
    for (const auto& [text, expected] : cases) {
        IniFile settings;
        // For the empty text nothing is written, so that case tests a missing key.
        if (*text != '\0')
            settings.WriteString("MainForm", "JaroWinkler", text);
        EXPECT_DOUBLE_EQ(ReadJaroWinklerThreshold(settings), expected) << text;
    }
}

TEST(Levenshtein, DistancesAndRatios)
{
    EXPECT_EQ(LevenshteinDistance("kitten", "sitting"), 3u);
    EXPECT_EQ(LevenshteinDistance("", "abc"), 3u);
    EXPECT_EQ(LevenshteinDistance("abc", "ABC"), 3u);
    EXPECT_EQ(LevenshteinDistance("M\xC3\xBCller", "Muller"), 1u); // ü is one character
    EXPECT_DOUBLE_EQ(LevenshteinSimilarity("abc", "ABC"), 1.0);
    // The distance is set against both lengths together: 1 - 2/4 is 0.5 here, and SMITH with SMYTH
    // gives 1 - 1/10. Unlike the distance, the similarity ignores case. Two empty texts would mean
    // 0/0 and are given 0.0.
    EXPECT_DOUBLE_EQ(LevenshteinSimilarity("AB", "CD"), 0.5);
    EXPECT_DOUBLE_EQ(LevenshteinSimilarity("SMITH", "SMYTH"), 0.9);
    EXPECT_DOUBLE_EQ(LevenshteinSimilarity("", ""), 0.0);
    EXPECT_DOUBLE_EQ(LevenshteinSimilarity("SMITH", ""), 0.0);
}

TEST(Levenshtein, BoundedDistanceAgreesWithTheFullOneUpToTheBound)
{
    // The fixed seed repeats the same words on the next run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 3);
    std::uniform_int_distribution<size_t> length(0, 9);
    const auto word = [&] {
        std::u32string text(length(random), U'A');
        for (char32_t& c : text)
            c = static_cast<char32_t>(U'A' + letter(random));
        return text;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::u32string a = word();
        const std::u32string b = word();
        const size_t full = LevenshteinDistance(a, b);
        // Words have at most 9 letters, so the bounds run from 0 to beyond the greatest possible
        // distance.
        for (size_t bound = 0; bound <= 10; ++bound) {
            const size_t bounded = BoundedLevenshteinDistance(a, b, bound);
            // Past the bound, the result need only be larger than the bound; its exact value is
            // not promised.
            if (full <= bound)
                ASSERT_EQ(bounded, full);
            else
                ASSERT_GT(bounded, bound);
        }
    }
}

TEST(Levenshtein, WordDistanceEqualsThePlainOne)
{
    // Few letters so that texts share much; a wide character and lengths on
    // both sides of 64, where the word form gives way to the table.
    std::mt19937 random(64);
    const std::u32string letters = U"ABC\u00c9";
    const auto word = [&](size_t longest) {
        std::u32string text(random() % (longest + 1), U'A');
        for (char32_t& c : text)
            c = letters[random() % letters.size()];
        return text;
    };
    for (int i = 0; i < 3000; ++i) {
        // Every tenth pair may reach 70 characters; the others stay at 12 or fewer.
        const size_t longest = i % 10 == 0 ? 70 : 12;
        const std::u32string a = word(longest);
        const std::u32string b = word(longest);
        ASSERT_EQ(WordLevenshteinDistance(a, b), LevenshteinDistance(a, b))
            << a.size() << " " << b.size();
    }
}

} // namespace
} // namespace kestrin
