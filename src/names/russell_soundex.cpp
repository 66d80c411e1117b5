#include "names/russell_soundex.h"

#include "text/str_utils.h"

namespace kestrin {

namespace {

constexpr int Transparent = -1; // H and W

int SoundexDigit(char32_t c)
{
    switch (c >= U'a' && c <= U'z' ? c - 32 : c) {
    case U'B':
    case U'F':
    case U'P':
    case U'V':
        return 1;
    case U'C':
    case U'G':
    case U'J':
    case U'K':
    case U'Q':
    case U'S':
    case U'X':
    case U'Z':
        return 2;
    case U'D':
    case U'T':
        return 3;
    case U'L':
        return 4;
    case U'M':
    case U'N':
        return 5;
    case U'R':
        return 6;
    case U'H':
    case U'W':
        return Transparent;
    default:
        return 0;
    }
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
