/*
 * Checks the conversions between the one-line values of a language file and the program's texts:
 * cutting translator comments, and coding line breaks and tabs in both directions.
 */
#include "language/language_file.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(LanguageText, StripsTranslatorComments)
{
    struct Case
    {
        const char* value;
        const char* expected;
    };
    // Slashes start a comment at the beginning or after a blank, so the pair inside a web address
    // stays. The blank before a comment goes with it.
    const Case cases[] = {
        {"Titel // Name title", "Titel"},
        {"Titel", "Titel"},
        {"  as read  ", "  as read  "}, // untouched without a comment
        {"", ""},
        {"// only a note", ""},
        {"see http://example.org", "see http://example.org"},
        {"see http://example.org // web site", "see http://example.org"},
        {"a // b // c", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripLanguageComment(c.value), c.expected) << c.value;
    }
}

TEST(LanguageText, EncodesLineBreaksOnOneLineAndBack)
{
    struct Case
    {
        const char* text;
        const char* encoded;
        const char* decoded; // what decoding the encoded value gives
    };
    // The way back is not exact: all breaks return as LF and outer blanks are lost, though breaks
    // at the ends survive.
    const Case cases[] = {
        {"one\r\ntwo", "one#|#two", "one\ntwo"},
        {"one\ntwo\rthree", "one#|#two#|#three", "one\ntwo\nthree"},
        {"  padded\n", "padded#|#", "padded\n"},
        {"\n\nx", "#|##|#x", "\n\nx"},
        {"plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeLanguageText(c.text), c.encoded) << c.text;
        EXPECT_EQ(DecodeLanguageText(c.encoded), c.decoded) << c.encoded;
    }
    EXPECT_EQ(DecodeLanguageText("  a#|#b \t"), "a\nb");
    EXPECT_EQ(EncodeLanguageTabs("a\tb\t"), "a\\tb\\t");
    // A backslash has no escape of its own: of two before a t, the first stays and the second
    // forms the tab.
    EXPECT_EQ(DecodeLanguageTabs("a\\tb\\\\t"), "a\tb\\\t");
}

} // namespace
} // namespace kestrin
