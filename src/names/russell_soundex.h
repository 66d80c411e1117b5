#pragma once

// Russell Soundex: four characters, the first character of the text and
// three digits. Used by the soundex calculator, report columns and user ids.

#include <string>
#include <string_view>

namespace kestrin {

// Empty for an empty text. Otherwise the first character upper-cased (left
// as it is when it is no letter), then the digits of the further characters:
// B F P V 1, C G J K Q S X Z 2, D T 3, L 4, M N 5, R 6 in either case. H and W
// do not separate two equal digits; vowels, Y and every other character do.
// Padded with "0" to four characters. A text that starts with a blank and
// holds no coded letter gives " 000".
std::string RussellSoundex(std::string_view text);

} // namespace kestrin
