/*
 * Runs words through MString::DoubleMetaphone and compares the primary and alternate codes. The
 * later tests pin down what happens to strings the caller passes in already filled, which matters
 * to a caller that reuses them.
 */
#include "names/double_metaphone.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

struct DoubleMetaphoneCase
{
    const char* Word;
    const char* Primary;
    const char* Alternate; // empty when no step supplies an alternate part
};

TEST(DoubleMetaphone, CodesReferenceWords)
{
    // The accented words are split after the hex escape because the A that follows would otherwise
    // be read as another hex digit. Plain letters code alike in both cases, but PEÑA gives PN and
    // peña gives P.
    const DoubleMetaphoneCase cases[] = {
        {"SMITH", "SM0", "XMT"},
        {"SCHMIDT", "XMT", "SMT"},
        {"THOMPSON", "TMPS", ""},
        {"BLANX", "PLNKS", ""},
        {"XAVIER", "SF", "SFR"},
        {"DUMB", "TM", ""},
        {"CAESAR", "SSR", ""},
        {"CHIANTI", "KNT", ""},
        {"MICHAEL", "MKL", "MXL"},
        {"ARNOW", "ARN", "ARNF"},
        {"BACHER", "PKR", ""},
        {"EDGE", "AJ", ""},
        {"HUGH", "H", ""},
        {"LAUGH", "LF", ""},
        {"CZERNY", "SRN", "XRN"},
        {"WRIGHT", "RT", ""},
        {"JOSE", "HS", ""},
        {"GALLEGOS", "KLKS", "KKS"},
        {"VAN CHER", "FNKR", ""},
        {"VANCHER", "FNXR", "FNKR"},
        {"Smith", "SM0", "XMT"},
        {"\xC3\x87"
         "A",
         "S", ""},
        {"PE\xC3\x91"
         "A",
         "PN", ""},
        {"pe\xC3\xB1"
         "a",
         "P", ""},
    };
    for (const auto& c : cases) {
        // Fresh strings for each word: with shared ones, THOMPSON would still show the SMT left by
        // SCHMIDT.
        std::string primary;
        std::string alternate;
        MString(c.Word).DoubleMetaphone(primary, alternate);
        EXPECT_EQ(primary, c.Primary) << c.Word;
        EXPECT_EQ(alternate, c.Alternate) << c.Word;
    }
}

TEST(DoubleMetaphone, EmptyWordLeavesOutputsAsPassed)
{
    // Filled strings tell an untouched output from a cleared one.
    std::string primary = "keep";
    std::string alternate = "this";
    MString("").DoubleMetaphone(primary, alternate);
    EXPECT_EQ(primary, "keep");
    EXPECT_EQ(alternate, "this");
}

TEST(DoubleMetaphone, AlternateOutputUntouchedWithoutAlternatePart)
{
    std::string primary;
    std::string alternate = "old";
    MString("THOMPSON").DoubleMetaphone(primary, alternate);
    EXPECT_EQ(alternate, "old");
}

} // namespace
} // namespace kestrin
