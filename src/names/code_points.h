#pragma once

// The phonetic codes and similarity measures work on characters, not on
// UTF-8 bytes: a rule written for the byte 0xC7 applies to the character Ç,
// whose code point has the same value for every Windows-1252 letter above
// 0x9F. ToChars and FromChars (text/str_utils.h) move between the engine's
// UTF-8 texts and code points; a byte that is not valid UTF-8 stands for its
// Windows-1252 character, so old single-byte texts still code sensibly.

#include "text/str_utils.h"

#include <string>
#include <string_view>

namespace kestrin {

// a-z to A-Z; every other character unchanged.
inline char32_t AsciiUpper(char32_t c)
{
    return (c >= U'a' && c <= U'z') ? c - 32 : c;
}
inline char32_t AsciiLower(char32_t c)
{
    return (c >= U'A' && c <= U'Z') ? c + 32 : c;
}
inline bool IsAsciiUpper(char32_t c)
{
    return c >= U'A' && c <= U'Z';
}
inline bool IsAsciiLower(char32_t c)
{
    return c >= U'a' && c <= U'z';
}

// The soundex letter classes of A-Z (lower case as upper): 1 for B F P V,
// 2 for C G J K Q S X Z, 3 for D T, 4 for L, 5 for M N, 6 for R; 0 for the
// vowels, H, W and every other character.
int SoundexLetterClass(char32_t c);

// Cuts blanks and control characters (everything up to the blank) at both
// ends.
std::u32string_view TrimCodePoints(std::u32string_view text);

} // namespace kestrin
