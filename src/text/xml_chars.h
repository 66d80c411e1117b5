#pragma once

// Characters that XML 1.0 cannot hold: NUL and the other C0 controls but
// tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired
// surrogates. The database file is XML, so no text that reaches the record
// store may hold one; every reader of outside text passes it through here.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin {

// True for a code point XML 1.0 can hold.
bool IsXmlChar(char32_t cp);

// The length in bytes of the character of UTF-8 text at pos when XML 1.0
// cannot hold it, otherwise 0.
size_t NonXmlLength(std::string_view text, size_t pos);

// Where the first such character of UTF-8 text starts, or npos. A surrogate
// written in UTF-8 form (ED A0-BF ..) counts; other bytes that are not
// UTF-8 are left to the caller's decoding.
size_t FindNonXmlChar(std::string_view text, size_t from = 0);

// What ReplaceNonXmlChars did.
struct NonXmlRepair
{
    size_t Count = 0;                        // characters replaced
    size_t FirstAt = std::string_view::npos; // byte offset of the first, in the result
};

// Replaces each such character with U+FFFD. Text without one (nearly
// every text) is left untouched and not copied.
NonXmlRepair ReplaceNonXmlChars(std::string& text);

// The text with each such character replaced.
std::string WithoutNonXmlChars(std::string_view text);

} // namespace kestrin
