/*
 * Checks Metaphone in its two modes: with true as the last argument it writes the word's code,
 * with false it compares that code with the string passed in. The match functions are then tested
 * on pairs of names.
 */
#include "names/metaphone.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

std::string Code(std::string_view word)
{
    std::string code;
    EXPECT_TRUE(Metaphone(word, code, true)) << word;
    return code;
}

TEST(Metaphone, CodesReferenceWords)
{
    // TH is coded as the letter O, so THOMAS gives OMS and smith gives SMO.
    const std::pair<const char*, const char*> cases[] = {
        {"DIXON", "TKSN"}, {"DICKSON", "TKSN"},   {"THOMAS", "OMS"}, {"DUMB", "TM"},
        {"SIGN", "SN"},    {"SIGNED", "SNT"},     {"KNIGHT", "NFT"}, {"WHITE", "WT"},
        {"XAVIER", "SFR"}, {"aebersold", "EBRS"}, {"smith", "SMO"},
    };
    for (const auto& [word, code] : cases)
        EXPECT_EQ(Code(word), code) << word;
}

TEST(Metaphone, WordWithoutLettersGeneratesNothing)
{
    std::string code = "KEEP";
    EXPECT_FALSE(Metaphone("123 -", code, true));
    EXPECT_EQ(code, "KEEP");
    std::string empty;
    // When comparing, a word without letters agrees with an empty code and with no other shown
    // here.
    EXPECT_TRUE(Metaphone("123", empty, false));
    EXPECT_FALSE(Metaphone("123", code, false));
}

TEST(Metaphone, CompareNeedsTheWholeCode)
{
    std::string stored = "TKS";
    EXPECT_FALSE(Metaphone("DIXON", stored, false)); // built code longer
    stored = "TKSNX";
    EXPECT_FALSE(Metaphone("DIXON", stored, false)); // stored code longer
    stored = "TKSN";
    EXPECT_TRUE(Metaphone("DICKSON", stored, false));
}

TEST(Metaphone, MatchComparesWithTheFirstNamesCode)
{
    EXPECT_TRUE(MetaphoneMatch("DIXON", "DICKSON"));
    EXPECT_TRUE(MetaphoneMatchesCode("DICKSON", "TKSN"));
    EXPECT_TRUE(MetaphoneMatch("THOMAS", "OMAS"));
    EXPECT_FALSE(MetaphoneMatch("THOMAS", "SMITH"));
    // An empty first name yields no code and so no match, unlike W, whose code exists but is
    // empty.
    EXPECT_FALSE(MetaphoneMatch("", "SMITH"));
    EXPECT_TRUE(MetaphoneMatch("W", "ANYTHING")); // W codes empty
}

TEST(Metaphone, LongWordUsesItsFirstLetters)
{
    const std::string word = "SMITH" + std::string(595, 'A');
    EXPECT_EQ(Code(word), "SMO");
}

} // namespace
} // namespace kestrin
