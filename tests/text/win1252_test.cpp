/*
 * Checks the conversions between Windows-1252 bytes, code points and UTF-8 in both directions, and
 * the check for well-formed UTF-8. Single bytes come first, then text that is not valid UTF-8,
 * then whole strings with characters the code page lacks. The last test puts short sequences at
 * many offsets in ASCII text.
 */
#include "text/win1252.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(Win1252, MapsBothWays)
{
    struct Case
    {
        unsigned char byte;
        char32_t cp;
    };
    // 0x81 has no character in the code page, so it is expected to map to the code point of the
    // same number and back.
    const Case cases[] = {{'A', U'A'},  {0x80, U'€'}, {0x8A, U'Š'}, {0x9F, U'Ÿ'},
                          {0xE9, U'é'}, {0xB1, U'±'}, {0xFF, U'ÿ'}, {0x81, 0x81}};
    for (const auto& c : cases) {
        EXPECT_EQ(FromWin1252(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(ToWin1252(c.cp), c.byte) << int(c.byte);
    }
    EXPECT_EQ(ToWin1252(U'Ł'), -1);
    EXPECT_EQ(ToWin1252(0x80), -1); // C1 control that the code page does not use
}

TEST(Win1252, InvalidUtf8DecodesBytewiseAsWin1252)
{
    // The literal is split because a hex escape takes every hex digit that follows: "\xE9b" would
    // be read as one escape.
    const std::string text = "a\xE9"
                             "b\xC3"; // lone é byte, truncated sequence at the end
    size_t pos = 0;
    std::u32string decoded;
    while (pos < text.size()) {
        decoded += NextCodePoint(text, pos);
    }
    EXPECT_EQ(decoded, U"aébÃ");
    EXPECT_FALSE(IsValidUtf8(text));
    EXPECT_EQ(DecodeLegacyText(text), "aébÃ");
    EXPECT_EQ(DecodeLegacyText("Łódź"), "Łódź");
}

TEST(Win1252, EncodesAndReportsWhatDoesNotFit)
{
    std::string out;
    EXPECT_TRUE(Utf8ToWin1252("Café €5", out));
    EXPECT_EQ(out, "Caf\xE9 \x80"
                   "5");
    EXPECT_EQ(Win1252ToUtf8(out), "Café €5");
    // A failed conversion still fills out, replacing its earlier text. Each character that does
    // not fit becomes one question mark, even the emoji with its four UTF-8 bytes.
    EXPECT_FALSE(Utf8ToWin1252("Łódź 😀", out));
    EXPECT_EQ(out, "?\xF3"
                   "d? ?");
    EXPECT_FALSE(FitsWin1252("😀"));
    EXPECT_TRUE(IsValidUtf8("😀"));
}

TEST(Win1252, Utf8CheckFindsAFaultWhereverItStandsInLongAsciiText)
{
    // ASCII is skipped in blocks; a sequence straddling a block's edge or the
    // text's end must be judged as it is anywhere else.
    struct Case
    {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"\xC3\xA9", true},  {"\xE2\x82\xAC", true},  {"\xF0\x9F\x98\x80", true},
        {"\xE9", false},     {"\xC3", false},         {"\xE2\x82", false},
        {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
        {"\x80", false},
    };
    for (const auto& c : cases) {
        // With 31 letters in front, a two-byte sequence has its first byte at offset 31 and its
        // second at 32.
        for (const size_t before : {0, 1, 7, 8, 29, 30, 31, 32, 33, 63, 64, 65}) {
            for (const size_t after : {0, 1, 40}) {
                const std::string text =
                    std::string(before, 'a') + c.bytes + std::string(after, 'b');
                EXPECT_EQ(IsValidUtf8(text), c.valid) << before << " " << after << " " << c.bytes;
            }
        }
    }
    EXPECT_TRUE(IsValidUtf8(std::string(100, 'x')));
}

} // namespace
} // namespace kestrin
