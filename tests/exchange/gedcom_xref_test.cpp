/*
 * Checks XrefNumber against a table of labels: the digits are joined into one number whatever
 * letters stand between them, so @F1B2@ gives 12, and -1 answers a label without digits or a value
 * above 1000000.
 */
#include "exchange/gedcom_xref.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(GedcomXref, NumberFromTheDigitsOfTheLabel)
{
    struct Case
    {
        const char* xref;
        int32_t number;
    };
    const Case cases[] = {
        {"@I12@", 12},
        {"@F1B2@", 12},
        {"@SUBM@", -1},
        {"@I0@", 0},
        {"@I1000000@", 1000000},
        {"@I1000001@", -1},
        {"@I99999999999999999999999@", -1},
        {"@I0000000000000000000007@", 7},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XrefNumber(c.xref), c.number) << c.xref;
}

} // namespace
} // namespace kestrin
