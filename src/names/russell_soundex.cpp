#include "names/russell_soundex.h"

#include "names/code_points.h"

namespace kestrin {

namespace {

constexpr int Transparent = -1; // H and W

int SoundexDigit(char32_t c)
{
    const char32_t upper = AsciiUpper(c);
    if (upper == U'H' || upper == U'W')
        return Transparent;
    return SoundexLetterClass(upper);
}

} // namespace

std::string RussellSoundex(std::string_view text)
{
    const std::u32string chars = ToChars(text);
    if (chars.empty())
        return {};
    std::u32string code(1, ToUpperChar(chars[0]));
    int previous = SoundexDigit(chars[0]);
    for (size_t i = 1; i < chars.size() && code.size() < 4; ++i) {
        const int digit = SoundexDigit(chars[i]);
        if (digit > 0 && digit != previous)
            code.push_back(static_cast<char32_t>(U'0' + digit));
        // H and W leave the previous digit in place, so that the same digit
        // on both sides of them is coded once; a vowel does not.
        if (digit != Transparent)
            previous = digit;
    }
    code.resize(4, U'0');
    return FromChars(code);
}

} // namespace kestrin
