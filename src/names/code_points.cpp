/*
 * Trims blanks and control characters from code point texts and sorts letters into soundex
 * classes, without changing or copying the text it is given.
 */
#include "names/code_points.h"

namespace kestrin {

std::u32string_view TrimCodePoints(std::u32string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    // The begin < end test makes a text of blanks alone end as an empty view.
    while (begin < end && text[begin] <= U' ')
        ++begin;
    while (end > begin && text[end - 1] <= U' ')
        --end;
    return text.substr(begin, end - begin);
}

int SoundexLetterClass(char32_t c)
{
    switch (AsciiUpper(c)) {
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
    default:
        return 0;
    }
}

} // namespace kestrin
