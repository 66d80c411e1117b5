/*
 * Runs GEDCOM name values through SplitGedcomName and compares all three parts with literal
 * results, then checks two helpers that work on the text from the first separator to the last.
 */
#include "exchange/gedcom_name.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(GedcomName, SplitsFamiliarSurnameAndGiven)
{
    struct Case
    {
        const char* value;
        const char* surname;
        const char* given;
        const char* familiar;
    };
    // With two or more slashes the surname runs from the first to the last, so inner slashes stay
    // in it. What follows joins the given name: "Mary" and "Sr" give "Mary Sr".
    const Case cases[] = {
        {"Mary \"Polly\" /Brown/ Sr", "Brown", "Mary Sr", "Polly"},
        {"John /Smith/", "Smith", "John", ""},
        {"/Smith/", "Smith", "", ""},
        {"John  Paul   Jones", "", "John Paul Jones", ""},
        {"John /Smith", "Smith", "John", ""},
        {"John /", "", "John", ""},
        {"Ann /de la /Cruz/ Jr/", "de la /Cruz/ Jr", "Ann", ""},
        {"\"\" Bob", "", "Bob", ""},
        {"Bob \"only one", "", "Bob \"only one", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const GedcomNameParts parts = SplitGedcomName(c.value);
        EXPECT_EQ(parts.Surname, c.surname) << c.value;
        EXPECT_EQ(parts.Given, c.given) << c.value;
        EXPECT_EQ(parts.Familiar, c.familiar) << c.value;
    }
    EXPECT_EQ(TextBetweenFirstAndLast("a/b/c/d", '/'), "b/c");
    EXPECT_EQ(TextBetweenFirstAndLast("a//d", '/'), "");
    EXPECT_EQ(CutFirstToLast("a/b/c", '/', '_'), "a_c");
    EXPECT_EQ(CutFirstToLast("a/b", '/', '_'), "a/b");
}

} // namespace
} // namespace kestrin
